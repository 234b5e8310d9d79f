/*
 * Keeps deleted engine objects from being reached through their tolua++ userdata.
 * RegisterToluaSupport stores, under the address of g_deletedKey, a metatable whose field accesses
 * raise a Lua error. ToluaForgetAt drops an object from tolua++'s pending-collection table and
 * from its ubox, nulls the userdata's pointer and gives the userdata that metatable.
 * IsDeletedObject recognises such userdata by that metatable, and PushUbox and PushKeptUserdata
 * find the userdata tolua++ already keeps for an object.
 */
#include "script/YOXToluaSupport.h"

#include <lua.hpp>

#include "script/bind/YOXToluaSupport.h"

namespace {

char g_deletedKey;  // registry key of the metatable of deleted objects (its address)

int DeletedIndex(lua_State* L) {
    return luaL_error(L, "attempt to use a deleted object");
}

int DeletedToString(lua_State* L) {
    lua_pushliteral(L, "deleted object");
    return 1;
}

// Sets table[key] = nil when the key is present (setting an absent key could allocate).
void RemoveKey(lua_State* L, int table, const void* key) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, table);
    const bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!present) return;
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushnil(L);
    lua_rawset(L, table);
}

}  // namespace

namespace yox {

void RegisterToluaSupport(lua_State* L) {
    lua_pushlightuserdata(L, &g_deletedKey);
    lua_createtable(L, 0, 3);
    lua_pushcfunction(L, DeletedIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, DeletedIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, DeletedToString);
    lua_setfield(L, -2, "__tostring");
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace yox

bool yox::IsDeletedObject(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return false;
    lua_pushlightuserdata(L, &g_deletedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // This compares the userdata's metatable with the registered one. Without RegisterToluaSupport
    // the lookup gives nil, and nothing counts as deleted.
    const bool deleted = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return deleted;
}

void YOXToluaForget(lua_State* L, const void* object) {
    yox::ToluaForgetAt(L, 1, object);
}

void yox::ToluaForgetAt(lua_State* L, int index, const void* object) {
    const int top = lua_gettop(L);
    // A relative index is made absolute because values are pushed above it, while pseudo-indices
    // such as the registry are left alone. For example, with top 3, index -1 becomes 3.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = top + index + 1;
    // The collector must not free it again.
    lua_pushliteral(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) RemoveKey(L, lua_gettop(L), object);
    lua_settop(L, top);

    // Only a full userdata large enough for a pointer is read as a box. For anything else, only
    // the collector entry is removed.
    if (index < 1 || index > top || lua_type(L, index) != LUA_TUSERDATA ||
        lua_objlen(L, index) < sizeof(void*))
        return;
    void** box = static_cast<void**>(lua_touserdata(L, index));
    // A userdata that now holds some other object is left untouched.
    if (*box != object) return;
    // A later object at the same address must get a userdata of its own.
    if (lua_getmetatable(L, index)) {
        if (yox::PushUbox(L, lua_gettop(L))) {
            lua_pushlightuserdata(L, const_cast<void*>(object));
            lua_rawget(L, -2);
            // The ubox entry is removed only when it is this very userdata, so an entry that
            // points to a different userdata is kept.
            const bool mine = lua_rawequal(L, -1, index);
            lua_pop(L, 1);
            if (mine) RemoveKey(L, lua_gettop(L), object);
        }
        lua_settop(L, top);
    }
    *box = nullptr;
    // No methods, fields or type any more: every use is a Lua error.
    lua_pushlightuserdata(L, &g_deletedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        lua_setmetatable(L, index);
    else
        lua_pop(L, 1);
}

bool yox::PushUbox(lua_State* L, int metatable) {
    if (metatable < 0 && metatable > LUA_REGISTRYINDEX) metatable = lua_gettop(L) + metatable + 1;
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, metatable);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

bool yox::PushKeptUserdata(lua_State* L, const void* object, const char* typeName) {
    const int top = lua_gettop(L);
    luaL_getmetatable(L, typeName);
    // PushUbox gets -1 while the metatable is on top and turns it into an absolute index before
    // pushing.
    if (lua_istable(L, -1) && PushUbox(L, -1)) {
        lua_pushlightuserdata(L, const_cast<void*>(object));
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TUSERDATA) {
            // The found userdata takes the metatable's slot and everything above it is dropped, so
            // exactly one value is left on the stack.
            lua_replace(L, top + 1);
            lua_settop(L, top + 1);
            return true;
        }
    }
    lua_settop(L, top);
    return false;
}
