/*
 * Compiles Lua text to bytecode and, through a wrapped source opener, hands package builders
 * compiled bytes instead of ".lua" sources. CompileLuaChunk loads the text in a private Lua state
 * and serializes it with lua_dump into a string. MakeLuaCompilingOpener returns a closure that
 * sends other paths straight to the next opener (from disk by default); for Lua paths it reads the
 * whole file, compiles it, and keeps the result in a cache keyed by path. Each open then gets a
 * fresh memory file copied from the cached bytes.
 */
#include "script/YOXLuaCompile.h"

#include <lua.hpp>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "services/CDiskFile.h"
#include "services/CYOXMemoryFile.h"
#include "services/YOXPath.h"

namespace yox {
namespace {

// Deleter for the unique_ptr, so the temporary state is closed on every return path.
struct StateCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};

// lua_Writer for lua_dump: each piece is appended to the string, and returning 0 lets the dump
// continue.
int AppendChunk(lua_State*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return 0;
}

// Fails on a negative size (GetSize failed) or one beyond int, since Read takes an int count; an
// empty file succeeds without reading.
bool ReadAll(IFile& file, std::string& text) {
    const int64_t size = file.GetSize();
    if (size < 0 || size > INT32_MAX) return false;
    text.assign(static_cast<size_t>(size), '\0');
    return size == 0 || file.Read(text.data(), static_cast<int>(size)) == size;
}

// Each call copies the bytes, so the cache entry stays untouched whatever the caller does with the
// returned file.
YOXFilePtr MemoryCopy(const std::string& bytes) {
    // A memory file needs a block of at least one byte; an empty chunk cannot occur
    // (compiled code always has a header).
    void* data = std::malloc(bytes.size());
    if (!data) return nullptr;
    std::memcpy(data, bytes.data(), bytes.size());
    return std::make_unique<CYOXMemoryFile>(data, static_cast<int64_t>(bytes.size()), true, true);
}

}  // namespace

bool CompileLuaChunk(std::string_view source, std::string_view chunkName, std::string& bytecode,
                     std::string* error) {
    std::unique_ptr<lua_State, StateCloser> state(luaL_newstate());
    if (!state) {
        if (error) *error = "not enough memory for a Lua state";
        return false;
    }
    lua_State* L = state.get();
    // The "@" prefix makes Lua treat the name as a file name in messages, e.g. "main.lua:3: ..."
    // for chunk name "main.lua".
    const std::string name = "@" + std::string(chunkName);
    if (luaL_loadbuffer(L, source.data(), source.size(), name.c_str()) != 0) {
        if (error) {
            const char* text = lua_tostring(L, -1);
            *error = text ? text : "does not compile";
        }
        return false;
    }
    bytecode.clear();
    // Dumps the function left on top of the stack by luaL_loadbuffer; an empty result counts as a
    // failure too.
    if (lua_dump(L, AppendChunk, &bytecode) != 0 || bytecode.empty()) {
        if (error) *error = "cannot write the compiled chunk";
        return false;
    }
    return true;
}

bool IsLuaSourceName(std::string_view name) {
    std::string_view base = BaseName(name);
    // At least one character must precede the extension: "a.lua" (5 bytes) qualifies, ".lua" (4
    // bytes) does not.
    if (base.size() <= 4) return false;
    std::string_view ext = base.substr(base.size() - 4);
    // OR-ing 0x20 lowercases ASCII letters, so ".LUA" and ".Lua" match as well.
    return ext[0] == '.' && (ext[1] | 0x20) == 'l' && (ext[2] | 0x20) == 'u' &&
           (ext[3] | 0x20) == 'a';
}

CYOXPackage::SourceOpener MakeLuaCompilingOpener(std::shared_ptr<YOXLuaCompileLog> log,
                                                 CYOXPackage::SourceOpener next) {
    if (!next) {
        next = [](const std::string& path) -> YOXFilePtr { return CDiskFile::Open(path, "rb"); };
    }
    // The cache lives in a shared_ptr captured by the closure, so copies of the opener share one
    // cache.
    auto cache = std::make_shared<std::unordered_map<std::string, std::string>>();
    return [log = std::move(log), next = std::move(next),
            cache = std::move(cache)](const std::string& path) -> YOXFilePtr {
        if (!IsLuaSourceName(path)) return next(path);
        // A cached path is never reopened or recompiled.
        if (auto it = cache->find(path); it != cache->end()) return MemoryCopy(it->second);
        YOXFilePtr file = next(path);
        if (!file) return nullptr;
        std::string text;
        // An unreadable source gives no file instead of an empty entry.
        if (!ReadAll(*file, text)) return nullptr;
        std::string bytecode, error;
        if (!CompileLuaChunk(text, BaseName(path), bytecode, &error)) {
            if (log) log->warnings.push_back(path + ": " + error + " (stored as source)");
            // Stored as it is; an empty source stays an empty entry.
            if (text.empty()) return next(path);
            bytecode = std::move(text);
        } else if (log) {
            ++log->compiled;
        }
        // Both compiled bytes and source that failed to compile are cached, so the second pass
        // sees the same result.
        auto [it, fresh] = cache->emplace(path, std::move(bytecode));
        return MemoryCopy(it->second);
    };
}

}  // namespace yox
