/*
 * Converts a byte string between two named encodings with iconv. It reports whether the converter
 * opened and whether every input byte was converted. IconvHandle owns the descriptor, so it is
 * closed on every return path. ConvertText grows its output on demand, skips bytes that cannot
 * start a character and stops at a truncated trailing sequence. It then flushes any shift state
 * and trims the output to the bytes written.
 */
#include "common/YOXCodePage.h"

#include <iconv.h>

#include <cerrno>

namespace yox {
namespace {

// Owns one iconv descriptor.
class IconvHandle {
public:
    // iconv_open takes the target encoding first, so the arguments are swapped here.
    IconvHandle(const char* from, const char* to) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

}  // namespace

ConvertResult ConvertText(std::string_view input, const char* from, const char* to) {
    ConvertResult result;
    IconvHandle cd(from, to);
    // When the pair cannot be opened, the default-constructed result comes back with no text.
    if (!cd.valid()) return result;
    result.opened = true;
    result.complete = true;

    // iconv takes a non-const input pointer but only reads through it.
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    // Starts at four output bytes per input byte plus slack, and each E2BIG doubles it. Example:
    // 10 input bytes start with a 56-byte buffer.
    std::string out(input.size() * 4 + 16, '\0');
    size_t used = 0;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        // used is recomputed from what iconv left, so after a resize moves the buffer the next
        // pass restarts at the right offset.
        used = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ) {
            // Skip the byte that cannot start a character and go on.
            ++in;
            // A skipped byte clears complete but conversion goes on, so the text still holds
            // everything convertible.
            --inLeft;
            result.complete = false;
        } else {  // EINVAL: incomplete sequence at the end of the input
            result.complete = false;
            break;
        }
    }
    // Flush any shift state.
    char* outPtr = out.data() + used;
    size_t outLeft = out.size() - used;
    // Runs after the loop, even for empty input, so a stateful target still gets its closing
    // sequence.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    used = out.size() - outLeft;
    out.resize(used);
    result.text = std::move(out);
    return result;
}

}  // namespace yox
