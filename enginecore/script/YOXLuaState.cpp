/*
 * Deleter for an owned Lua state: a null pointer is ignored, anything else is closed with
 * lua_close.
 */
#include "script/YOXLuaState.h"

#include <lua.hpp>

void YOXLuaStateCloser::operator()(lua_State* L) const {
    if (L) lua_close(L);
}
