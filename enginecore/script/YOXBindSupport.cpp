/*
 * Shared helpers of the hand-written bindings. They find the engine context of a call, raise
 * tolua++-style or formatted errors, read string arguments as bytes, and push results. Every push
 * helper returns the stack index of the value it pushed.
 */
#include "script/YOXBindSupport.h"

#include <tolua++.h>
#include <lua.hpp>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"

namespace yox {

CYOXContext* BindContext(lua_State* L) {
    // A state that has a script host uses that host's context; otherwise CYOXContext::GetCurrent()
    // is used, which may be null.
    if (CYOXScriptHost* host = CYOXScriptHost::FromState(L)) return &host->GetContext();
    return CYOXContext::GetCurrent();
}

void ArgError(lua_State* L, int index, const char* function, const char* expected) {
    tolua_Error err;
    // An index of 0 or less names the first missing argument: with two arguments on the stack, it
    // reports 3.
    err.index = index > 0 ? index : lua_gettop(L) + 1;
    err.array = 0;
    err.type = expected;
    const std::string text = std::string("#ferror in function '") + function + "'.";
    tolua_error(L, text.c_str(), &err);  // raises
    __builtin_unreachable();
}

void BindError(lua_State* L, const char* format, ...) {
    // Messages longer than 511 characters are cut. Passing the text through "%s" keeps Lua from
    // reading any % in it a second time.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    luaL_error(L, "%s", text);  // raises
    __builtin_unreachable();
}

std::string_view CheckBytes(lua_State* L, int index, const char* function) {
    // lua_isstring also accepts numbers, and lua_tolstring then converts that number on the stack
    // into a string.
    if (index <= 0 || index > lua_gettop(L) || !lua_isstring(L, index))
        ArgError(L, index, function);
    size_t length = 0;
    const char* data = lua_tolstring(L, index, &length);
    return std::string_view(data, length);
}

std::string_view OptBytes(lua_State* L, int index, const char* function, bool* given) {
    if (given) *given = false;
    if (index <= 0 || index > lua_gettop(L) || lua_isnil(L, index)) return {};
    const std::string_view bytes = CheckBytes(L, index, function);
    if (given) *given = true;
    return bytes;
}

int PushBytes(lua_State* L, std::string_view bytes) {
    lua_pushlstring(L, bytes.data(), bytes.size());
    return lua_gettop(L);
}

int PushNil(lua_State* L) {
    lua_pushnil(L);
    return lua_gettop(L);
}

int PushCollected(lua_State* L, void* object, const char* type) {
    tolua_pushusertype(L, object, type);
    // Registers the userdata with tolua++'s collector, so the object is deleted when the userdata
    // is collected.
    tolua_register_gc(L, lua_gettop(L));
    return lua_gettop(L);
}

}  // namespace yox
