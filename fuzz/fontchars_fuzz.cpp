// Character files of the font generator: arbitrary bytes through the UTF-8 reader of
// yoxfont's --chars-file. The set holds distinct basic-plane codes without line ends.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "graphics/YOXFontGenerator.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint32_t> codes;
    const bool ok =
        YOXCodesOfUtf8(std::string_view(reinterpret_cast<const char*>(data), size), codes);
    Check(ok || codes.empty());
    Check(codes.size() <= size);
    std::set<uint32_t> seen;
    for (uint32_t c : codes) {
        Check(c <= 0xFFFF && c != '\n' && c != '\r');
        Check(seen.insert(c).second);
    }
    return 0;
}
