#pragma once
// Helpers of the script tests: Lua states that close themselves and a way to run a
// chunk and fetch its first result.

#include <memory>
#include <string>

#include <lua.hpp>

namespace luatest {

struct LuaCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};
using LuaPtr = std::unique_ptr<lua_State, LuaCloser>;

// A state with every engine library (yox::OpenScriptLibraries); fails the test when
// opening them fails.
LuaPtr NewScriptState();

struct LuaRun {
    bool ok = false;
    std::string error;     // the error message when !ok
    int type = LUA_TNONE;  // Lua type of the first result (nil when there is none)
    std::string value;     // the first result through tostring()
};

// Runs code as a chunk and keeps its first result; the stack is left as it was.
LuaRun RunLua(lua_State* L, const std::string& code);

// Runs "return <expression>" and returns tostring() of the value; a Lua error fails
// the test and returns "<error: message>".
std::string Eval(lua_State* L, const std::string& expression);

}  // namespace luatest
