/*
 * Evaluates easing curves for scripts: each entry point looks up the easing table for kind, then
 * calls its easeIn, easeOut or easeInOut with t, b, c and d passed through unchanged.
 */
#include "script/YOXBindTween.h"

#include "script/YOXBindSupport.h"

namespace {

// An unknown kind becomes a Lua error naming the calling function, so a reference is only formed
// from a found easing.
const YOXEasing& Easing(lua_State* L, int kind, const char* function) {
    const YOXEasing* easing = YOXGetEasing(kind);
    if (!easing) yox::BindError(L, "tween.%s: unknown easing kind %d", function, kind);
    return *easing;
}

}  // namespace

float YOXTweenEaseIn(lua_State* L, int kind, float t, float b, float c, float d) {
    return Easing(L, kind, "easeIn").easeIn(t, b, c, d);
}

float YOXTweenEaseOut(lua_State* L, int kind, float t, float b, float c, float d) {
    return Easing(L, kind, "easeOut").easeOut(t, b, c, d);
}

float YOXTweenEaseInOut(lua_State* L, int kind, float t, float b, float c, float d) {
    return Easing(L, kind, "easeInOut").easeInOut(t, b, c, d);
}
