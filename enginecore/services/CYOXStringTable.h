#pragma once
// CYOXStringTable: the language table, text -> text, loaded from "%s_text.txt" files
// of "key=value" lines (the last '=' of a line splits it). With swap the table maps
// values back to their keys, which the language switch uses to undo the previous
// language before applying the next. Lines without '=' and pairs with an empty key
// are ignored.

#include <string>
#include <string_view>
#include <unordered_map>

class IFileSystem;

class CYOXStringTable {
public:
    explicit CYOXStringTable(IFileSystem* fs = nullptr) : m_fs(fs) {}

    // Drops all entries, then reads path through the file system (OpenResource with
    // disk allowed). Returns 1 when the file opened, else 0.
    int Load(const char* path, bool swap);
    // Drops all entries and reads a whole text.
    void LoadText(std::string_view text, bool swap);
    // The text mapped to text, or text itself. The result is a copy valid until the
    // next call.
    const char* Translate(const char* text);

    // "%s_text.txt" for a language code.
    static std::string FileName(std::string_view language);

    void SetFileSystem(IFileSystem* fs) { m_fs = fs; }
    size_t Count() const { return m_map.size(); }
    void Clear() { m_map.clear(); }

private:
    std::unordered_map<std::string, std::string> m_map;
    std::string m_scratch;
    IFileSystem* m_fs = nullptr;
};
