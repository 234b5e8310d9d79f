#include "script/YOXLuaModules.h"

#include <lua.hpp>

#include <string_view>

#include <lfs.h>
extern "C" {
#include <lua-cjson.h>  // declares luaopen_cjson without C linkage
}

#include "script/YOXLuaSqlite.h"
#include "script/YOXValueTypes.h"

// Debian's luasocket.h includes a header it does not ship; declare the two entry points.
extern "C" int luaopen_socket_core(lua_State* L);
extern "C" int luaopen_mime_core(lua_State* L);

#ifndef YOX_LUA_MODULE_DIR
#define YOX_LUA_MODULE_DIR "/usr/share/lua/5.1"
#endif

namespace yox {

namespace {

void SetPreload(lua_State* L, const char* name, lua_CFunction open) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

// True when the ';'-separated list holds entry as a whole item.
bool HasEntry(std::string_view list, std::string_view entry) {
    for (;;) {
        const size_t semi = list.find(';');
        if (list.substr(0, semi) == entry) return true;
        if (semi == std::string_view::npos) return false;
        list.remove_prefix(semi + 1);
    }
}

// Appends dir/?.lua and dir/?/init.lua to package.path unless dir/?.lua is there.
void AddModuleDir(lua_State* L, const char* dir) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    const char* current = lua_tostring(L, -1);
    lua_pushfstring(L, "%s/?.lua", dir);
    const char* entry = lua_tostring(L, -1);
    if (!current || !HasEntry(current, entry)) {
        lua_pushfstring(L, "%s%s%s;%s/?/init.lua", current ? current : "",
                        current && *current ? ";" : "", entry, dir);
        lua_setfield(L, -4, "path");
    }
    lua_pop(L, 3);
}

// global[name] = require(module), or the preloaded C half when the Lua half is
// missing (require of the full module then reports the missing file).
void RequireIntoGlobal(lua_State* L, const char* module, const char* fallback, const char* global) {
    for (const char* name : {module, fallback}) {
        if (!name) continue;
        lua_getglobal(L, "require");
        lua_pushstring(L, name);
        if (lua_pcall(L, 1, 1, 0) == 0) {
            lua_setglobal(L, global);
            return;
        }
        lua_pop(L, 1);
    }
    luaL_error(L, "cannot load module '%s'", module);
}

int OpenAll(lua_State* L) {
    LuaOpenStandardLibraries(L);
    LuaOpenValueTypes(L);
    LuaOpenExternalModules(L);
    return 0;
}

}  // namespace

const char* LuaModuleDir() {
    return YOX_LUA_MODULE_DIR;
}

int LuaOpenStandardLibraries(lua_State* L) {
    luaL_openlibs(L);
    return 0;
}

int LuaOpenValueTypes(lua_State* L) {
    RegisterValueTypes(L);
    return 0;
}

int LuaOpenExternalModules(lua_State* L) {
    AddModuleDir(L, LuaModuleDir());
    SetPreload(L, "socket.core", luaopen_socket_core);
    SetPreload(L, "mime.core", luaopen_mime_core);
    SetPreload(L, "lfs", luaopen_lfs);
    SetPreload(L, "lsqlite3", luaopen_sqlite3);
    SetPreload(L, "cjson", luaopen_cjson);
    RequireIntoGlobal(L, "socket", "socket.core", "socket");
    RequireIntoGlobal(L, "mime", "mime.core", "mime");
    RequireIntoGlobal(L, "lfs", nullptr, "lfs");
    lua_register(L, "luaopen_sqlite3", luaopen_sqlite3);
    lua_register(L, "luaopen_cjson", luaopen_cjson);
    return 0;
}

bool CallProtected(lua_State* L, int (*fn)(lua_State*), std::string* error) {
    if (lua_cpcall(L, fn, nullptr) == 0) return true;
    if (error) {
        const char* text = lua_tostring(L, -1);
        *error = text ? text : "(error object is not a string)";
    }
    lua_pop(L, 1);
    return false;
}

bool OpenScriptLibraries(lua_State* L, std::string* error) {
    return CallProtected(L, OpenAll, error);
}

}  // namespace yox
