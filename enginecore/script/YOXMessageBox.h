#pragma once
// Message boxes of the script host ("Debug", "DoFile", "LuaResume"). The application
// installs the sink that shows them: the player prints them, tests record them. The
// engine calls it on its own thread only; worker states queue theirs to that thread.

#include <functional>
#include <string_view>

namespace yox {

using MessageBoxSink = std::function<void(std::string_view title, std::string_view text)>;

// Hands the box to the sink; without one it goes to the debug output as "[title] text".
void ShowMessageBox(std::string_view title, std::string_view text);

// Replaces the sink (empty: the default); returns the previous one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

}  // namespace yox
