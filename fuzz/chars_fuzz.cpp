// Typed characters: arbitrary bytes, one at a time, through the character decoder in one
// of several code pages (chosen by the first byte).
#include <cstdint>
#include <cstdlib>

#include "window/CYOXCharDecoder.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kCodePages[] = {
        "GB2312", "UTF-8", "GBK", "GB18030", "BIG5", "SHIFT_JIS", "NO-SUCH-CODE-PAGE"};
    if (size == 0) return 0;
    const char* codePage = kCodePages[data[0] % (sizeof(kCodePages) / sizeof(kCodePages[0]))];
    CYOXCharDecoder decoder;
    for (size_t i = 1; i < size; ++i) {
        const size_t waiting = decoder.GetPending().size();
        const auto units = decoder.Push(data[i], codePage);
        // No byte yields more than a surrogate pair, and waiting bytes stay few.
        Check(units.size() <= 2 * (waiting + 1));
        Check(decoder.GetPending().size() <= 8);
    }
    return 0;
}
