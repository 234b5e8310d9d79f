#pragma once
// Script methods of IYOXAlloc that need the Lua state (script/bind/YOXSvcAlloc.pkg).

#include "script/IYOXAlloc.h"

struct lua_State;

// set(bytes, n): the buffer becomes the first n bytes of bytes (all of them when n is
// omitted); n outside 0..#bytes is a Lua error.
void YOXAllocSet(IYOXAlloc* self, lua_State* L, int bytes, int n);
// buf() and grow(n): the content as a string (n has no effect).
int YOXAllocBuf(IYOXAlloc* self, lua_State* L);
int YOXAllocGrow(IYOXAlloc* self, lua_State* L, int n);
// destroy(): frees the object (like delete).
void YOXAllocDestroy(IYOXAlloc* self, lua_State* L);
