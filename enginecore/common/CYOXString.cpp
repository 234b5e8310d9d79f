/*
 * Stores text in the engine's process-wide code page and converts it to and from UTF-8 and UTF-16
 * through yox::ConvertText. The code page name is shared by every CYOXString and guarded by a
 * mutex. Each conversion reads the name once through GetCodePage, so SetCodePage affects only
 * conversions started later; bytes already stored are then read under the new name. Substrings are
 * cut in UTF-16 units: the stored bytes go to UTF-16, are sliced, and come back through
 * ConstructWithUtf16.
 */
#include "common/CYOXString.h"

#include <algorithm>
#include <mutex>

#include "common/YOXCodePage.h"

namespace {

constexpr const char* kDefaultCodePage = "GB2312";

// Function-local statics are built on first use, so the mutex and the name exist even when
// SetCodePage runs during another file's static initialisation.
std::mutex& CodePageMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& CodePageName() {
    static std::string name = kDefaultCodePage;
    return name;
}

}  // namespace

void CYOXString::SetCodePage(const char* codePage) {
    std::lock_guard lock(CodePageMutex());
    // A null or empty name falls back to the default, so the stored name is never empty.
    CodePageName() = (codePage && *codePage) ? codePage : kDefaultCodePage;
}

std::string CYOXString::GetCodePage() {
    std::lock_guard lock(CodePageMutex());
    // Returns a copy, so the caller can use the name after the lock is released.
    return CodePageName();
}

bool CYOXString::ConstructWithUtf8(const char* text) {
    const std::string codePage = GetCodePage();
    yox::ConvertResult r = yox::ConvertText(text ? text : "", "UTF-8", codePage.c_str());
    m_text = std::move(r.text);
    // m_text keeps whatever was converted even on failure. The result is true only when the
    // converter opened and no byte was skipped or cut off.
    return r.opened && r.complete;
}

std::string CYOXString::GetUtf8String() const {
    const std::string codePage = GetCodePage();
    return yox::ConvertText(m_text, codePage.c_str(), "UTF-8").text;
}

std::u16string CYOXString::GetUtf16() const {
    const std::string codePage = GetCodePage();
    const std::string bytes = yox::ConvertText(m_text, codePage.c_str(), "UTF-16LE").text;
    // An odd trailing byte is dropped by the division. Units are read low byte first, so bytes
    // 0x41 0x00 give u'A'.
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                         (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return units;
}

bool CYOXString::ConstructWithUtf16(std::u16string_view text) {
    // Each unit is packed low byte first to match the UTF-16LE name passed to the converter below.
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    const std::string codePage = GetCodePage();
    yox::ConvertResult r = yox::ConvertText(bytes, "UTF-16LE", codePage.c_str());
    m_text = std::move(r.text);
    return r.opened && r.complete;
}

CYOXString CYOXString::GetSubString(int start, int count) const {
    const std::u16string units = GetUtf16();
    const int size = static_cast<int>(units.size());
    if (start < 0) start = 0;
    if (start >= size || count <= 0) return {};
    // Example: with size 5, start 3 and count 10, count becomes 2 and the last two units are kept.
    count = std::min(count, size - start);
    CYOXString part;
    part.ConstructWithUtf16(std::u16string_view(units).substr(start, count));
    return part;
}
