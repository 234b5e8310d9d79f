#pragma once
// The script functions of the host, registered into every main state: GetLastError,
// GetLuaError, YOXDoFile, YOXMessageBox, YOXAPI_HookSystemNotify, YOXAPI_CallSystemAPI,
// YOXAPI_FindSystemAPI, YOXAPI_AsyncCallback and the class CYOXThreadLua.

struct lua_State;

namespace yox {

// A lua_CFunction; run it protected (yox::CallProtected).
int LuaOpenHostFunctions(lua_State* L);

}  // namespace yox
