#pragma once
// The script module "tween" (script/bind/YOXSvcTween.pkg): tween.easeIn / easeOut /
// easeInOut(kind, t, b, c, d). A kind outside the easing constants is a Lua error.

#include "services/YOXEasing.h"

struct lua_State;

float YOXTweenEaseIn(lua_State* L, int kind, float t, float b, float c, float d);
float YOXTweenEaseOut(lua_State* L, int kind, float t, float b, float c, float d);
float YOXTweenEaseInOut(lua_State* L, int kind, float t, float b, float c, float d);
