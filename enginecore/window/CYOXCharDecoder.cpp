#include "window/CYOXCharDecoder.h"

#include <iconv.h>

#include <cerrno>

namespace {

// No character of any code page iconv knows is longer than this; more waiting bytes
// means the converter will never finish them.
constexpr size_t kMaxPending = 8;

iconv_t Cd(void* p) {
    return static_cast<iconv_t>(p);
}

}  // namespace

CYOXCharDecoder::~CYOXCharDecoder() {
    Close();
}

void CYOXCharDecoder::Close() {
    if (m_cd) iconv_close(Cd(m_cd));
    m_cd = nullptr;
}

void CYOXCharDecoder::Open(const char* codePage) {
    Close();
    m_pending.clear();
    m_codePage = codePage;
    m_bTried = true;
    iconv_t cd = iconv_open("UTF-16LE", codePage);
    if (cd != reinterpret_cast<iconv_t>(-1)) m_cd = cd;
}

bool CYOXCharDecoder::IsOpen() const {
    return m_cd != nullptr;
}

std::vector<char16_t> CYOXCharDecoder::Push(uint8_t byte, const char* codePage) {
    if (!codePage || !*codePage) codePage = "GB2312";
    if (!m_bTried || m_codePage != codePage) Open(codePage);
    std::vector<char16_t> units;
    if (!m_cd) return units;  // unknown code page: nothing can be converted
    m_pending.push_back(static_cast<char>(byte));

    char* in = m_pending.data();
    size_t inLeft = m_pending.size();
    char out[64];
    iconv(Cd(m_cd), nullptr, nullptr, nullptr, nullptr);  // every conversion starts fresh
    while (inLeft > 0) {
        char* outPtr = out;
        size_t outLeft = sizeof(out);
        const size_t rc = iconv(Cd(m_cd), &in, &inLeft, &outPtr, &outLeft);
        const int err = rc == static_cast<size_t>(-1) ? errno : 0;
        for (const char* p = out; p + 1 < outPtr; p += 2)
            units.push_back(static_cast<char16_t>(static_cast<uint8_t>(p[0]) |
                                                  (static_cast<uint8_t>(p[1]) << 8)));
        if (err == 0 || err == EINVAL) break;  // done, or an unfinished character waits
        if (err == EILSEQ) {
            // A byte that cannot start a character here: drop it and go on.
            ++in;
            --inLeft;
            iconv(Cd(m_cd), nullptr, nullptr, nullptr, nullptr);
        } else if (err != E2BIG) {
            inLeft = 0;
        }
    }
    m_pending.erase(0, m_pending.size() - inLeft);
    if (m_pending.size() > kMaxPending) m_pending.clear();
    return units;
}
