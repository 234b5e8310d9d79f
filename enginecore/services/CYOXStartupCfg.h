#pragma once
// CYOXStartupCfg: the start-up table, sections of "key = value" lines read from an
// INI-like text (by default "default.cfg"):
//
//   [Game]
//   width = 640
//   url=a=b          key "url=a", value "b" (the last '=' splits)
//
// Text before the first '[' is skipped. A line inside a section without a usable '='
// (none, or only as its first character) ends the reading; the keys before it stay.
// There is no comment syntax. Names compare with case; a repeated key replaces the
// earlier value.

#include <map>
#include <string>
#include <string_view>

class CYOXStartupCfg {
public:
    // Reads a whole text (up to its first NUL) into the table. Returns false when the
    // reading stopped early at a malformed header or line.
    bool Parse(std::string_view text);
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // The value, or "" for a missing section or key.
    const std::string& Get(std::string_view section, std::string_view key) const;
    // True when section "Game" holds key with a non-empty value.
    bool Has(std::string_view key) const;
    void Clear() { m_sections.clear(); }

private:
    using Section = std::map<std::string, std::string, std::less<>>;
    std::map<std::string, Section, std::less<>> m_sections;
};
