#pragma once
// Engine objects in a Lua state. An object is seen by scripts as tolua++ user data of
// its script class; the state keeps one userdata per object (tolua++'s weak "ubox"),
// so pushing the same object again yields the same value. An engine object that a
// script may keep beyond the object's life is forgotten when it goes away: its userdata
// is emptied and any later use is a Lua error, never an access to freed memory.

#include <string>

struct lua_State;

namespace yox {

// Pushes object as user data of class typeName, without ownership; null pushes nil.
// When typeName is not a script class of this state, pushes nil and returns false.
bool PushScriptObject(lua_State* L, void* object, const char* typeName);

// Forgets object as typeName: its userdata (when the state has one) is emptied and
// marked deleted, and no collector will free the object.
void ForgetScriptObject(lua_State* L, const void* object, const char* typeName);

// The object behind the value at index: the object of tolua++ user data (its class in
// *typeName when given), the block of other full user data, the pointer of light user
// data; null for anything else.
void* ToScriptObject(lua_State* L, int index, std::string* typeName = nullptr);

}  // namespace yox
