/*
 * Creates engine Lua states for the script tests and runs chunks in them, reducing each chunk to
 * its first result's type and tostring() text. Eval builds on RunLua by adding "return " in front
 * and turning a Lua error into a test failure.
 */
#include "script/lua_helpers.h"

#include <gtest/gtest.h>

#include "script/YOXLuaModules.h"

namespace luatest {

LuaPtr NewScriptState() {
    LuaPtr L(luaL_newstate());
    std::string error;
    EXPECT_TRUE(yox::OpenScriptLibraries(L.get(), &error)) << error;
    return L;
}

LuaRun RunLua(lua_State* L, const std::string& code) {
    LuaRun run;
    const int top = lua_gettop(L);
    // Both a load failure and a run failure leave one message on the stack, and it is copied
    // before the stack is cut back to top.
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        const char* text = lua_tostring(L, -1);
        run.error = text ? text : "(error object is not a string)";
        lua_settop(L, top);
        return run;
    }
    run.ok = true;
    run.type = lua_type(L, -1);
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, -2);
    lua_call(L, 1, 1);
    const char* text = lua_tostring(L, -1);
    run.value = text ? text : "";
    lua_settop(L, top);
    return run;
}

std::string Eval(lua_State* L, const std::string& expression) {
    LuaRun run = RunLua(L, "return " + expression);
    if (!run.ok) {
        ADD_FAILURE() << "Lua error in `" << expression << "`: " << run.error;
        return "<error: " + run.error + ">";
    }
    return run.value;
}

}  // namespace luatest
