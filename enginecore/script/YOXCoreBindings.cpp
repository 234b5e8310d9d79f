#include "script/YOXCoreBindings.h"

#include <lua.hpp>

#include "script/YOXCoreBindingParts.h"
#include "script/YOXValueTypes.h"

namespace yox {

namespace {

// Whether the state already has the classes of the value-type module (YOXPoint, YOXRect),
// which the script libraries open.
bool HasValueTypes(lua_State* L) {
    luaL_getmetatable(L, "YOXRect");
    const bool has = lua_istable(L, -1);
    lua_pop(L, 1);
    return has;
}

void OpenArchive(lua_State* L) {
    tolua_YOXArchive_open(L);
    RegisterArchiveExtras(L);
}

}  // namespace

int OpenCoreBindings(lua_State* L) {
    // YOXPoint and YOXRect come with the script libraries (and the support for deleting
    // objects with them).
    if (!HasValueTypes(L)) RegisterValueTypes(L);
    // Value types and containers.
    tolua_YOXScriptValues_open(L);
    tolua_YOXContainers_open(L);
    RegisterContainerExtras(L);
    // Messages and archives, with the clipboard objects.
    OpenArchive(L);
    // Windows and render objects.
    tolua_YOXWindow_open(L);
    RegisterWindowExtras(L);
    // Window dictionaries, the window manager.
    tolua_YOXWindowDic_open(L);
    RegisterWindowDicExtras(L);
    tolua_YOXWindowMgr_open(L);
    // The drawing context.
    tolua_YOXDC_open(L);
    // Image sets.
    tolua_YOXImageSet_open(L);
    // Strings.
    tolua_YOXString_open(L);
    // Global functions and constants.
    tolua_YOXCoreGlobals_open(L);
    RegisterGlobalExtras(L);
    return 0;
}

int OpenArchiveBindings(lua_State* L) {
    if (!HasValueTypes(L)) RegisterValueTypes(L);
    OpenArchive(L);
    return 0;
}

}  // namespace yox
