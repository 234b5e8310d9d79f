#pragma once
// The numeric attribute write shared by windows and render objects.

#include <cstring>

#include "property/CYOXEditHook.h"
#include "property/YOXAttrNumber.h"

// Writes number into item index of object through table, then calls notify(text) with the
// number's text (made on demand) when the number was stored, or asText(text) with its text
// when the item takes it only as text. Nothing follows a rejected write.
template <class Notify, class AsText>
void YOXSetAttrNumber(CYOXEditHook& table, void* object, int index, const YOXAttrNumber& number,
                      Notify&& notify, AsText&& asText) {
    switch (table.SetNumber(object, index, number)) {
        case CYOXEditHook::eNumberStored: {
            YOXAttrValueText text(number);
            notify(text);
            return;
        }
        case CYOXEditHook::eNumberNeedsText:
            asText(number.Text().c_str());
            return;
        default:
            return;
    }
}

// Attribute notices carry names, paths and values as zero-terminated texts of at most 255
// characters. Copies text, cut to that length, into buffer (an empty text for null).
constexpr int kYOXAttrTextBuffer = 256;

inline void YOXCopyAttrText(char (&buffer)[kYOXAttrTextBuffer], const char* text) {
    const size_t n = text ? strnlen(text, kYOXAttrTextBuffer - 1) : 0;
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = 0;
}
