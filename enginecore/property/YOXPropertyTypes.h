#pragma once
// Types shared by the property protocol: type codes, kinds, the change callback and the
// accessor pair of computed properties.

#include <cstdint>
#include <string>

class CYOXMessage;

// Type code of a declared property (recorded by every node and attribute item).
enum YOXPropType : int {
    PT_GROUP = 0,
    PT_INT = 1,         // int32
    PT_FLOAT = 2,       // float with a printf format
    PT_BOOL = 3,        // one-byte boolean
    PT_BOOL32 = 4,      // four-byte boolean
    PT_CHAR = 6,        // int8
    PT_SHORT = 7,       // int16
    PT_UCHAR = 8,       // uint8
    PT_USHORT = 9,      // uint16
    PT_UINT = 10,       // uint32
    PT_STRING = 12,     // CYOXString
    PT_DWORD = 13,      // uint32, editor only
    PT_BIT = 14,        // one bit of a uint32 flag word
    PT_SBYTE = 16,      // int8, editor only
    PT_TEXT = 17,       // label or character buffer
    PT_INT_ARRAY = 18,  // int32[count]
    PT_FLOAT_ARRAY = 19,
    PT_FUNCTION = 20,  // accessor pair
    PT_NONE = 21,      // no such item
};

// Editor hints for the property pane.
enum YOXPropKind : int {
    PK_READONLY = 0,
    PK_EDIT = 1,
    PK_CHOICE_TEXT = 2,
    PK_CHOICE_INDEX = 3,
    PK_SPIN = 4,
    PK_COMMANDS = 5,
    PK_COLOR = 6,
    PK_FILE = 7,
    PK_FLAGS = 8,
    PK_SLIDER = 9,
    PK_DOCUMENT = 10,
};

// Called after a value changed, or with a command text for groups: (userData, text,
// group object or null, message or null). text is the property's name from the editor, its
// full path from the attribute table, a command for group commands, or the name and "_" for
// a drop.
using PropertyChangeCallback = void (*)(void* userData, const char* text, void* object,
                                        CYOXMessage* msg);

// A computed property: the getter returns the value as text, the setter parses one.
// Properties whose text is a decimal integer may add the same pair on integers:
// getInteger returns what get's text reads as, setInteger does what set does with the
// decimal text of its value. Numeric writers then skip the text.
struct YOXPropertyAccessor {
    std::string (*get)(void* object) = nullptr;
    void (*set)(void* object, const char* text) = nullptr;
    int64_t (*getInteger)(void* object) = nullptr;
    void (*setInteger)(void* object, int64_t value) = nullptr;
};
