/*
 * Each wrapper leaves the bounds check to the array's own method (set, SetWindow, erase, resize).
 * That method reports a rejected argument by returning false, and the wrapper turns false into
 * BindRangeError, which names the method, the argument, the value given and the largest value
 * allowed.
 */
#pragma once
// Wrappers that the generated container binding calls: index and length errors become
// script errors (see YOXBindSupport.h) instead of touching memory outside an array.

#include "common/YOXPoint.h"
#include "script/YOXCoreBindSupport.h"
#include "script/YOXPointList.h"
#include "script/YOXScriptArray.h"
#include "script/YOXScriptWndArray.h"

template <class A, class T>
inline void YOXArraySet(A* a, lua_State* L, int i, const T& v) {
    // The limit reported is size() - 1, the last valid index at the time of the call, read after
    // set has already refused i.
    if (!a->set(i, v)) yox::BindRangeError(L, "set", "index", i, a->size() - 1);
}
template <class A>
inline void YOXArrayErase(A* a, lua_State* L, int i, bool keepOrder) {
    if (!a->erase(i, keepOrder)) yox::BindRangeError(L, "erase", "index", i, a->size() - 1);
}

inline void YOXIntArraySet(YOXIntArray* a, lua_State* L, int i, int v) {
    // The cast makes T deduce as int32_t, so set receives the array's element type rather than
    // whatever int is.
    YOXArraySet(a, L, i, static_cast<int32_t>(v));
}
inline void YOXIntArrayErase(YOXIntArray* a, lua_State* L, int i, bool keepOrder) {
    YOXArrayErase(a, L, i, keepOrder);
}
inline void YOXIntArrayResize(YOXIntArray* a, lua_State* L, int n, int v) {
    // Unlike set and erase, resize is limited by the fixed YOXIntArray::kMaxSize and not by the
    // current size.
    if (!a->resize(n, v)) yox::BindRangeError(L, "resize", "size", n, YOXIntArray::kMaxSize);
}

inline void YOXWndArraySet(YOXScriptWndArray* a, lua_State* L, int i, CYOXWindow* w) {
    // Window arrays store through SetWindow rather than the generic set, so they skip YOXArraySet
    // but report a failure the same way.
    if (!a->SetWindow(i, w)) yox::BindRangeError(L, "set", "index", i, a->size() - 1);
}
inline void YOXWndArrayErase(YOXScriptWndArray* a, lua_State* L, int i, bool keepOrder) {
    YOXArrayErase(a, L, i, keepOrder);
}

inline void YOXPointArraySet(YOXPointArray* a, lua_State* L, int i, const YOXPoint& p) {
    YOXArraySet(a, L, i, p);
}
inline void YOXPointArrayErase(YOXPointArray* a, lua_State* L, int i, bool keepOrder) {
    YOXArrayErase(a, L, i, keepOrder);
}
