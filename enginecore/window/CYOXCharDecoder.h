#pragma once
// CYOXCharDecoder: turns the bytes of typed characters, which arrive one at a time in the
// host's text code page ("locale"), into UTF-16 code units. The bytes of an unfinished
// multi-byte character wait for the next byte; bytes the code page cannot convert are
// dropped so they never hold up later characters.

#include <cstdint>
#include <string>
#include <vector>

class CYOXCharDecoder {
public:
    CYOXCharDecoder() = default;
    ~CYOXCharDecoder();
    CYOXCharDecoder(const CYOXCharDecoder&) = delete;
    CYOXCharDecoder& operator=(const CYOXCharDecoder&) = delete;

    // Adds one byte and returns the code units of the characters it completes (empty
    // while a character is unfinished). codePage is the current "locale"; a change of
    // code page opens a new converter and drops the waiting bytes.
    std::vector<char16_t> Push(uint8_t byte, const char* codePage);
    // Bytes of an unfinished character.
    const std::string& GetPending() const { return m_pending; }
    void ClearPending() { m_pending.clear(); }
    // Whether the converter for the last code page could be opened.
    bool IsOpen() const;

private:
    void Open(const char* codePage);
    void Close();

    void* m_cd = nullptr;  // iconv_t
    bool m_bTried = false;
    std::string m_codePage;
    std::string m_pending;
};
