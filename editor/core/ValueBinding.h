#pragma once
// ValueBinding: writes a text edited in the property pane back into the described object's
// memory, by the value's type code.

#include <cstdint>
#include <string>

#include "property/YOXPropertyTypes.h"

struct ValueBinding {
    int type = PT_NONE;
    void* target = nullptr;    // the value (for a character buffer: the buffer's address)
    int count = 0;             // capacity (buffer), element count (arrays) or bit index
    std::string format;        // floats and float arrays
    void* userData = nullptr;  // accessor pairs: the object handed to the setter

    // Parses text into the target. Integers and floats take a "[+]" or "[-]" prefix (add
    // to / subtract from the current value); a text that does not parse as a number leaves
    // the value unchanged. Returns whether the target was written.
    bool Write(const char* text) const;
};
