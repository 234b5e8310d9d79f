/*
 * Script methods of CYOXThreadLua, each a thin lua_CFunction over a worker that belongs to the
 * state's CYOXScriptHost. Every method on an instance first goes through Self, which checks the
 * tolua++ type and then asks the host whether the pointer is one of its workers. A stale or
 * foreign pointer is therefore refused before it is used. new has the host create the worker, and
 * delete empties the userdata before the host frees it.
 */
#include "script/YOXThreadLuaBinding.h"

#include <tolua++.h>
#include <lua.hpp>

#include <string>

#include "script/CYOXScriptHost.h"
#include "script/CYOXThreadLua.h"
#include "script/YOXBindSupport.h"
#include "script/YOXToluaSupport.h"

namespace yox {
namespace {

constexpr const char* kClass = "CYOXThreadLua";

CYOXScriptHost& HostOf(lua_State* L) {
    CYOXScriptHost* host = CYOXScriptHost::FromState(L);
    // luaL_error does not return, so the dereference below is reached only when there is a host.
    if (!host) luaL_error(L, "no script host for this state");
    return *host;
}

// self of a method: a worker of this state's host.
CYOXThreadLua& Self(lua_State* L, const char* function) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, kClass, 0, &err)) ArgError(L, 1, function, kClass);
    auto* self = static_cast<CYOXThreadLua*>(tolua_tousertype(L, 1, nullptr));
    // A pointer can pass the type check without being a worker of this host; IsWorker is what
    // rejects it.
    if (!self || !HostOf(L).IsWorker(self))
        luaL_error(L, "invalid 'self' in function '%s'", function);
    return *self;
}

std::string StringArg(lua_State* L, int index, const char* function) {
    tolua_Error err;
    if (!tolua_isstring(L, index, 1, &err)) ArgError(L, index, function, "string");
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    // The check passes an absent argument (def is 1), and that gives an empty string; the length
    // keeps any embedded zero bytes.
    return text ? std::string(text, length) : std::string();
}

int New(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertable(L, 1, kClass, 0, &err)) ArgError(L, 1, "new", kClass);
    CYOXThreadLua* worker = HostOf(L).CreateWorker();
    if (!worker) {
        lua_pushnil(L);
        // A host that makes no worker gives the script nil instead of an error.
        return 1;
    }
    tolua_pushusertype(L, worker, kClass);
    return 1;
}

int Delete(lua_State* L) {
    CYOXThreadLua& self = Self(L, "delete");
    // The userdata is emptied before the host frees the worker, so any later call on it fails in
    // Self instead of reaching the freed worker.
    ToluaForgetAt(L, 1, &self);
    HostOf(L).DeleteWorker(&self);
    return 0;
}

int Execute(lua_State* L) {
    CYOXThreadLua& self = Self(L, "Execute");
    const std::string source = StringArg(L, 2, "Execute");
    self.Execute(source, CYOXCoroutineRef::FromStack(L, 3));
    return 0;
}

int Update(lua_State* L) {
    CYOXThreadLua& self = Self(L, "Update");
    lua_pushboolean(L, HostOf(L).DeliverCompleted(self));
    return 1;
}

int Stop(lua_State* L) {
    lua_pushboolean(L, Self(L, "Stop").Stop());
    return 1;
}

int DoFile(lua_State* L) {
    CYOXThreadLua& self = Self(L, "DoFile");
    const std::string path = StringArg(L, 2, "DoFile");
    lua_pushboolean(L, self.DoFile(path));
    return 1;
}

int SetResultCallback(lua_State* L) {
    CYOXThreadLua& self = Self(L, "SetResultCallback");
    self.SetResultCallback(StringArg(L, 2, "SetResultCallback"));
    return 0;
}

}  // namespace

void RegisterThreadLuaTypes(lua_State* L) {
    tolua_usertype(L, kClass);
}

void RegisterThreadLuaClass(lua_State* L) {
    // No collector: workers are freed by delete() or with their host.
    tolua_cclass(L, kClass, kClass, "", nullptr);
    tolua_beginmodule(L, kClass);
    tolua_function(L, "new", New);
    tolua_function(L, "delete", Delete);
    tolua_function(L, "Execute", Execute);
    tolua_function(L, "Update", Update);
    tolua_function(L, "Stop", Stop);
    tolua_function(L, "DoFile", DoFile);
    tolua_function(L, "SetResultCallback", SetResultCallback);
    tolua_endmodule(L);
}

}  // namespace yox
