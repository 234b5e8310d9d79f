/*
 * Bridges raw C++ object pointers and tolua++ userdata. Pushing requires the class metatable to
 * exist and pushes nil otherwise. Forgetting finds the userdata that the state keeps for an
 * address and detaches it, leaving the stack unchanged. Reading returns a light userdata as it
 * stands, and for a tolua++ userdata reads the object pointer stored in its block.
 */
#include "script/YOXScriptObject.h"

#include <tolua++.h>
#include <lua.hpp>

#include "script/YOXToluaSupport.h"

namespace yox {

bool PushScriptObject(lua_State* L, void* object, const char* typeName) {
    if (!object) {
        lua_pushnil(L);
        return true;
    }
    // tolua++ expects the class to exist.
    bool known = false;
    if (typeName) {
        luaL_getmetatable(L, typeName);
        known = lua_istable(L, -1);
        lua_pop(L, 1);
    }
    if (!known) {
        lua_pushnil(L);
        return false;
    }
    tolua_pushusertype(L, object, typeName);
    return true;
}

void ForgetScriptObject(lua_State* L, const void* object, const char* typeName) {
    if (!object) return;
    const int top = lua_gettop(L);
    // The object's userdata, when the state has one.
    const int index = typeName && PushKeptUserdata(L, object, typeName) ? lua_gettop(L) : 0;
    ToluaForgetAt(L, index, object);
    // Restores the stack to its height on entry, dropping the userdata that PushKeptUserdata
    // pushed.
    lua_settop(L, top);
}

void* ToScriptObject(lua_State* L, int index, std::string* typeName) {
    if (typeName) typeName->clear();
    switch (lua_type(L, index)) {
        case LUA_TLIGHTUSERDATA:
            return lua_touserdata(L, index);
        case LUA_TUSERDATA:
            break;
        default:
            return nullptr;
    }
    // A userdata marked as deleted gives null, as if no object were there.
    if (IsDeletedObject(L, index)) return nullptr;
    void* block = lua_touserdata(L, index);
    // tolua++ maps each class metatable to its name in the registry.
    if (lua_getmetatable(L, index)) {
        // The metatable itself is the registry key; only a tolua++ class maps it to a string, its
        // class name.
        lua_rawget(L, LUA_REGISTRYINDEX);
        const bool tolua = lua_type(L, -1) == LUA_TSTRING;
        if (tolua && typeName) *typeName = lua_tostring(L, -1);
        lua_pop(L, 1);
        // A tolua++ userdata's block holds a pointer to the object, which is returned; any other
        // userdata returns its block's address.
        if (tolua && lua_objlen(L, index) >= sizeof(void*)) return *static_cast<void**>(block);
    }
    return block;
}

}  // namespace yox
