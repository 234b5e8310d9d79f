#pragma once
// The engine's debug output. Everything the engine says for developers goes
// through one replaceable sink (standard error by default), never to standard
// output, which belongs to the programs that embed the engine.

#include <functional>
#include <string_view>

namespace yox {

using DebugSink = std::function<void(std::string_view text)>;

// Sends text to the current sink as it is (no line break is added).
void DebugOutput(std::string_view text);

// Replaces the sink; an empty function restores the default (standard error).
// Returns the sink that was installed before.
DebugSink SetDebugSink(DebugSink sink);

}  // namespace yox
