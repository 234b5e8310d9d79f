/*
 * Builds a text-to-text map from "key=value" lines, read either through the file system or from a
 * given string. Lookups copy the match or the input into a scratch string. Each load replaces the
 * whole map, so loads never merge.
 */
#include "services/CYOXStringTable.h"

#include "services/IFileSystem.h"
#include "services/YOXTextFile.h"

int CYOXStringTable::Load(const char* path, bool swap) {
    m_map.clear();
    // The map is emptied before these checks, so a failed load leaves the table empty rather than
    // holding the previous language.
    if (!m_fs || !path || !*path) return 0;
    std::string text;
    if (!yox::ReadResourceText(*m_fs, path, text)) return 0;
    LoadText(text, swap);
    return 1;
}

void CYOXStringTable::LoadText(std::string_view text, bool swap) {
    m_map.clear();
    text = text.substr(0, text.find('\0'));
    size_t pos = 0;
    while (pos < text.size()) {
        // Skips blank lines and both halves of CRLF pairs.
        pos = text.find_first_not_of("\r\n", pos);
        if (pos == std::string_view::npos) break;
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        size_t eq = line.rfind('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        // With swap, "hello=bonjour" is stored as bonjour mapping to hello.
        if (swap) std::swap(key, value);
        // An empty key would translate every empty text.
        if (key.empty()) continue;
        // A later line with the same key replaces the earlier one.
        m_map.insert_or_assign(std::string(key), std::string(value));
    }
}

const char* CYOXStringTable::Translate(const char* text) {
    // No empty key is ever stored, so a null text returns "".
    if (!text) text = "";
    auto it = m_map.find(text);
    if (it != m_map.end())
        m_scratch = it->second;
    else
        m_scratch = text;
    return m_scratch.c_str();
}

std::string CYOXStringTable::FileName(std::string_view language) {
    return std::string(language) + "_text.txt";
}
