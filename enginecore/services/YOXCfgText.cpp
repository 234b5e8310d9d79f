/*
 * Reads and writes the store's configuration text. ParseCfgText splits text into lines, and
 * ParseCfgLine takes the first token of each one. StoreValue decodes the token's value into a
 * single setter call. FormatCfgText walks the entries in order and writes one line each, choosing
 * prefixes and quoting so that StoreValue gives back the same type and value. Reading only merges
 * through the setters, so entries already in the store keep their types as the setters decide.
 */
#include "services/YOXCfgText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"

namespace {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A non-empty run of digits holding at most one '.'.
bool IsNumberRun(std::string_view s) {
    // Both "." and "5." pass and are stored as floats; "1.2.3" and "" fail.
    if (s.empty()) return false;
    int dots = 0;
    for (char c : s) {
        if (c == '.') {
            if (++dots > 1) return false;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// Digits before the '.', saturated at limit.
uint64_t IntegerPart(std::string_view run, uint64_t limit) {
    uint64_t v = 0;
    for (char c : run) {
        if (c == '.') break;
        v = v * 10 + uint64_t(c - '0');
        // v never exceeds limit before the next digit and limit is at most 2^32, so v * 10 + 9
        // cannot overflow 64 bits. Example: "99999999999" with limit INT_MAX returns 2147483647.
        if (v > limit) return limit;
    }
    return v;
}

float RunToFloat(std::string_view run) {
    float v = 0.0f;
    // The run "." makes from_chars fail and so gives 0.
    auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too many digits for a float: infinity when the integer part is not zero.
        for (char c : run) {
            if (c == '.') break;
            // Underflow, such as "0.000…01" with hundreds of zeros, gives 0; an overflowing
            // integer part gives infinity.
            if (c != '0') return std::numeric_limits<float>::infinity();
        }
        return 0.0f;
    }
    return ec == std::errc() ? v : 0.0f;
}

int SignedInt(std::string_view run, bool negative) {
    // Negative values may reach INT_MAX + 1, so "-2147483648" stays exact and larger magnitudes
    // saturate at INT_MIN.
    if (negative) return int(-int64_t(IntegerPart(run, uint64_t(INT_MAX) + 1)));
    return int(IntegerPart(run, INT_MAX));
}

// "f"/"i" values: the run with an optional leading '-'.
bool SplitSigned(std::string_view s, bool& negative, std::string_view& run) {
    negative = !s.empty() && s[0] == '-';
    run = negative ? s.substr(1) : s;
    return IsNumberRun(run);
}

// After the opening quote: up to the next quote that does not follow a backslash, or
// the end; backslash-quote gives a quote, other backslashes stay.
std::string DecodeQuoted(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '"') {
            out += '"';
            ++i;
        } else if (s[i] == '"') {
            break;
        } else {
            out += s[i];
        }
    }
    return out;
}

void StoreValue(const std::string& name, std::string_view value, IYOXCoreCfg& cfg) {
    const char* n = name.c_str();
    if (value.empty()) {
        cfg.SetCString(n, nullptr, "");
        return;
    }
    // Only lower-case true/false count as bools; "True" becomes text.
    if (value == "true" || value == "false") {
        cfg.SetBool(n, nullptr, value == "true");
        return;
    }
    // Plain runs carry no sign: "-5" is not a run and ends up as the text "-5", so negative
    // numbers need the i or f prefix.
    if (IsNumberRun(value)) {
        if (value.find('.') != std::string_view::npos)
            cfg.SetFloat(n, nullptr, RunToFloat(value));
        else
            cfg.SetInt(n, nullptr, SignedInt(value, false));
        return;
    }
    if (value[0] == '"') {
        cfg.SetCString(n, nullptr, DecodeQuoted(value.substr(1)).c_str());
        return;
    }
    const std::string_view rest = value.substr(1);
    bool negative = false;
    std::string_view run;
    if (value[0] == 'f') {
        if (SplitSigned(rest, negative, run)) {
            float f = RunToFloat(run);
            cfg.SetFloat(n, nullptr, negative ? -f : f);
            return;
        }
        // Also reached for "f-inf", where SplitSigned has already set negative and cut the sign,
        // giving negative infinity.
        if (run == "inf" || run == "nan") {
            float f = run == "inf" ? std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::quiet_NaN();
            cfg.SetFloat(n, nullptr, negative ? -f : f);
            return;
        }
    } else if (value[0] == 'i') {
        if (SplitSigned(rest, negative, run)) {
            cfg.SetInt(n, nullptr, SignedInt(run, negative));
            return;
        }
    } else if (value[0] == 'u') {
        if (IsNumberRun(rest)) {
            // Stored through SetInt: a new name becomes an int entry.
            cfg.SetInt(n, nullptr, int(uint32_t(IntegerPart(rest, UINT32_MAX))));
            return;
        }
    }
    // Any other value, such as "abc" or "i12x", is stored as its whole text, prefix included.
    cfg.SetCString(n, nullptr, std::string(value).c_str());
}

// '\0' ends a token too, so text after an embedded NUL is ignored.
bool IsTokenEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '\\';
        out += c;
    }
    // A closing quote after a final backslash would read as an escaped quote.
    if (text.empty() || text.back() != '\\') out += '"';
}

