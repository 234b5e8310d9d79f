#pragma once
// CYOXString: the engine's text type for names and texts. Holds 8-bit text in the
// engine code page ("locale", "GB2312" by default) and converts to UTF-16LE on demand.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class CYOXString {
public:
    CYOXString() = default;
    CYOXString(const char* text) : m_text(text ? text : "") {}  // NOLINT: implicit by design
    CYOXString(const char* text, size_t length) : m_text(text ? text : "", text ? length : 0) {}
    CYOXString(std::string_view text) : m_text(text) {}        // NOLINT
    CYOXString(std::string text) : m_text(std::move(text)) {}  // NOLINT

    const char* c_str() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    std::string_view view() const { return m_text; }
    size_t size() const { return m_text.size(); }
    size_t length() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    void clear() { m_text.clear(); }
    void assign(const char* text, size_t length) { m_text.assign(text, length); }
    char* data() { return m_text.data(); }
    void resize(size_t length) { m_text.resize(length); }

    CYOXString& operator=(const char* text) {
        m_text = text ? text : "";
        return *this;
    }
    CYOXString& operator+=(std::string_view text) {
        m_text += text;
        return *this;
    }
    friend bool operator==(const CYOXString& a, const CYOXString& b) {
        return a.m_text == b.m_text;
    }
    friend bool operator==(const CYOXString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const CYOXString& a, const CYOXString& b) {
        return a.m_text <=> b.m_text;
    }

    // ---- Code-page conversions (the engine code page, see SetCodePage).
    // Takes 8-bit text in the engine code page as it is.
    void ConstructWithMB(const char* text) { m_text = text ? text : ""; }
    // Converts UTF-8 text to the engine code page; returns false (and keeps the
    // convertible prefix) when some character cannot be represented.
    bool ConstructWithUtf8(const char* text);
    const char* GetMBString() const { return m_text.c_str(); }
    std::string GetUtf8String() const;
    // The text as UTF-16 code units (UTF-16LE when stored as bytes).
    std::u16string GetUtf16() const;
    // Builds the 8-bit text from UTF-16 code units.
    bool ConstructWithUtf16(std::u16string_view text);
    // count UTF-16 code units from start, returned as 8-bit text; out-of-range parts
    // are clipped.
    CYOXString GetSubString(int start, int count) const;

    // The process-wide engine code page used by the conversions ("GB2312" by default).
    static void SetCodePage(const char* codePage);
    static std::string GetCodePage();

private:
    std::string m_text;
};
