#pragma once
// The commands of yoxpack. Each returns the program's exit status (0 done, 1 failed)
// and writes its errors to standard error as one line each.

#include <string>

namespace yoxpack {

// compileLua: ".lua" files are stored as bytecode of the engine's Lua (as the editor's
// package tool stores them); a file that does not compile is stored as it is, with a
// warning.
int Build(const std::string& out, const std::string& dir, bool compileLua = false);
int List(const std::string& package);
int Extract(const std::string& package, const std::string& dir);
int Cat(const std::string& package, const std::string& name);

}  // namespace yoxpack
