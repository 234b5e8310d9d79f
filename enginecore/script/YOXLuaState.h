#pragma once
// An owned Lua state (closed with lua_close).

#include <memory>

struct lua_State;

struct YOXLuaStateCloser {
    void operator()(lua_State* L) const;
};
using YOXLuaStatePtr = std::unique_ptr<lua_State, YOXLuaStateCloser>;
