#pragma once
// Debug text of the file system and the packages. The host may route it elsewhere
// (the engine context sends it through its debug trace); by default each text goes
// to the engine's debug output as one line.

#include <functional>
#include <string_view>

using YOXTraceFn = std::function<void(std::string_view text)>;

namespace yox {

void DefaultFileTrace(std::string_view text);

}  // namespace yox
