#pragma once
// Included ahead of every tolua++-generated binding (cmake/YoxTolua.cmake, PRELUDE):
// the bindings' `delete` methods and collectors free objects through YOXToluaDelete,
// which first makes the script's userdata forget the object. A script that deletes
// an object twice, deletes a collected (new_local) object, or uses an object after
// delete then gets a Lua error instead of a double free or a use after free.

struct lua_State;

// Forgets object: no pending collection, and when argument 1 is the userdata that
// holds it, the userdata is emptied and marked deleted. Allocates nothing, so it is
// safe inside collectors.
void YOXToluaForget(lua_State* L, const void* object);

template <class T>
inline void YOXToluaDelete(lua_State* L, T* object) {
    if (!object) return;
    YOXToluaForget(L, object);
    delete object;
}

#define Mtolua_delete(EXP) YOXToluaDelete(tolua_S, EXP)
