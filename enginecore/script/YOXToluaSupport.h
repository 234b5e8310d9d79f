#pragma once
// Per-state set-up for the tolua++ bindings (see script/bind/YOXToluaSupport.h).

struct lua_State;

namespace yox {

// Creates the metatable of deleted objects. Call once per state before any binding
// deletes an object; without it deleted userdata are only emptied.
void RegisterToluaSupport(lua_State* L);

}  // namespace yox
