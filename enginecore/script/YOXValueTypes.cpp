#include "script/YOXValueTypes.h"

#include <tolua++.h>

#include <cstdint>

#include "common/YOXPoint.h"
#include "script/YOXToluaSupport.h"

// Generated from script/bind/YOXValueTypes.pkg.
int tolua_YOXValueTypes_open(lua_State* tolua_S);

namespace yox {

namespace {

// Truncates toward zero; NaN gives 0 and values beyond int32 saturate.
int32_t ToInt32(double d) {
    if (!(d == d)) return 0;
    if (d <= double(INT32_MIN)) return INT32_MIN;
    if (d >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(d);
}

// `.mul` of YOXPoint: a number as second operand scales the point; anything else
// goes to the generated operator (upvalue 1), which also reports wrong types.
int PointMul(lua_State* L) {
    tolua_Error err;
    if (lua_type(L, 2) == LUA_TNUMBER && tolua_isusertype(L, 1, "const YOXPoint", 0, &err)) {
        const auto* self = static_cast<const YOXPoint*>(tolua_tousertype(L, 1, nullptr));
        if (!self) return luaL_error(L, "invalid 'self' in function '.mul'");
        const int64_t k = ToInt32(lua_tonumber(L, 2));
        // int64 products of int32 values; the conversion back wraps like the engine's ints.
        tolua_pushusertype(L, new YOXPoint(int32_t(self->x * k), int32_t(self->y * k)), "YOXPoint");
        tolua_register_gc(L, lua_gettop(L));
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

}  // namespace

void RegisterValueTypes(lua_State* L) {
    RegisterToluaSupport(L);
    tolua_YOXValueTypes_open(L);
    GuardToluaTable(L);
    luaL_getmetatable(L, "YOXPoint");
    lua_pushliteral(L, ".mul");
    lua_pushliteral(L, ".mul");
    lua_rawget(L, -3);
    lua_pushcclosure(L, PointMul, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

}  // namespace yox
