#pragma once
// Script side of CYOXHMAC (script/bind/YOXSvcHMAC.pkg): keys and data are byte strings
// with an explicit length, which must not exceed the string's.

#include "services/CYOXHMAC.h"

struct lua_State;

CYOXHMAC* YOXHMACNew(lua_State* L, int key, int keyLength, int digest);
int YOXHMACNewLocal(lua_State* L, int key, int keyLength, int digest);
// Update(data, length): length -1 (or omitted) takes the whole string.
bool YOXHMACUpdate(CYOXHMAC* self, lua_State* L, int data, int length);
int YOXHMACHexDigest(CYOXHMAC* self, lua_State* L);
