#pragma once
// The property pane's texts by editor kind: option lists, the index choice's shown text,
// spin and slider ranges, flag sets, the command menu's layout and the edit box's key
// filter. Pure functions over texts; the pane and its widgets share them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PropertyNode;

namespace propedit {

// The options of a choice or command list, split at "|" (the empty text after the last
// "|" is not an option).
std::vector<std::string> SplitOptions(std::string_view options);

// The text a row shows: for an index choice (kind 3) the option at the value's position,
// or the value itself when it is no valid position; otherwise the value.
std::string ShownText(const PropertyNode& node);

// The index choice's position, or -1 when the value is no position among the options.
int ChoiceIndex(const PropertyNode& node);

// Spin buttons (kind 4): "min,max,step".
struct SpinRange {
    int min = 0, max = 100, step = 1;
};
SpinRange ParseSpin(std::string_view options);

// Slider (kind 9): "min:max[:divisor]"; the position is the value times the divisor.
struct SliderRange {
    int min = 0, max = 100, divisor = 1;
};
SliderRange ParseSlider(std::string_view options);
int SliderPosition(const SliderRange& range, const std::string& value);
// The value text for a slider position: position / divisor with "%f" when the divisor
// is neither 0 nor 1, else the position with "%d".
std::string SliderText(const SliderRange& range, int position);

// Flag sets (kind 8): "NAME=mask|...".
struct FlagEntry {
    std::string name;
    uint32_t mask = 0;
};
std::vector<FlagEntry> ParseFlags(std::string_view options);
// Whether the value has any bit of the entry's mask.
bool IsFlagSet(const FlagEntry& entry, const std::string& value);
// The value text of the checked entries: the OR of their masks as "%u".
std::string FlagsText(const std::vector<FlagEntry>& entries, const std::vector<bool>& checked);

// The command menu of a kind 5 or kind 6 row: the fixed items ("expand", "collapse", for
// colours also "copy" and "paste", then a separator) and the options. The popup takes
// options until the menu being filled holds 20 items; then a submenu "more..." is
// appended to the popup and takes the next ones, and so on.
struct CommandMenu {
    std::vector<std::string> fixed;  // without the separator
    // options[0]: the ones in the popup itself; options[k]: the k-th "more..." submenu.
    std::vector<std::vector<std::string>> options;
};
CommandMenu LayoutCommandMenu(std::string_view options, bool colour);
inline constexpr int kMenuLimit = 20;

// The edit box's key filter: whether ch may be typed into current for a node of type.
// Texts take every key; other types take digits, "-", "=" and "."; a float refuses a
// "." when current holds one anywhere but at its first character, other types refuse
// every ".".
bool AcceptsKey(int type, const std::string& current, char ch);

}  // namespace propedit
