#include "script/YOXServiceBindings.h"

#include <lua.hpp>

#include "script/YOXBindCfg.h"
#include "script/YOXBindCurl.h"
#include "script/YOXBindGlobals.h"
#include "script/YOXBindTextures.h"

// Generated from script/bind/YOXSvc*.pkg.
int tolua_YOXSvcGlobals_open(lua_State* tolua_S);
int tolua_YOXSvcFiles_open(lua_State* tolua_S);
int tolua_YOXSvcCrypto_open(lua_State* tolua_S);
int tolua_YOXSvcZip_open(lua_State* tolua_S);
int tolua_YOXSvcLog_open(lua_State* tolua_S);
int tolua_YOXSvcHMAC_open(lua_State* tolua_S);
int tolua_YOXSvcSync_open(lua_State* tolua_S);
int tolua_YOXSvcTextures_open(lua_State* tolua_S);
int tolua_YOXSvcCfg_open(lua_State* tolua_S);
int tolua_YOXSvcAlloc_open(lua_State* tolua_S);
int tolua_YOXSvcTween_open(lua_State* tolua_S);
int tolua_YOXSvcTimer_open(lua_State* tolua_S);
int tolua_YOXSvcTables_open(lua_State* tolua_S);
int tolua_YOXSvcCurl_open(lua_State* tolua_S);
int tolua_YOXSvcAudio_open(lua_State* tolua_S);

namespace yox {

int OpenServiceBindings(lua_State* L) {
    const int top = lua_gettop(L);
    // Configuration and global functions.
    tolua_YOXSvcGlobals_open(L);
    RegisterIgnoredGlobals(L);
    tolua_YOXSvcFiles_open(L);
    tolua_YOXSvcCrypto_open(L);
    tolua_YOXSvcZip_open(L);
    // Log, HMAC, lock and event.
    tolua_YOXSvcLog_open(L);
    tolua_YOXSvcHMAC_open(L);
    tolua_YOXSvcSync_open(L);
    // Textures.
    tolua_YOXSvcTextures_open(L);
    RegisterTextureExtras(L);
    // Configuration store class, allocation buffer.
    tolua_YOXSvcCfg_open(L);
    RegisterCfgExtras(L);
    tolua_YOXSvcAlloc_open(L);
    // The easing module.
    tolua_YOXSvcTween_open(L);
    // Timers.
    tolua_YOXSvcTimer_open(L);
    // Configuration tables, path finding and path lines.
    tolua_YOXSvcTables_open(L);
    // HTTP client and downloads.
    tolua_YOXSvcCurl_open(L);
    RegisterCurlExtras(L);
    // Audio.
    tolua_YOXSvcAudio_open(L);
    lua_settop(L, top);
    return 0;
}

}  // namespace yox
