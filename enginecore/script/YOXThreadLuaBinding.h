#pragma once
// The script class CYOXThreadLua: new(), delete(), Execute(source, coroutine),
// Update(), Stop(), DoFile(path), SetResultCallback(functionName). Workers belong to
// the script host of the state that creates them.

struct lua_State;

namespace yox {

// The user type (before any module registers classes).
void RegisterThreadLuaTypes(lua_State* L);
// The class, inside the open global module.
void RegisterThreadLuaClass(lua_State* L);

}  // namespace yox
