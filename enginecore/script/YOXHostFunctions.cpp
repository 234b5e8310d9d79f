#include "script/YOXHostFunctions.h"

#include <tolua++.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"
#include "script/IYOXAlloc.h"
#include "script/YOXAsyncCallback.h"
#include "script/YOXMessageBox.h"
#include "script/YOXThreadLuaBinding.h"
#include "services/CYOXSystemBridge.h"
#include "services/DebugTrace.h"

namespace yox {
namespace {

// Argument checks in tolua++'s words ("#ferror in function 'name'.").
void CheckString(lua_State* L, int index, const char* function) {
    tolua_Error err;
    if (!tolua_isstring(L, index, 1, &err)) {
        std::string text = std::string("#ferror in function '") + function + "'.";
        tolua_error(L, text.c_str(), &err);
    }
}

void CheckNumber(lua_State* L, int index, const char* function) {
    tolua_Error err;
    if (!tolua_isnumber(L, index, 1, &err)) {
        std::string text = std::string("#ferror in function '") + function + "'.";
        tolua_error(L, text.c_str(), &err);
    }
}

std::string_view OptString(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string_view(text, length) : std::string_view();
}

CYOXScriptHost& HostOf(lua_State* L) {
    CYOXScriptHost* host = CYOXScriptHost::FromState(L);
    if (!host) luaL_error(L, "no script host for this state");
    return *host;
}

int GetLastErrorFn(lua_State* L) {
    const std::string& text = HostOf(L).GetLastError();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int YOXDoFileFn(lua_State* L) {
    CheckString(L, 1, "YOXDoFile");
    const std::string path(OptString(L, 1));
    lua_pushboolean(L, HostOf(L).DoFile(path, true));
    return 1;
}

int YOXMessageBoxFn(lua_State* L) {
    CheckString(L, 1, "YOXMessageBox");
    ShowMessageBox("Debug", OptString(L, 1));
    return 0;
}

// The Lua function a notification hook calls, by name; its cached name reference is
// dropped with the hook.
struct NotifyHookFunction {
    uint64_t host = 0;
    std::string function;
    int ref = -1;

    ~NotifyHookFunction() {
        if (CYOXScriptHost* h = CYOXScriptHost::FromSerial(host)) h->Unref(ref);
    }
    void operator()(std::string_view name, std::string_view data) {
        CYOXScriptHost* h = CYOXScriptHost::FromSerial(host);
        if (!h) return;
        const CYOXCallArg args[] = {CYOXCallArg::String(name), CYOXCallArg::String(data)};
        h->CallFunction(function.c_str(), &ref, args);
    }
};

// YOXAPI_HookSystemNotify(functionName, kind): kind 1 sets the kind-1 hook, any other
// the kind-0 hook; an empty name removes the hook.
int HookSystemNotifyFn(lua_State* L) {
    CheckString(L, 1, "YOXAPI_HookSystemNotify");
    CheckNumber(L, 2, "YOXAPI_HookSystemNotify");
    CYOXScriptHost& host = HostOf(L);
    const std::string_view function = OptString(L, 1);
    const int kind = lua_tonumber(L, 2) == 1 ? 1 : 0;
    CYOXSystemBridge::NotifyHook hook;
    if (!function.empty()) {
        auto target = std::make_shared<NotifyHookFunction>();
        target->host = host.GetSerial();
        target->function.assign(function);
        hook = [target](std::string_view name, std::string_view data) { (*target)(name, data); };
    }
    host.GetContext().GetSystemBridge().SetNotifyHook(kind, std::move(hook));
    return 0;
}

// YOXAPI_CallSystemAPI(name, argument, buffer): the answer as a string when it holds at
// least one byte, else nothing. buffer (an IYOXAlloc, optional) may carry input to the
// function and receives the answer; without one the bridge's shared buffer is used.
int CallSystemAPIFn(lua_State* L) {
    CheckString(L, 1, "YOXAPI_CallSystemAPI");
    CheckString(L, 2, "YOXAPI_CallSystemAPI");
    tolua_Error err;
    if (!tolua_isusertype(L, 3, "IYOXAlloc", 1, &err) && !lua_isnil(L, 3))
        tolua_error(L, "#ferror in function 'YOXAPI_CallSystemAPI'.", &err);
    auto* alloc = static_cast<IYOXAlloc*>(tolua_tousertype(L, 3, nullptr));
    CYOXSystemBridge& bridge = HostOf(L).GetContext().GetSystemBridge();
    const std::string name(OptString(L, 1));
    const std::string argument(OptString(L, 2));
    const std::string* answer =
        bridge.CallSystemAPI(name, argument, alloc ? &alloc->Data() : nullptr);
    if (!answer || answer->empty()) return 0;
    lua_pushlstring(L, answer->data(), answer->size());
    return 1;
}

int FindSystemAPIFn(lua_State* L) {
    CheckString(L, 1, "YOXAPI_FindSystemAPI");
    CYOXSystemBridge& bridge = HostOf(L).GetContext().GetSystemBridge();
    lua_pushboolean(L, bridge.FindSystemAPI(OptString(L, 1)));
    return 1;
}

// YOXAPI_AsyncCallback(context, coroutine, source): context is a context pointer (light
// user data) or nil for the current context; a pointer that names no live context with
// a script host is refused (returns false).
int AsyncCallbackFn(lua_State* L) {
    const int contextType = lua_type(L, 1);
    if (contextType != LUA_TNONE && contextType != LUA_TNIL && contextType != LUA_TLIGHTUSERDATA)
        luaL_typerror(L, 1, "context");
    const int coroutineType = lua_type(L, 2);
    if (coroutineType != LUA_TNONE && coroutineType != LUA_TNIL && coroutineType != LUA_TTHREAD)
        luaL_typerror(L, 2, "coroutine");
    CheckString(L, 3, "YOXAPI_AsyncCallback");
    CYOXScriptHost& caller = HostOf(L);

    CYOXScriptHost* target = nullptr;
    if (contextType == LUA_TLIGHTUSERDATA) {
        target = CYOXScriptHost::ForContext(static_cast<CYOXContext*>(lua_touserdata(L, 1)));
        if (!target) {
            DebugTrace("YOXAPI_AsyncCallback: not a live context");
            lua_pushboolean(L, 0);
            return 1;
        }
    } else {
        target = CYOXScriptHost::ForContext(CYOXContext::GetCurrent());
        if (!target) target = &caller;
    }
    PostAsyncCallback(*target, std::string(OptString(L, 3)), CYOXCoroutineRef::FromStack(L, 2));
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace

int LuaOpenHostFunctions(lua_State* L) {
    tolua_open(L);
    RegisterThreadLuaTypes(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_function(L, "GetLastError", GetLastErrorFn);
    tolua_function(L, "GetLuaError", GetLastErrorFn);
    tolua_function(L, "YOXDoFile", YOXDoFileFn);
    tolua_function(L, "YOXMessageBox", YOXMessageBoxFn);
    tolua_function(L, "YOXAPI_HookSystemNotify", HookSystemNotifyFn);
    tolua_function(L, "YOXAPI_CallSystemAPI", CallSystemAPIFn);
    tolua_function(L, "YOXAPI_FindSystemAPI", FindSystemAPIFn);
    tolua_function(L, "YOXAPI_AsyncCallback", AsyncCallbackFn);
    RegisterThreadLuaClass(L);
    tolua_endmodule(L);
    return 0;
}

}  // namespace yox
