/*
 * Keeps, per Lua state, a registry table that maps each render object's address to a record of its
 * window's context and window handle. Before any use, these records let the code check that a
 * render object held by a script still exists. Pushing an object of a window records that window
 * as its owner. Pushing a script-created object first drops any older record and userdata for the
 * same address, then registers the new object for collection. CheckRender accepts a script-owned
 * object at once; otherwise it resolves the window through its context and handle and requires
 * that the window still lists the object, and if not it clears the record and the userdata and
 * raises. GuardRenderClass makes every method and variable accessor of the class pass through that
 * check.
 */
#include "script/YOXRenderGuard.h"

#include <tolua++.h>
#include <lua.hpp>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "render/IRender.h"
#include "script/YOXCoreBindSupport.h"
#include "script/YOXScriptObject.h"
#include "script/YOXToluaSupport.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"

namespace {

constexpr const char* kClass = "IRender";
// Only the address of this variable is used, as a light-userdata key in the registry that no other
// key can equal.
char g_ownerKey;  // registry key of the table: render object -> owner record

// Where a render object that a script saw lives.
struct OwnerRecord {
    CYOXContext* context;
    uint32_t handle;
};

// The table is created on first use and stored in the registry; the function always leaves exactly
// the table on the stack.
void PushOwnerTable(lua_State* L) {
    lua_pushlightuserdata(L, &g_ownerKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &g_ownerKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool FindRecord(lua_State* L, const IRender* ro, OwnerRecord& out) {
    PushOwnerTable(L);
    lua_pushlightuserdata(L, const_cast<IRender*>(ro));
    lua_rawget(L, -2);
    // Records are stored as full userdata, so any other value counts as no record.
    const bool found = lua_type(L, -1) == LUA_TUSERDATA;
    if (found) out = *static_cast<OwnerRecord*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return found;
}

// The window that lists ro, by its record; null when there is none any more.
CYOXWindow* ListingWindow(lua_State* L, const IRender* ro) {
    OwnerRecord rec{};
    // The context is checked with IsAlive before it is dereferenced, because a record can outlive
    // its context.
    if (!FindRecord(L, ro, rec) || !CYOXContext::IsAlive(rec.context)) return nullptr;
    CYOXWindow* w = rec.context->FromHandle(rec.handle);
    // Resolving the window by handle is not enough: the window must still have ro in its render
    // list, so an object that was removed from a living window also fails.
    return w && w->GetRenderIndex(ro) >= 0 ? w : nullptr;
}

// A method or variable accessor of the class, checking its object first.
// Upvalue 1: the generated function.
int Guarded(lua_State* L) {
    // Raises when the object at argument 1 is gone; afterwards the generated function receives all
    // the original arguments, and every value it returns is passed back.
    yox::CheckRender(L, 1);
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// Wraps every C function of the table at the top except the names given.
void WrapAll(lua_State* L, std::initializer_list<const char*> skip) {
    // Names are collected during the traversal and wrapped after it, so the table is not changed
    // while lua_next walks it.
    std::vector<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1)) {
            const std::string name = lua_tostring(L, -2);
            // Metamethods ("__" prefix) and entries with a "." prefix, such as the .get and .set
            // tables, are left out here.
            bool skipped = name.rfind("__", 0) == 0 || name.rfind(".", 0) == 0;
            for (const char* s : skip)
                skipped = skipped || name == s;
            if (!skipped) names.push_back(name);
        }
        lua_pop(L, 1);
    }
    for (const std::string& name : names) {
        lua_pushstring(L, name.c_str());
        lua_pushstring(L, name.c_str());
        // The stack holds table, name, name; the raw read replaces the second name with the
        // generated function, and rawset then stores the wrapping closure under the same name.
        lua_rawget(L, -3);
        lua_pushcclosure(L, Guarded, 1);
        lua_rawset(L, -3);
    }
}

}  // namespace

namespace yox {

void PushScriptRender(lua_State* L, IRender* ro, CYOXWindow* window) {
    if (!ro) {
        lua_pushnil(L);
        return;
    }
    // The owner is recorded before the push, so the userdata that the script receives already has
    // a record to be checked against.
    if (window) RecordRenderOwner(L, ro, window);
    tolua_pushusertype(L, ro, kClass);
}

void PushOwnedRender(lua_State* L, IRender* ro) {
    if (!ro) {
        lua_pushnil(L);
        return;
    }
    // A new object: whatever the state still holds for this address was another one.
    ForgetRender(L, ro);
    ForgetScriptObject(L, ro, kClass);
    tolua_pushusertype(L, ro, kClass);
    // The userdata is registered for collection, so the script's garbage collector releases the
    // object unless a window takes it.
    tolua_register_gc(L, lua_gettop(L));
}

void RecordRenderOwner(lua_State* L, IRender* ro, CYOXWindow* window) {
    PushOwnerTable(L);
    lua_pushlightuserdata(L, ro);
    // A record is stored under the object's address and replaces any earlier record for that
    // address.
    auto* rec = static_cast<OwnerRecord*>(lua_newuserdata(L, sizeof(OwnerRecord)));
    rec->context = window->GetContext();
    rec->handle = window->GetWindowHandle();
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void ForgetRender(lua_State* L, const IRender* ro) {
    if (!ro) return;
    PushOwnerTable(L);
    lua_pushlightuserdata(L, const_cast<IRender*>(ro));
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

IRender* CheckRender(lua_State* L, int index, CYOXWindow** window) {
    if (window) *window = nullptr;
    tolua_Error err;
    // A value that is not an IRender userdata gives null without raising, which lets callers treat
    // it as an optional argument.
    if (lua_type(L, index) != LUA_TUSERDATA || !tolua_isusertype(L, index, kClass, 0, &err))
        return nullptr;
    auto* ro = static_cast<IRender*>(tolua_tousertype(L, index, nullptr));
    if (!ro) return nullptr;
    if (IsScriptOwned(L, index, kClass)) return ro;
    if (CYOXWindow* w = ListingWindow(L, ro)) {
        if (window) *window = w;
        return ro;
    }
    // The record and the userdata's link to the address are dropped before raising, so later uses
    // of the same userdata fail the same way.
    ForgetRender(L, ro);
    ToluaForgetAt(L, index, ro);
    luaL_error(L, "attempt to use a render object that no longer exists");
    return nullptr;
}

void GuardRenderClass(lua_State* L) {
    luaL_getmetatable(L, kClass);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // Constructors of the class are left unwrapped.
    WrapAll(L, {"CreateRender", "new", "new_local"});
    // Accessors of the class's variables live in the ".get" and ".set" subtables, which are
    // wrapped separately.
    for (const char* accessors : {".get", ".set"}) {
        lua_pushstring(L, accessors);
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) WrapAll(L, {});
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

}  // namespace yox
