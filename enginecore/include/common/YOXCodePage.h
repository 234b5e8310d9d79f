#pragma once
// Text conversion between code pages (glibc iconv).

#include <string>
#include <string_view>

namespace yox {

struct ConvertResult {
    std::string text;       // the converted bytes
    bool complete = false;  // false when some input could not be converted
    bool opened = false;    // false when the pair of code pages is unknown
};

// Converts bytes from one code page to another. An input sequence that cannot be
// converted is skipped byte by byte (the rest is still converted) and clears
// `complete`; an incomplete sequence at the end is dropped.
ConvertResult ConvertText(std::string_view input, const char* from, const char* to);

}  // namespace yox
