/*
 * Converts property values between text and storage. Decimal and float parsers wrap strtoll,
 * strtoull and strtod, and a printf float formatter vets its format before use. Comma-list parsers
 * and formatters handle int and float arrays, and width-aware loads and stores cover the integer
 * type codes. A parser writes its output only when the conversion consumed at least one character.
 * The array parsers call the scalar parsers per element, so a failing element leaves its slot as
 * it was.
 */
#include "property/YOXPropertyText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "property/YOXPropertyTypes.h"

namespace yox {

namespace {

// strtoll/strtoull/strtod also accept leading blanks and a sign; require a digit (or, for
// floats, anything strtod takes) to have been consumed.
bool Consumed(const char* text, const char* end) {
    // The strto functions set end back to text when nothing converts, so equal pointers mean no
    // number; trailing characters are accepted, and "12abc" parses as 12.
    return end != text;
}

// True when format holds exactly one floating-point conversion (flags, width, precision, an
// optional 'l' or 'L') and otherwise only plain text and "%%".
bool IsFloatFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == 'l' || *p == 'L') ++p;
        // Any other conversion character, such as the 'd' of "%d", or a '%' at the end, rejects
        // the whole format; "%.2f m" passes, while "%s%f" fails at the 's' and a format with no
        // conversion fails the count below.
        if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

template <class T, class Parse>
void ParseArray(const char* text, T* values, int count, Parse parse) {
    if (!text || !values || count <= 0) return;
    int stored = 0;
    std::string element;
    // Only a comma flushes an element, so "1,2,3" stores two values and drops the "3"; an empty
    // element, as in ",,", fails to parse but still uses up its slot.
    for (const char* p = text; *p && stored < count; ++p) {
        if (*p != ',') {
            element += *p;
            continue;
        }
        parse(element.c_str(), values[stored]);
        ++stored;
        element.clear();
    }
}

}  // namespace

bool ParseSigned(const char* text, int64_t& value) {
    if (!text) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (!Consumed(text, end)) return false;
    value = v;  // saturated on overflow
    return true;
}

bool ParseUnsigned(const char* text, uint64_t& value) {
    if (!text) return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!Consumed(text, end)) return false;
    value = v;
    return true;
}

bool ParseFloat(const char* text, double& value) {
    if (!text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (!Consumed(text, end)) return false;
    value = v;
    return true;
}

std::string FormatFloat(const char* format, float value) {
    if (!format || !IsFloatFormat(format)) format = "%f";
    char buffer[512];
    int n = std::snprintf(buffer, sizeof(buffer), format, static_cast<double>(value));
    if (n < 0) return {};
    // snprintf returns the full length it needed, so a result longer than 511 characters is
    // formatted again into a string of n+1 bytes, and the terminator is then trimmed.
    if (static_cast<size_t>(n) < sizeof(buffer)) return std::string(buffer, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, static_cast<double>(value));
    big.resize(static_cast<size_t>(n));
    return big;
}

void ParseIntArray(const char* text, int32_t* values, int count) {
    ParseArray(text, values, count, [](const char* e, int32_t& slot) {
        int64_t v = 0;
        if (ParseSigned(e, v)) slot = static_cast<int32_t>(v);
    });
}

void ParseFloatArray(const char* text, float* values, int count) {
    ParseArray(text, values, count, [](const char* e, float& slot) {
        double v = 0;
        if (ParseFloat(e, v)) slot = static_cast<float>(v);
    });
}

std::string FormatIntArray(const int32_t* values, int count) {
    std::string text;
    // Every element, including the last, gets a trailing comma, so {1,2} gives "1,2,", which
    // ParseIntArray reads back in full.
    for (int i = 0; values && i < count; ++i) {
        text += std::to_string(values[i]);
        text += ',';
    }
    return text;
}

std::string FormatFloatArray(const float* values, int count, const char* format) {
    std::string text;
    for (int i = 0; values && i < count; ++i) {
        text += FormatFloat(format, values[i]);
        text += ',';
    }
    return text;
}

bool IsIntegerType(int type) {
    switch (type) {
        case PT_INT:
        case PT_CHAR:
        case PT_SHORT:
        case PT_UCHAR:
        case PT_USHORT:
        case PT_UINT:
        case PT_DWORD:
        case PT_SBYTE:
            return true;
        default:
            return false;
    }
}

bool IsUnsignedType(int type) {
    return type == PT_UCHAR || type == PT_USHORT || type == PT_UINT || type == PT_DWORD;
}

int64_t LoadInteger(int type, const void* address) {
    switch (type) {
        // Wider types are copied with memcpy, which works at any alignment. The one-byte types are
        // read in place: PT_CHAR and PT_SBYTE are sign-extended, and PT_UCHAR is zero-extended.
        case PT_INT: {
            int32_t v;
            std::memcpy(&v, address, 4);
            return v;
        }
        case PT_UINT:
        case PT_DWORD: {
            uint32_t v;
            std::memcpy(&v, address, 4);
            return v;
        }
        case PT_SHORT: {
            int16_t v;
            std::memcpy(&v, address, 2);
            return v;
        }
        case PT_USHORT: {
            uint16_t v;
            std::memcpy(&v, address, 2);
            return v;
        }
        case PT_CHAR:
        case PT_SBYTE:
            return *static_cast<const int8_t*>(address);
        case PT_UCHAR:
            return *static_cast<const uint8_t*>(address);
        default:
            // Non-integer type codes read as 0; StoreInteger writes nothing for them.
            return 0;
    }
}

void StoreInteger(int type, void* address, int64_t value) {
    // Two's-complement truncation to the type's width.
    const uint64_t u = static_cast<uint64_t>(value);
    switch (type) {
        case PT_INT:
        case PT_UINT:
        case PT_DWORD: {
            const uint32_t v = static_cast<uint32_t>(u);
            std::memcpy(address, &v, 4);
            break;
        }
        case PT_SHORT:
        case PT_USHORT: {
            const uint16_t v = static_cast<uint16_t>(u);
            std::memcpy(address, &v, 2);
            break;
        }
        case PT_CHAR:
        case PT_SBYTE:
        case PT_UCHAR:
            *static_cast<uint8_t*>(address) = static_cast<uint8_t>(u);
            break;
        default:
            break;
    }
}

std::string_view PropertyLeafName(const char* path) {
    const std::string_view p = path ? path : "";
    const size_t colon = p.rfind(':');
    // With no colon the whole path is returned, and "a:b:" gives an empty name.
    return colon == std::string_view::npos ? p : p.substr(colon + 1);
}

}  // namespace yox
