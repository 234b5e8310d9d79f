// The script-visible "tolua" table with checked functions. tolua++'s own versions trust
// their arguments: "cast" reinterprets any object as any class, "inherit" and "setpeer"
// write into whatever value they get, "takeownership" hands engine objects to the
// collector. Each function here checks its arguments and then either does the work itself
// or calls tolua++'s original.

#include <tolua++.h>
#include <lua.hpp>

#include <string>

#include "script/YOXBindSupport.h"
#include "script/YOXCoreBindSupport.h"
#include "script/YOXToluaSupport.h"

namespace {

char g_guardedKey;  // registry key: the state's "tolua" table is guarded (its address)

// A full user data whose metatable is one of tolua++'s classes.
bool IsToluaObject(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return false;
    lua_rawget(L, LUA_REGISTRYINDEX);  // registry[metatable] = class name
    const bool known = lua_isstring(L, -1);
    lua_pop(L, 1);
    return known;
}

[[noreturn]] void Refuse(lua_State* L, const char* function, int index, const char* expected) {
    yox::ArgError(L, index, function, expected);
}

// Calls the original function (upvalue 1) with the arguments as given.
int CallOriginal(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// tolua.type(value): the tolua++ type name of any value.
int Type(lua_State* L) {
    luaL_checkany(L, 1);
    lua_pushstring(L, tolua_typename(L, 1));
    return 1;
}

// tolua.cast(object, className): the object itself when it is of className or a class
// derived from it, else nil. Never an object seen as a class it is not.
int Cast(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    const char* type = lua_tostring(L, 2);
    if (!type) Refuse(L, "tolua.cast", 2, "string");
    if (!IsToluaObject(L, 1) || yox::IsDeletedObject(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    const std::string name(type);
    luaL_getmetatable(L, name.c_str());
    const bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    tolua_Error err;
    if (known && tolua_isusertype(L, 1, name.c_str(), 0, &err))
        lua_pushvalue(L, 1);
    else
        lua_pushnil(L);
    return 1;
}

// tolua.takeownership(object): the collector frees the object. Only for objects the script
// made itself; an engine object stays the engine's (false).
int TakeOwnership(lua_State* L) {
    if (!IsToluaObject(L, 1) || yox::IsDeletedObject(L, 1))
        Refuse(L, "tolua.takeownership", 1, "object");
    const std::string type = tolua_typename(L, 1);
    if (!yox::IsScriptOwned(L, 1, type.c_str())) {
        lua_pushboolean(L, 0);
        return 1;
    }
    return CallOriginal(L);
}

int ReleaseOwnership(lua_State* L) {
    if (!IsToluaObject(L, 1)) Refuse(L, "tolua.releaseownership", 1, "object");
    return CallOriginal(L);
}

// tolua.inherit(luaTable, object)
int Inherit(lua_State* L) {
    if (!lua_istable(L, 1)) Refuse(L, "tolua.inherit", 1, "table");
    if (!IsToluaObject(L, 2)) Refuse(L, "tolua.inherit", 2, "object");
    lua_settop(L, 2);
    return CallOriginal(L);
}

// tolua.setpeer(object, table or nil)
int SetPeer(lua_State* L) {
    if (!IsToluaObject(L, 1)) Refuse(L, "tolua.setpeer", 1, "object");
    if (!lua_istable(L, 2) && !lua_isnoneornil(L, 2)) Refuse(L, "tolua.setpeer", 2, "table");
    lua_settop(L, 2);
    return CallOriginal(L);
}

// tolua.getpeer(object)
int GetPeer(lua_State* L) {
    if (!IsToluaObject(L, 1)) Refuse(L, "tolua.getpeer", 1, "object");
    lua_settop(L, 1);
    return CallOriginal(L);
}

// The events of tolua++'s class metatables (reachable by scripts as Class.__index and so
// on) read their arguments at fixed stack positions and trust what they find: each is
// wrapped to see exactly the arguments Lua itself passes, and an object that cannot be
// one of tolua++'s.
struct ClassEvent {
    const char* name;
    int arity;
};
constexpr ClassEvent kClassEvents[] = {
    {"__index", 2}, {"__newindex", 3}, {"__gc", 1}, {"__add", 2}, {"__sub", 2},
    {"__mul", 2},   {"__div", 2},      {"__lt", 2}, {"__le", 2},  {"__eq", 2},
};

// upvalue 1: tolua++'s event; upvalue 2: its argument count.
int CheckedEvent(lua_State* L) {
    const int arity = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    lua_settop(L, arity);
    // The collector reads an object pointer from its argument, whatever it is.
    if (arity == 1 && lua_type(L, 1) != LUA_TUSERDATA) return 0;
    // User data without a metatable, or too small to hold an object pointer (newproxy).
    if (lua_type(L, 1) == LUA_TUSERDATA) {
        const bool hasMeta = lua_getmetatable(L, 1) != 0;
        if (hasMeta) lua_pop(L, 1);
        if (!hasMeta || lua_objlen(L, 1) < sizeof(void*)) {
            if (arity == 1) return 0;  // nothing to collect
            lua_pushnil(L);
            return 1;
        }
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, arity, LUA_MULTRET);
    return lua_gettop(L);
}

struct Guard {
    const char* name;
    lua_CFunction fn;
    bool wrapsOriginal;
};

constexpr Guard kGuards[] = {
    {"type", Type, false},
    {"cast", Cast, false},
    {"takeownership", TakeOwnership, true},
    {"releaseownership", ReleaseOwnership, true},
    {"inherit", Inherit, true},
    {"setpeer", SetPeer, true},
    {"getpeer", GetPeer, true},
};

}  // namespace

namespace yox {

void GuardToluaTable(lua_State* L) {
    lua_pushlightuserdata(L, &g_guardedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool done = lua_toboolean(L, -1);
    lua_pop(L, 1);
    lua_getglobal(L, "tolua");
    if (done || !lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushlightuserdata(L, &g_guardedKey);
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
    for (const Guard& guard : kGuards) {
        lua_getfield(L, -1, guard.name);
        if (!lua_iscfunction(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        if (guard.wrapsOriginal) {
            lua_pushcclosure(L, guard.fn, 1);
        } else {
            lua_pop(L, 1);
            lua_pushcfunction(L, guard.fn);
        }
        lua_setfield(L, -2, guard.name);
    }
    lua_pop(L, 1);
}

void GuardClassEvents(lua_State* L) {
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        // tolua++ registers each class metatable under its name, and the name under it.
        bool isClass = false;
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            lua_pushvalue(L, -1);
            lua_rawget(L, LUA_REGISTRYINDEX);
            isClass = lua_isstring(L, -1) && lua_rawequal(L, -1, -3);
            lua_pop(L, 1);
        }
        if (isClass) {
            for (const ClassEvent& event : kClassEvents) {
                lua_pushstring(L, event.name);
                lua_rawget(L, -2);
                const bool wrap = lua_iscfunction(L, -1) && lua_tocfunction(L, -1) != CheckedEvent;
                if (wrap) {
                    lua_pushinteger(L, event.arity);
                    lua_pushcclosure(L, CheckedEvent, 2);
                    lua_pushstring(L, event.name);
                    lua_insert(L, -2);
                    lua_rawset(L, -3);  // an existing key: allowed while traversing
                } else {
                    lua_pop(L, 1);
                }
            }
        }
        lua_pop(L, 1);
    }
}

}  // namespace yox
