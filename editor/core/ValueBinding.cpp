/*
 * Converts edited text into stored values for each property type code. Write sends integers to
 * WriteInteger and floats to WriteFloat, which share TakeSign for relative edits. The other types
 * are written in place, through a buffer pointer, or through an accessor's setter.
 */
#include "core/ValueBinding.h"

#include <cstring>

#include "common/CYOXString.h"
#include "property/YOXPropertyText.h"

namespace {

// Strips a "[+]" / "[-]" prefix: +1, -1, or 0 without one.
int TakeSign(const char*& text) {
    if (std::strncmp(text, "[+]", 3) == 0) {
        text += 3;
        return 1;
    }
    if (std::strncmp(text, "[-]", 3) == 0) {
        text += 3;
        return -1;
    }
    return 0;
}

bool WriteInteger(int type, void* target, const char* text) {
    // The sign is stripped before parsing, so "[-]3" parses 3 and then subtracts it.
    const int sign = TakeSign(text);
    int64_t v = 0;
    if (yox::IsUnsignedType(type)) {
        uint64_t u = 0;
        if (!yox::ParseUnsigned(text, u)) return false;
        v = static_cast<int64_t>(u);
    } else if (!yox::ParseSigned(text, v)) {
        return false;
    }
    if (sign != 0) {
        const uint64_t cur = static_cast<uint64_t>(yox::LoadInteger(type, target));
        const uint64_t delta = static_cast<uint64_t>(v);
        // The sum runs in uint64_t so it wraps instead of overflowing a signed value; for example,
        // [+]5 on 10 stores 15.
        v = static_cast<int64_t>(sign > 0 ? cur + delta : cur - delta);
    }
    yox::StoreInteger(type, target, v);
    return true;
}

bool WriteFloat(void* target, const char* text) {
    const int sign = TakeSign(text);
    double v = 0;
    if (!yox::ParseFloat(text, v)) return false;
    float cur;
    // memcpy reads and writes the float without assuming that target is aligned.
    std::memcpy(&cur, target, sizeof cur);
    float f = static_cast<float>(v);
    if (sign > 0) f = cur + f;
    if (sign < 0) f = cur - f;
    std::memcpy(target, &f, sizeof f);
    return true;
}

}  // namespace

bool ValueBinding::Write(const char* text) const {
    if (!text || !target) return false;
    if (yox::IsIntegerType(type)) return WriteInteger(type, target, text);
    switch (type) {
        case PT_FLOAT:
            return WriteFloat(target, text);
        case PT_BOOL:
            *static_cast<uint8_t*>(target) =
                std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0 ? 1 : 0;
            return true;
        case PT_BOOL32: {
            const int32_t v = std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
            std::memcpy(target, &v, sizeof v);
            return true;
        }
        case PT_BIT: {
            uint32_t v;
            std::memcpy(&v, target, sizeof v);
            const uint32_t mask = 1u << (count & 31);
            // count picks the bit, masked to 0..31. Only the exact text "true" sets it; any other
            // text, "1" included, clears it.
            v = std::strcmp(text, "true") == 0 ? (v | mask) : (v & ~mask);
            std::memcpy(target, &v, sizeof v);
            return true;
        }
        case PT_STRING:
            *static_cast<CYOXString*>(target) = text;
            return true;
        case PT_TEXT: {
            char* buffer = *static_cast<char**>(target);
            const size_t length = std::strlen(text);
            // The text plus its terminator must fit in count bytes, so a count of 8 takes at most
            // 7 characters. A longer text leaves the buffer as it was.
            if (!buffer || count <= 0 || length >= static_cast<size_t>(count)) return false;
            std::memcpy(buffer, text, length + 1);
            return true;
        }
        case PT_INT_ARRAY:
            // Returns true whatever the array parser made of the text.
            yox::ParseIntArray(text, static_cast<int32_t*>(target), count);
            return true;
        case PT_FLOAT_ARRAY:
            yox::ParseFloatArray(text, static_cast<float*>(target), count);
            return true;
        case PT_FUNCTION: {
            const auto* accessor = static_cast<const YOXPropertyAccessor*>(target);
            // An accessor without a setter reports no write.
            if (!accessor->set) return false;
            accessor->set(userData, text);
            return true;
        }
        default:
            return false;
    }
}
