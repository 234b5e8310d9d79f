/*
 * Parses and formats the property pane's option texts by editor kind. SplitOptions is the shared
 * tokenizer under choices, flags and command menus. Numbers go through the yox parsers, and a
 * value that fails to parse falls back to a default instead of failing.
 */
#include "core/PropertyEditText.h"

#include <cstdio>
#include <cstdlib>

#include "core/PropertyNode.h"
#include "property/YOXPropertyText.h"

namespace propedit {

std::vector<std::string> SplitOptions(std::string_view options) {
    std::vector<std::string> out;
    size_t start = 0;
    // The loop runs only while text remains, so "a||b" gives a, "" and b, "a|" gives just a, and
    // "" gives nothing.
    while (start < options.size()) {
        const size_t bar = options.find('|', start);
        if (bar == std::string_view::npos) {
            out.emplace_back(options.substr(start));
            break;
        }
        out.emplace_back(options.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

int ChoiceIndex(const PropertyNode& node) {
    int64_t v = 0;
    if (!yox::ParseSigned(node.value.c_str(), v)) return -1;
    const std::vector<std::string> options = SplitOptions(node.options);
    // Negative or too large values give -1, e.g. 3 with the options "x|y|z".
    if (v < 0 || v >= static_cast<int64_t>(options.size())) return -1;
    return static_cast<int>(v);
}

std::string ShownText(const PropertyNode& node) {
    if (node.kind != PK_CHOICE_INDEX) return node.value;
    const int i = ChoiceIndex(node);
    if (i < 0) return node.value;
    return SplitOptions(node.options)[static_cast<size_t>(i)];
}

SpinRange ParseSpin(std::string_view options) {
    SpinRange r;
    const std::string text(options);
    int a = 0, b = 0, c = 0;
    const int n = std::sscanf(text.c_str(), "%d,%d,%d", &a, &b, &c);
    if (n >= 1) r.min = a;
    if (n >= 2) r.max = b;
    // A missing or non-positive step keeps 1, and a max below min is raised to it, so "10,5" gives
    // the range 10..10.
    if (n >= 3 && c > 0) r.step = c;
    if (r.max < r.min) r.max = r.min;
    return r;
}

SliderRange ParseSlider(std::string_view options) {
    SliderRange r;
    const std::string text(options);
    int a = 0, b = 0, c = 1;
    const int n = std::sscanf(text.c_str(), "%d:%d:%d", &a, &b, &c);
    if (n >= 1) r.min = a;
    if (n >= 2) r.max = b;
    // A divisor of 0 is kept here; SliderPosition and SliderText then treat it as 1.
    r.divisor = n >= 3 ? c : 1;
    if (r.max < r.min) r.max = r.min;
    return r;
}

int SliderPosition(const SliderRange& range, const std::string& value) {
    double v = 0;
    if (!yox::ParseFloat(value.c_str(), v)) return range.min;
    const double pos = v * (range.divisor == 0 ? 1 : range.divisor);
    // Rounds half away from zero: "0.25" with divisor 10 gives 2.5 and then 3, and "-0.25" gives
    // -3.
    return static_cast<int>(pos < 0 ? pos - 0.5 : pos + 0.5);
}

std::string SliderText(const SliderRange& range, int position) {
    char buffer[64];
    if (range.divisor != 0 && range.divisor != 1)
        std::snprintf(buffer, sizeof buffer, "%f",
                      static_cast<double>(position) / static_cast<double>(range.divisor));
    else
        std::snprintf(buffer, sizeof buffer, "%d", position);
    return buffer;
}

std::vector<FlagEntry> ParseFlags(std::string_view options) {
    std::vector<FlagEntry> out;
    for (const std::string& o : SplitOptions(options)) {
        FlagEntry e;
        const size_t eq = o.find('=');
        e.name = o.substr(0, eq);
        if (eq != std::string::npos) {
            uint64_t mask = 0;
            // An entry with no "=" or an unparsable mask keeps mask 0, so IsFlagSet never reports
            // it as set.
            if (yox::ParseUnsigned(o.c_str() + eq + 1, mask)) e.mask = static_cast<uint32_t>(mask);
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool IsFlagSet(const FlagEntry& entry, const std::string& value) {
    uint64_t v = 0;
    if (!yox::ParseUnsigned(value.c_str(), v)) return false;
    // Only the low 32 bits of the value are compared.
    return (static_cast<uint32_t>(v) & entry.mask) != 0;
}

std::string FlagsText(const std::vector<FlagEntry>& entries, const std::vector<bool>& checked) {
    uint32_t v = 0;
    // Entries beyond the size of checked count as unchecked.
    for (size_t i = 0; i < entries.size() && i < checked.size(); ++i)
        if (checked[i]) v |= entries[i].mask;
    return std::to_string(v);
}

CommandMenu LayoutCommandMenu(std::string_view options, bool colour) {
    CommandMenu m;
    m.fixed = {"expand", "collapse"};
    if (colour) {
        m.fixed.push_back("copy");
        m.fixed.push_back("paste");
    }
    m.options.emplace_back();
    // With the two plain fixed items, filling starts at 3, so 17 options reach the limit of 20 and
    // the next option opens a new list counted from 0. With the colour items, 15 options fit.
    int filling = static_cast<int>(m.fixed.size()) + 1;  // the separator counts
    for (const std::string& o : SplitOptions(options)) {
        m.options.back().push_back(o);
        ++filling;
        if (filling == kMenuLimit) {
            m.options.emplace_back();
            filling = 0;
        }
    }
    return m;
}

bool AcceptsKey(int type, const std::string& current, char ch) {
    if (type == PT_STRING) return true;
    if (ch >= '0' && ch <= '9') return true;
    if (ch == '-' || ch == '=') return true;
    if (ch != '.') return false;
    if (type != PT_FLOAT) return false;
    const size_t dot = current.find('.');
    // find returns the first dot, so a text that starts with "." accepts further dots.
    return dot == std::string::npos || dot == 0;
}

}  // namespace propedit