// A name holding '=' or a blank would be cut differently on reading, so such names are not saved.
bool NameSavable(const std::string& name) {
    for (char c : name)
        if (c == '=' || IsTokenEnd(c)) return false;
    return true;
}

template <class T>
void AppendNumber(std::string& out, T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void AppendFloat(std::string& out, float f) {
    char buf[400];
    // Fixed notation with 6 decimals: 2.5 gives 2.500000, and positive values below 0.0000005 come
    // back as 0. Infinity and NaN are written as inf and nan, which StoreValue reads back after
    // the f prefix.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, double(f), std::chars_format::fixed, 6);
    out.append(buf, end);
}

}  // namespace

bool ParseCfgLine(std::string_view line, IYOXCoreCfg& cfg) {
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    size_t end = start;
    while (end < line.size() && !IsTokenEnd(line[end]))
        ++end;
    std::string_view token = line.substr(start, end - start);
    // The first '=' splits name from value, so "a=b=c" stores "b=c" under "a", as text because it
    // starts with 'b'.
    size_t eq = token.find('=');
    // A line whose first token has no '=', including an empty line, stores nothing.
    if (eq == std::string_view::npos) return false;
    StoreValue(std::string(token.substr(0, eq)), token.substr(eq + 1), cfg);
    return true;
}

void ParseCfgText(std::string_view text, IYOXCoreCfg& cfg) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(pos, end - pos);
        pos = lf == std::string_view::npos ? text.size() : lf + 1;
        // Handles CR LF text, as FormatCfgText writes it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Checked after the CR is dropped, matching the writer's limit on a line without its end.
        if (line.size() > kCfgMaxLine) {
            DebugTrace("configuration line of %zu bytes skipped", line.size());
            continue;
        }
        ParseCfgLine(line, cfg);
    }
}

std::string FormatCfgText(const YOXCoreCfg& cfg) {
    std::string out;
    for (int i = 0; i < cfg.Count(); ++i) {
        const YOXCfgEntry& e = *cfg.EntryAt(i);
        // Object entries hold pointers, which text cannot carry.
        if (e.type == eCfgObject) continue;
        if (!NameSavable(e.name)) {
            DebugTraceText("configuration entry not saved, its name cannot be read back: " +
                           e.name);
            continue;
        }
        std::string line = e.name + "=";
        switch (e.type) {
            case eCfgInt:
                line += 'i';
                AppendNumber(line, e.value.i);
                break;
            case eCfgUint:
                line += 'u';
                AppendNumber(line, e.value.u);
                break;
            case eCfgFloat:
                line += 'f';
                AppendFloat(line, e.value.f);
                break;
            case eCfgBool:
                line += e.value.b ? "true" : "false";
                break;
            case eCfgString:
                // A line break in the text would split the entry across lines on reading.
                if (e.text.find_first_of("\r\n") != std::string::npos) {
                    DebugTraceText("configuration entry not saved, its text holds a line break: " +
                                   e.name);
                    continue;
                }
                AppendQuoted(line, e.text);
                break;
            default:
                continue;
        }
        // The same limit the reader uses, so a saved line is never skipped when loaded.
        if (line.size() > kCfgMaxLine) {
            DebugTraceText("configuration entry not saved, its line is too long: " + e.name);
            continue;
        }
        out += line;
        // ParseCfgText drops the CR again when reading.
        out += "\r\n";
    }
    return out;
}
