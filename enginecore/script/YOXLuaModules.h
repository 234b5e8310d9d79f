#pragma once
// The libraries of every engine Lua state: the standard libraries, the value types,
// LuaSocket ("socket" with "mime"), LuaFileSystem ("lfs") and the global functions
// luaopen_sqlite3 and luaopen_cjson that return the SQLite and JSON modules.
//
// LuaSocket's C halves (socket.core, mime.core) are linked in and served from
// package.preload; its Lua halves (socket.lua, mime.lua, ltn12.lua, socket/*.lua)
// come from the system's Lua module folder (/usr/share/lua/5.1 on Debian), which
// is appended to package.path when it is not already there. A LUA_PATH set in the
// environment is kept and searched first.
//
// The Lua* functions are lua_CFunctions: they may raise Lua errors (out of memory)
// and are meant to run protected, as OpenScriptLibraries does.

#include <string>

struct lua_State;

namespace yox {

// luaL_openlibs.
int LuaOpenStandardLibraries(lua_State* L);
// The script classes YOXPoint and YOXRect (tolua++; also installs the table "tolua").
int LuaOpenValueTypes(lua_State* L);
// LuaSocket and MIME (globals "socket", "mime"), LuaFileSystem (global "lfs"), the
// globals luaopen_sqlite3 and luaopen_cjson; also package.preload entries "socket.core",
// "mime.core", "lfs", "lsqlite3" and "cjson".
int LuaOpenExternalModules(lua_State* L);

// The system folder of Lua source modules that package.path is given.
const char* LuaModuleDir();

// Runs fn in protected mode. On failure returns false, pops the error and stores its
// text in *error when given.
bool CallProtected(lua_State* L, int (*fn)(lua_State*), std::string* error = nullptr);

// All of the above in the engine's order: standard libraries, value types, external
// modules. Returns false (with the error text) when one of them failed.
bool OpenScriptLibraries(lua_State* L, std::string* error = nullptr);

}  // namespace yox
