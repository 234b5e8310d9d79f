#pragma once
// Lua sources compiled to the bytecode of the engine's own Lua, in the process: the
// package builders (the editor's package tool and yoxpack) store scripts this way.
// Compilation works on a copy in memory; the source file is only read.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/CYOXPackage.h"

namespace yox {

// Compiles source (Lua text, or a chunk that is already compiled) to bytecode. False
// with Lua's message in error when it does not compile. Thread-safe (a private state).
bool CompileLuaChunk(std::string_view source, std::string_view chunkName, std::string& bytecode,
                     std::string* error = nullptr);

// True for a file name that is compiled when packaged: its extension is ".lua" (any case).
bool IsLuaSourceName(std::string_view name);

// Source opener for CYOXPackage builders: Lua sources (IsLuaSourceName of the source path)
// open as their compiled bytes, other files from disk. A source that does not compile is
// stored as it is and its message is appended to warnings ("file: message"). Compiled
// bytes are kept until the opener is destroyed, so the builder's two passes compile once.
// The opener is used by one thread at a time.
struct YOXLuaCompileLog {
    std::vector<std::string> warnings;
    size_t compiled = 0;
};
CYOXPackage::SourceOpener MakeLuaCompilingOpener(std::shared_ptr<YOXLuaCompileLog> log,
                                                 CYOXPackage::SourceOpener next = {});

}  // namespace yox
