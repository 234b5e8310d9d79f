// The drawing context of scripts: calls go only to the context that is current.
#include <lua.hpp>

#include "script/bind/YOXDCHelpers.h"

CYOXDC& YOXDCCheck(CYOXDC* dc, lua_State* L) {
    if (!dc || dc != YOXCore_GetCurrentDC())
        luaL_error(L, "the drawing context is no longer the current one");
    return *dc;
}
