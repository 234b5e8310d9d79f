// Hand-written parts of the container classes: the reads that answer nothing for an
// index outside the array or a stale iterator.
#include <tolua++.h>
#include <lua.hpp>

#include "script/YOXCoreBindSupport.h"
#include "script/YOXCoreBindingParts.h"
#include "script/YOXPointList.h"
#include "script/YOXScriptArray.h"

namespace {

// Pushes a heap copy registered for tolua++ collection, so the script's value does not point into
// the container.
void PushPointCopy(lua_State* L, const YOXPoint& p) {
    tolua_pushusertype(L, new YOXPoint(p), "YOXPoint");
    tolua_register_gc(L, lua_gettop(L));
}

int IntArrayGet(lua_State* L) {
    auto* self = static_cast<YOXIntArray*>(yox::BindSelf(L, "IntArray", "get"));
    const int64_t i = yox::BindToInt64(yox::BindNumber(L, 2, "get"));
    // The index is zero-based and is range-checked before the narrowing cast. NaN reads as 0 and
    // huge values saturate, so for example -1 or size() give nil instead of reaching at.
    const int32_t* v = i >= 0 && i < self->size() ? self->at(static_cast<int>(i)) : nullptr;
    if (!v)
        lua_pushnil(L);
    else
        lua_pushnumber(L, *v);
    return 1;
}

int PointArrayGet(lua_State* L) {
    auto* self = static_cast<YOXPointArray*>(yox::BindSelf(L, "YOXPointArray", "get"));
    const int64_t i = yox::BindToInt64(yox::BindNumber(L, 2, "get"));
    const YOXPoint* p = i >= 0 && i < self->size() ? self->at(static_cast<int>(i)) : nullptr;
    if (!p)
        lua_pushnil(L);
    else
        PushPointCopy(L, *p);
    return 1;
}

int PointListData(lua_State* L) {
    auto* self = static_cast<YOXPointList*>(yox::BindSelf(L, "YOXPointList", "data"));
    const int64_t it = yox::BindToInt64(yox::BindNumber(L, 2, "data"));
    // Iterators start at 1 here: 0, negatives and values past INT32_MAX give nil without calling
    // data, and a null from data also reads as nil.
    const YOXPoint* p = it > 0 && it <= INT32_MAX ? self->data(static_cast<int>(it)) : nullptr;
    if (!p)
        lua_pushnil(L);
    else
        PushPointCopy(L, *p);
    return 1;
}

}  // namespace

namespace yox {

void RegisterContainerExtras(lua_State* L) {
    // Must run after the container module is opened, since AddClassFunction skips without error a
    // class whose metatable does not exist yet.
    AddClassFunction(L, "IntArray", "get", IntArrayGet);
    AddClassFunction(L, "YOXPointArray", "get", PointArrayGet);
    AddClassFunction(L, "YOXPointList", "data", PointListData);
}

}  // namespace yox
