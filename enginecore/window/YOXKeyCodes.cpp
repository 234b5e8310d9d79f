/*
 * Translates native key codes into engine key codes through a 255-entry table built at compile
 * time; codes with no entry translate to 0.
 */
#include "window/YOXKeyCodes.h"

#include <array>
#include <cstddef>

namespace {

// Function keys take twelve consecutive codes from their first one, and digits and letters are
// indexed by their own character codes, so '7' maps to YOXKEY_0 + 7.
constexpr std::array<int, 255> BuildTable() {
    std::array<int, 255> t{};
    for (int i = 0; i < 12; ++i)
        t[0x70 + i] = YOXKEY_F1 + i;
    for (int i = 0; i < 10; ++i)
        t['0' + i] = YOXKEY_0 + i;
    for (int i = 0; i < 26; ++i)
        t['A' + i] = YOXKEY_A + i;
    t[0x1B] = YOXKEY_ESCAPE;
    t[0xC0] = YOXKEY_TILDE;
    t[0xBD] = YOXKEY_MINUS;
    t[0xBB] = YOXKEY_EQUALS;
    t[0x08] = YOXKEY_BACKSPACE;
    t[0x09] = YOXKEY_TAB;
    t[0x10] = YOXKEY_SHIFT;
    t[0x11] = YOXKEY_CTRL;
    t[0x12] = YOXKEY_ALT;
    t[0x20] = YOXKEY_SPACE;
    t[0xDB] = YOXKEY_OPENBRACE;
    t[0xDD] = YOXKEY_CLOSEBRACE;
    t[0xBA] = YOXKEY_SEMICOLON;
    t[0xDE] = YOXKEY_APOSTROPHE;
    t[0xBC] = YOXKEY_COMMA;
    t[0xBE] = YOXKEY_PERIOD;
    t[0xBF] = YOXKEY_SLASH;
    t[0xDC] = YOXKEY_BACKSLASH;
    t[0x0D] = YOXKEY_ENTER;
    t[0x2D] = YOXKEY_INSERT;
    t[0x2E] = YOXKEY_DELETE;
    t[0x24] = YOXKEY_HOME;
    t[0x23] = YOXKEY_END;
    t[0x21] = YOXKEY_PAGEUP;
    t[0x22] = YOXKEY_PAGEDOWN;
    t[0x26] = YOXKEY_UP;
    t[0x27] = YOXKEY_RIGHT;
    t[0x28] = YOXKEY_DOWN;
    t[0x25] = YOXKEY_LEFT;
    return t;
}

constexpr std::array<int, 255> kTable = BuildTable();

}  // namespace

int YOXTranslateVirtualKey(int nativeKey) {
    // Codes above 254 give -1 and negative codes give 0, the same as an unmapped code.
    if (nativeKey > 254) return -1;
    if (nativeKey < 0) return 0;
    return kTable[static_cast<size_t>(nativeKey)];
}
