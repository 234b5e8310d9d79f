/*
 * Parses INI-like start-up text into a map of sections, each a map from key to value, with
 * transparent comparison so lookups by string view build no strings. Parse walks the text once
 * with a single position, taking a header and then the key lines that follow it. Set writes an
 * entry directly, and Get returns a reference to the stored value or to a shared empty string.
 */
#include "services/CYOXStartupCfg.h"

#include "services/DebugTrace.h"

namespace {

// Get returns a reference to this on a miss, so callers get a stable empty string.
const std::string kEmpty;

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimRight(std::string_view s, std::string_view chars) {
    size_t end = s.find_last_not_of(chars);
    // An input made only of trimmed characters yields an empty view.
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string_view TrimLeft(std::string_view s, std::string_view chars) {
    size_t start = s.find_first_not_of(chars);
    return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

}  // namespace

bool CYOXStartupCfg::Parse(std::string_view text) {
    // Anything after a NUL is ignored: for "[a]", a NUL, then "[b]", only section a is read.
    text = text.substr(0, text.find('\0'));
    // With no '[' at all, pos is npos, the loop never runs and the result is true with nothing
    // read.
    size_t pos = text.find('[');
    while (pos < text.size()) {
        // Section header: '[' name ']'.
        size_t close = text.find_first_of("[]", pos + 1);
        // A '[' found before the ']' counts as unfinished: "[a[b]" fails.
        if (close == std::string_view::npos || text[close] != ']') {
            DebugTrace("start-up text: unfinished section header");
            return false;
        }
        const std::string section(text.substr(pos + 1, close - pos - 1));
        // A repeated header adds to the same section; "[]" makes a section with an empty name.
        Section& keys = m_sections[section];
        pos = close + 1;
        // Key lines up to the next header or the end.
        for (;;) {
            while (pos < text.size() && IsSpace(text[pos]))
                ++pos;
            if (pos >= text.size()) return true;
            // A '[' opens a header only at the start of a line, after any whitespace.
            if (text[pos] == '[') break;
            size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            pos = end;
            size_t eq = line.rfind('=');
            // A line starting with '=' has no key, so it stops the reading like a line without
            // '='.
            if (eq == std::string_view::npos || eq == 0) {
                DebugTraceText("start-up text: reading stopped at the line without a key: " +
                               std::string(line));
                return false;
            }
            // Leading whitespace was skipped above, so the key loses only trailing spaces: "width
            // = 640 " stores key "width" and value "640".
            std::string_view key = TrimRight(line.substr(0, eq), " ");
            std::string_view value = TrimLeft(TrimRight(line.substr(eq + 1), " \t\r"), " \t");
            keys[std::string(key)] = std::string(value);
        }
    }
    return true;
}

void CYOXStartupCfg::Set(std::string_view section, std::string_view key, std::string_view value) {
    m_sections[std::string(section)][std::string(key)] = std::string(value);
}

const std::string& CYOXStartupCfg::Get(std::string_view section, std::string_view key) const {
    auto s = m_sections.find(section);
    if (s == m_sections.end()) return kEmpty;
    auto k = s->second.find(key);
    return k == s->second.end() ? kEmpty : k->second;
}

bool CYOXStartupCfg::Has(std::string_view key) const {
    // An empty stored value counts the same as a missing key.
    return !Get("Game", key).empty();
}
