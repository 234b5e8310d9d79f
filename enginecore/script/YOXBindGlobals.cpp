#include "script/YOXBindGlobals.h"

#include <sys/wait.h>
#include <tolua++.h>
#include <lua.hpp>

#include <cstdlib>

#include "common/CYOXContext.h"
#include "graphics/YOXSaveGLImage.h"
#include "script/YOXBindSupport.h"
#include "services/CFileSystem.h"
#include "services/CYOXSystemBridge.h"

namespace {

// Whether the user data at index is an object of a class related to typeName: the same
// class, a base or a derived class (tolua++'s inheritance table). Re-pushing an object as
// an unrelated class would let scripts call one class's methods on another's memory.
bool IsRelated(lua_State* L, int index, const char* typeName) {
    const int top = lua_gettop(L);
    if (!lua_getmetatable(L, index)) return false;
    const int own = lua_gettop(L);
    luaL_getmetatable(L, typeName);
    const int target = lua_gettop(L);
    bool related = lua_rawequal(L, own, target);
    // The object's class name (tolua++ maps each class metatable to its name).
    lua_pushvalue(L, own);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* ownName = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    lua_pushliteral(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int super = lua_gettop(L);
    if (!related && ownName && lua_istable(L, super)) {
        // typeName is a base of the object's class ...
        lua_pushvalue(L, own);
        lua_rawget(L, super);
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, typeName);
            related = lua_toboolean(L, -1);
        }
        lua_settop(L, super);
        // ... or derives from it.
        if (!related) {
            lua_pushvalue(L, target);
            lua_rawget(L, super);
            if (lua_istable(L, -1)) {
                lua_getfield(L, -1, ownName);
                related = lua_toboolean(L, -1);
            }
        }
    }
    lua_settop(L, top);
    return related && ownName;
}

int Ignore(lua_State*) {
    return 0;
}

int ReturnZero(lua_State* L) {
    lua_pushnumber(L, 0);
    return 1;
}

}  // namespace

int YOXBind_CallDosCommand(const char* command) {
    if (!command) return -1;
    const int status = std::system(command);
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* YOXBind_GetOS() {
    return "WIN32";
}

const char* YOXBind_getCurrentLanguage() {
    return "cn";
}

void YOXBind_setIMEState(lua_State* L, bool open, const char* text) {
    CYOXContext* context = yox::BindContext(L);
    if (!context) return;
    CYOXSystemBridge::InputMethodHook hook = context->GetSystemBridge().inputMethodHook;
    if (hook) hook(open, text ? text : "");
}

int YOXBind_tousertype(lua_State* L, int object, const char* typeName) {
    luaL_getmetatable(L, typeName);
    const bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!known) yox::BindError(L, "tousertype: '%s' is not a script class", typeName);
    if (object <= 0) return yox::PushNil(L);
    void* pointer = nullptr;
    if (lua_type(L, object) == LUA_TLIGHTUSERDATA) {
        pointer = lua_touserdata(L, object);
    } else if (lua_type(L, object) == LUA_TUSERDATA && lua_objlen(L, object) >= sizeof(void*)) {
        if (!IsRelated(L, object, typeName))
            yox::BindError(L, "tousertype: the object is not related to '%s'", typeName);
        pointer = *static_cast<void**>(lua_touserdata(L, object));
    }
    if (!pointer) return yox::PushNil(L);
    tolua_pushusertype(L, pointer, typeName);
    return lua_gettop(L);
}

bool YOXBind_SaveGLToImage(lua_State* L, const char* file) {
    CYOXContext* context = yox::BindContext(L);
    if (!context || !file || !*file) return false;
    return YOXSaveGLToImage(context->GetFileSystem().GetWritePath() + file);
}

namespace yox {

void RegisterIgnoredGlobals(lua_State* L) {
    for (const char* name : {"AndroidPowerOff", "CallAndroidStaticAPI", "SetScreenBrightness",
                             "YOXAPI_PostWin32Message", "YOXAPI_Win32SetCursor"})
        lua_register(L, name, Ignore);
    lua_register(L, "GetScreenBrightness", ReturnZero);
}

}  // namespace yox
