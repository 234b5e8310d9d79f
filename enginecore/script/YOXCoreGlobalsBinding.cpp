// Hand-written parts of the core globals: tousertype, the window dictionaries' ownership
// and the HTTP request kinds (constants that scripts pass to the HTTP client).
#include <tolua++.h>
#include <lua.hpp>

#include <string>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "script/YOXBindSupport.h"
#include "script/YOXCoreBindSupport.h"
#include "script/YOXCoreBindingParts.h"
#include "script/YOXScriptObject.h"
#include "services/YOXCoreCfg.h"

namespace {

bool IsClass(lua_State* L, const std::string& name) {
    luaL_getmetatable(L, name.c_str());
    const bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    return known;
}

// tousertype(object, typeName): the object seen as typeName. Only conversions that can be
// checked are made: to the object's own class or a base of it, from an archive to the
// message it is, and from an address (light user data) to the live window, or the
// context's global configuration store, found there. Anything else yields nil, never an
// object of the wrong type.
int ToUserType(lua_State* L) {
    const std::string type = yox::BindString(L, 2, "tousertype");
    if (lua_isnoneornil(L, 1) || type.empty() || !IsClass(L, type)) {
        lua_pushnil(L);
        return 1;
    }
    if (lua_type(L, 1) == LUA_TLIGHTUSERDATA) {
        void* address = lua_touserdata(L, 1);
        CYOXContext* context = yox::BindContext(L);
        if (type == "CYOXWindow")
            yox::PushScriptObject(L, yox::FindLiveWindow(address), "CYOXWindow");
        else if (type == "IYOXCoreCfg" && context &&
                 address == static_cast<IYOXCoreCfg*>(&context->GetCfg()))
            yox::PushScriptObject(L, address, "IYOXCoreCfg");
        else
            lua_pushnil(L);
        return 1;
    }
    std::string from;
    void* object = yox::ToScriptObject(L, 1, &from);
    if (!object || from.empty()) {
        lua_pushnil(L);
        return 1;
    }
    tolua_Error err;
    if (tolua_isusertype(L, 1, type.c_str(), 0, &err)) {
        lua_pushvalue(L, 1);
        return 1;
    }
    if (type == "CYOXMessage" && (from == "CIArchive" || from == "const CIArchive")) {
        if (auto* msg = dynamic_cast<CYOXMessage*>(static_cast<CIArchive*>(object))) {
            tolua_pushusertype(L, msg, "CYOXMessage");
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

}  // namespace

namespace yox {

void RegisterWindowDicExtras(lua_State* L) {
    GuardOwnership(L, "CYOXWindowDic");
}

void RegisterGlobalExtras(lua_State* L) {
    lua_register(L, "tousertype", ToUserType);
    static const char* const kRequestKinds[] = {
        "eRequestGet",          "eRequestPost",     "eRequestPostGetFile", "eRequestUploadFile",
        "eRequestDownloadFile", "eRequestPostFile", "eRequestUnknow",
    };
    int value = 0;
    for (const char* name : kRequestKinds) {
        lua_pushnumber(L, value++);
        lua_setglobal(L, name);
    }
}

}  // namespace yox
