#pragma once
// Reading a script file for the main and the worker Lua states.

#include <string>
#include <string_view>

class IFileSystem;

namespace yox {

// The whole content of the resource at path (OpenResource(path, true)) in text. False when
// nothing opens, the file is larger than 2 GiB or a read comes up short.
bool ReadScriptFile(IFileSystem& fs, std::string_view path, std::string& text);

}  // namespace yox
