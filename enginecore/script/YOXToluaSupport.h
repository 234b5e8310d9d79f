#pragma once
// Per-state set-up for the tolua++ bindings (see script/bind/YOXToluaSupport.h).

struct lua_State;

namespace yox {

// Creates the metatable of deleted objects. Call once per state before any binding
// deletes an object; without it deleted userdata are only emptied.
void RegisterToluaSupport(lua_State* L);

// Replaces the functions of the script-visible "tolua" table by checked ones (once per
// state, after tolua++ was opened).
void GuardToluaTable(lua_State* L);

// Wraps the events of every tolua++ class registered so far (its metatable's "__index",
// "__gc", ..., which scripts can call directly) so that they check their arguments. Call
// after opening bindings; classes guarded before are left as they are.
void GuardClassEvents(lua_State* L);

// YOXToluaForget for the userdata at index (any stack position): no pending collection,
// and when that userdata holds object it is emptied and marked deleted.
void ToluaForgetAt(lua_State* L, int index, const void* object);

// True when the value at index is user data whose object was deleted or forgotten.
bool IsDeletedObject(lua_State* L, int index);

// Pushes tolua++'s table of userdata by object (its "ubox") for the class whose metatable
// is at index: the class's own, else the state's. Pushes nothing and returns false when
// there is none.
bool PushUbox(lua_State* L, int metatable);

// Pushes the userdata the state keeps for object as class typeName (a script holds it).
// Pushes nothing and returns false when there is none.
bool PushKeptUserdata(lua_State* L, const void* object, const char* typeName);

}  // namespace yox
