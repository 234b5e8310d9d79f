/*
 * Implements the argument readers and the ownership bookkeeping of the hand-written bindings.
 * Ownership lives in two registry tables keyed by object address. One is this file's own table,
 * filled when a wrapped `new` returns; the other is tolua++'s tolua_gc table. Each maps the
 * address to the metatable of the class the object was made as. GuardOwnership installs the
 * wrapping closures, IsScriptOwned consults both tables, and ReleaseScriptOwnership clears both.
 * The Bind* readers turn nil or a missing argument into a default and raise tolua++-style errors
 * otherwise.
 */
#include "script/YOXCoreBindSupport.h"

#include <tolua++.h>
#include <lua.hpp>

#include <cmath>
#include <cstdio>

#include "common/CYOXContext.h"
#include "script/YOXBindSupport.h"
#include "script/YOXScriptObject.h"
#include "window/CYOXWindow.h"

namespace {

char g_ownedKey;  // registry key of the table of objects made by scripts' `new`

// Pushes the table of objects made by `new` (created on first use).
void PushOwnedTable(lua_State* L) {
    lua_pushlightuserdata(L, &g_ownedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &g_ownedKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Reads the object pointer stored at the start of a userdata block, the way tolua++ boxes objects.
// Anything that is not full userdata, or is smaller than a pointer, gives null.
void* BoxOf(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(void*)) return nullptr;
    return *static_cast<void**>(lua_touserdata(L, index));
}

// Whether table[object] (table at the top of the stack) is the metatable of className.
bool EntryIsClass(lua_State* L, const void* object, const char* className) {
    lua_pushlightuserdata(L, const_cast<void*>(object));
    lua_rawget(L, -2);
    luaL_getmetatable(L, className);
    // A missing entry is nil and must not match the nil pushed for an unknown class, hence the nil
    // check before the raw comparison.
    const bool same = !lua_isnil(L, -2) && lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

// table[object] = nil for the table at the top of the stack.
void RemoveEntry(lua_State* L, const void* object) {
    lua_pushlightuserdata(L, const_cast<void*>(object));
    lua_pushnil(L);
    // Index -3 reaches the table beneath the pushed key and value.
    lua_rawset(L, -3);
}

// Calls upvalue 1 with the arguments and returns all its results.
int CallUpvalue(lua_State* L) {
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    // Moves the wrapped function below the n arguments so lua_call consumes them all; afterwards
    // only its results remain, so the stack top is their count.
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// `new` with the object marked as the script's. Upvalue 1: the generated `new`.
int OwnedNew(lua_State* L) {
    const int results = CallUpvalue(L);
    // Only the first result is marked, and only when it is userdata; any other result passes
    // through unmarked.
    if (results >= 1 && lua_type(L, 1) == LUA_TUSERDATA) yox::MarkScriptOwned(L, 1);
    return results;
}

// `delete` of objects the script owns. Upvalues: the generated `delete`, the class name.
int OwnedDelete(lua_State* L) {
    const char* className = lua_tostring(L, lua_upvalueindex(2));
    tolua_Error err;
    // Only a userdata of this class with a non-null box is checked; any other argument goes
    // straight to the generated delete.
    if (lua_type(L, 1) == LUA_TUSERDATA && tolua_isusertype(L, 1, className, 0, &err) &&
        BoxOf(L, 1)) {
        if (!yox::IsScriptOwned(L, 1, className))
            luaL_error(L, "error in function 'delete': the %s belongs to the engine", className);
        // The entry is removed before the delete runs, so the freed address is no longer recorded
        // as the script's if the memory is later reused.
        PushOwnedTable(L);
        RemoveEntry(L, BoxOf(L, 1));
        lua_pop(L, 1);
    }
    return CallUpvalue(L);
}

// Replaces table[name] (table at the top) by fn closed over the old value (and extra).
void WrapField(lua_State* L, const char* name, lua_CFunction fn, const char* extra) {
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    // A class without that field is left unwrapped.
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // The old function, left on the stack by rawget, becomes upvalue 1, and extra, when given,
    // becomes upvalue 2; OwnedDelete reads the class name from there.
    int upvalues = 1;
    if (extra) {
        lua_pushstring(L, extra);
        ++upvalues;
    }
    lua_pushcclosure(L, fn, upvalues);
    lua_pushstring(L, name);
    // Puts the key under the closure so that rawset at -3 writes into the class table.
    lua_insert(L, -2);
    lua_rawset(L, -3);
}

}  // namespace

namespace yox {

void BindRangeError(lua_State* L, const char* function, const char* what, int64_t value,
                    int64_t limit) {
    // Lua's own formatting knows no 64-bit integers.
    char text[256];
    // Formats into a local buffer first, so text longer than 255 bytes is cut. luaL_error receives
    // it through %s, so a % sign in a name is not read as a format.
    std::snprintf(text, sizeof text, "error in function '%s': %s %lld out of range (0 to %lld)",
                  function, what, static_cast<long long>(value), static_cast<long long>(limit));
    luaL_error(L, "%s", text);
    __builtin_unreachable();
}

void* BindSelf(lua_State* L, const char* className, const char* function) {
    tolua_Error err;
    // A missing self and a self of another class both go through ArgError; a matching userdata
    // whose object is null fails with the separate message below.
    if (lua_isnoneornil(L, 1) || !tolua_isusertype(L, 1, className, 0, &err))
        ArgError(L, 1, function, className);
    void* self = tolua_tousertype(L, 1, nullptr);
    if (!self) luaL_error(L, "invalid 'self' in function '%s'", function);
    return self;
}

void* BindOptObject(lua_State* L, int index, const char* className, const char* function) {
    if (lua_isnoneornil(L, index)) return nullptr;
    tolua_Error err;
    if (!tolua_isusertype(L, index, className, 0, &err)) ArgError(L, index, function, className);
    return tolua_tousertype(L, index, nullptr);
}

std::string BindString(lua_State* L, int index, const char* function) {
    if (lua_isnoneornil(L, index)) return std::string();
    tolua_Error err;
    // tolua_isstring also accepts numbers, which lua_tolstring converts; keeping the length
    // preserves embedded zero bytes.
    if (!tolua_isstring(L, index, 0, &err)) ArgError(L, index, function, "string");
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

double BindNumber(lua_State* L, int index, const char* function, double def) {
    if (lua_isnoneornil(L, index)) return def;
    tolua_Error err;
    // Numeric strings also pass here; lua_tonumber converts them.
    if (!tolua_isnumber(L, index, 0, &err)) ArgError(L, index, function, "number");
    return lua_tonumber(L, index);
}

bool BindBool(lua_State* L, int index, const char* function, bool def) {
    if (lua_isnoneornil(L, index)) return def;
    tolua_Error err;
    // Only the boolean type passes, so 0 or a string is an argument error rather than a truthy
    // value.
    if (!tolua_isboolean(L, index, 0, &err)) ArgError(L, index, function, "boolean");
    return lua_toboolean(L, index) != 0;
}

int64_t BindToInt64(double value) {
    // The limits are compared as doubles: -2^63 is exact and 2^63-1 rounds to 2^63, so the cast
    // below only sees values inside the range. For example, 1e19 gives INT64_MAX and -2.7 gives
    // -2.
    if (std::isnan(value)) return 0;
    if (value <= -9223372036854775808.0) return INT64_MIN;
    if (value >= 9223372036854775807.0) return INT64_MAX;
    return static_cast<int64_t>(value);
}

void MarkScriptOwned(lua_State* L, int index) {
    // Relative indices are made absolute because the pushes below would shift them; pseudo-indices
    // at or below LUA_REGISTRYINDEX are left as they are.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    void* object = BoxOf(L, index);
    // Objects without a metatable are not recorded.
    if (!object || !lua_getmetatable(L, index)) return;
    PushOwnedTable(L);
    lua_pushlightuserdata(L, object);
    // The stack is metatable, owned table, key. The metatable at -3 is stored as the value, so
    // IsScriptOwned can later compare it with the class's metatable.
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

bool IsScriptOwned(lua_State* L, int index, const char* className) {
    const void* object = BoxOf(L, index);
    if (!object) return false;
    // The stack is restored with settop because the two paths leave different numbers of values.
    const int top = lua_gettop(L);
    PushOwnedTable(L);
    bool owned = EntryIsClass(L, object, className);
    if (!owned) {
        lua_pushliteral(L, "tolua_gc");
        lua_rawget(L, LUA_REGISTRYINDEX);
        // Falls back to tolua++'s tolua_gc table, where objects registered for collection are
        // recorded.
        owned = lua_istable(L, -1) && EntryIsClass(L, object, className);
    }
    lua_settop(L, top);
    return owned;
}

void ReleaseScriptOwnership(lua_State* L, const void* object) {
    if (!object) return;
    const int top = lua_gettop(L);
    PushOwnedTable(L);
    // Both tables are cleared, so neither the guarded delete nor IsScriptOwned treats the object
    // as the script's afterwards.
    RemoveEntry(L, object);
    lua_pushliteral(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) RemoveEntry(L, object);
    lua_settop(L, top);
}

void GuardOwnership(lua_State* L, const char* className) {
    // A class whose metatable is missing is skipped without error.
    luaL_getmetatable(L, className);
    if (lua_istable(L, -1)) {
        WrapField(L, "new", OwnedNew, nullptr);
        WrapField(L, "delete", OwnedDelete, className);
    }
    lua_pop(L, 1);
}

void ForgetAs(lua_State* L, const void* object, const char* typeName, const char* otherTypeName) {
    if (!object) return;
    ForgetScriptObject(L, object, typeName);
    if (otherTypeName) ForgetScriptObject(L, object, otherTypeName);
}

CYOXWindow* FindLiveWindow(const void* p) {
    // Liveness is decided by scanning the current context's handle table for the address, so a
    // window of another context reads as null.
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context || !p) return nullptr;
    YOXHandle<CYOXWindow>& table = context->GetHandleTable();
    for (uint32_t i = 0; i < table.GetCount(); ++i)
        if (table.GetAt(i) == p) return table.GetAt(i);
    return nullptr;
}

void AddClassFunction(lua_State* L, const char* className, const char* name,
                      int (*fn)(lua_State*)) {
    // A missing class is skipped, so calling this before the class's module is opened adds
    // nothing.
    luaL_getmetatable(L, className);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, name);
        lua_pushcfunction(L, fn);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace yox
