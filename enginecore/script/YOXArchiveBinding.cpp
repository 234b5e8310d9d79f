// Hand-written parts of the archive classes: the value operations of CIArchive and the
// message operations that hand out bytes, pointers and result messages.
//
// Value operations follow tolua++'s rule for reference arguments: each takes the value
// and returns it, so `v = ar:int(v)` stores v in store mode and loads v in load mode. A
// load that fails returns the value given (a missing value reads as 0, false or "").
// Before tolua++.h: the bindings free objects through YOXToluaDelete.
#include "script/bind/YOXToluaSupport.h"

#include <tolua++.h>
#include <lua.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "common/CIArchive.h"
#include "common/CYOXMessage.h"
#include "script/YOXCoreBindSupport.h"
#include "script/YOXCoreBindingParts.h"
#include "script/YOXScriptObject.h"
#include "script/YOXToluaSupport.h"
#include "window/YOXShareObject.h"

namespace {

constexpr int kCStringBuffer = 256;  // "cstring" holds at most 255 characters

CIArchive& Self(lua_State* L, const char* function) {
    return *static_cast<CIArchive*>(yox::BindSelf(L, "CIArchive", function));
}

CYOXMessage& MessageSelf(lua_State* L, const char* function) {
    return *static_cast<CYOXMessage*>(yox::BindSelf(L, "CYOXMessage", function));
}

template <class T>
T ToValue(double d) {
    if constexpr (std::is_same_v<T, float>) {
        if (std::isnan(d) || std::fabs(d) <= FLT_MAX) return static_cast<float>(d);
        return d < 0 ? -HUGE_VALF : HUGE_VALF;
    } else {
        // Integers wrap like the engine's fixed-width fields.
        return static_cast<T>(static_cast<uint64_t>(yox::BindToInt64(d)));
    }
}

// int, long, uint32, sint16, uint16, sint8, uint8, float. Upvalue 1: the script name.
template <class T, bool (CIArchive::*Serial)(T&)>
int ScalarOp(lua_State* L) {
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    CIArchive& ar = Self(L, name);
    T value = ToValue<T>(yox::BindNumber(L, 2, name));
    (ar.*Serial)(value);
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

int BoolOp(lua_State* L) {
    CIArchive& ar = Self(L, "bool");
    bool value = yox::BindBool(L, 2, "bool");
    ar.SerialBool(value);
    lua_pushboolean(L, value);
    return 1;
}

int UIBooleanOp(lua_State* L) {
    CIArchive& ar = Self(L, "uiboolean");
    int32_t value = ToValue<int32_t>(yox::BindNumber(L, 2, "uiboolean"));
    ar.SerialUIBoolean(value);
    lua_pushnumber(L, value);
    return 1;
}

void PushString(lua_State* L, const std::string& s) {
    lua_pushlstring(L, s.data(), s.size());
}

int StringOp(lua_State* L) {
    CIArchive& ar = Self(L, "string");
    std::string value = yox::BindString(L, 2, "string");
    ar.SerialScriptString(value);
    PushString(L, value);
    return 1;
}

// lstring(value, width): width 1 or 2 prefixes the length; any other width transfers
// exactly that many bytes, which in store mode the value must hold.
int LStringOp(lua_State* L) {
    CIArchive& ar = Self(L, "lstring");
    std::string value = yox::BindString(L, 2, "lstring");
    const int64_t width = yox::BindToInt64(yox::BindNumber(L, 3, "lstring", 1));
    if (width != 1 && width != 2) {
        const int64_t limit = ar.IsStoring() ? static_cast<int64_t>(value.size()) : INT32_MAX;
        if (width < 0 || width > limit) yox::BindRangeError(L, "lstring", "width", width, limit);
    }
    ar.SerialLString(value, static_cast<int>(width));
    PushString(L, value);
    return 1;
}

// cstring(value): a zero-terminated string of at most 255 characters (longer values are
// cut when stored, so what is stored can always be loaded again).
int CStringOp(lua_State* L) {
    CIArchive& ar = Self(L, "cstring");
    const std::string value = yox::BindString(L, 2, "cstring");
    char buffer[kCStringBuffer] = {};
    if (ar.IsStoring()) {
        const size_t n = std::min(std::strlen(value.c_str()), size_t{kCStringBuffer - 1});
        std::memcpy(buffer, value.data(), n);
        ar.SerialCString(buffer, kCStringBuffer);
        lua_pushlstring(L, buffer, n);
        return 1;
    }
    if (ar.SerialCString(buffer, kCStringBuffer))
        lua_pushstring(L, buffer);
    else
        PushString(L, value);
    return 1;
}

// Write(bytes, n): the first n bytes (all by default) in store mode; ignored in load mode.
int WriteOp(lua_State* L) {
    CIArchive& ar = Self(L, "Write");
    const std::string bytes = yox::BindString(L, 2, "Write");
    const int64_t n =
        yox::BindToInt64(yox::BindNumber(L, 3, "Write", static_cast<double>(bytes.size())));
    if (n < 0 || n > static_cast<int64_t>(bytes.size()))
        yox::BindRangeError(L, "Write", "length", n, static_cast<int64_t>(bytes.size()));
    lua_pushboolean(L, ar.WriteRaw(bytes.data(), static_cast<int>(n)));
    return 1;
}

// Ptr(value, typeName): a typed pointer. Store writes the object's address; load yields
// the window for "CYOXWindow" when it is still alive, light user data for other types,
// nil when the stored type name differs or the window is gone.
int PtrOp(lua_State* L) {
    CIArchive& ar = Self(L, "Ptr");
    const std::string typeName = yox::BindString(L, 3, "Ptr");
    if (ar.IsStoring()) {
        void* p = yox::ToScriptObject(L, 2);
        ar.SerialPtr(p, typeName.c_str());
        lua_pushvalue(L, 2);
        return 1;
    }
    void* p = nullptr;
    ar.SerialPtr(p, typeName.c_str());
    if (!p) {
        lua_pushnil(L);
    } else if (typeName == "CYOXWindow") {
        yox::PushScriptObject(L, yox::FindLiveWindow(p), "CYOXWindow");
    } else {
        lua_pushlightuserdata(L, p);
    }
    return 1;
}

// getMsgPtr: the message's bytes as a string, and their count.
int GetMsgPtrOp(lua_State* L) {
    CYOXMessage& msg = MessageSelf(L, "getMsgPtr");
    lua_pushlstring(L, reinterpret_cast<const char*>(msg.getMsgPtr()),
                    static_cast<size_t>(msg.getMsgSize()));
    lua_pushnumber(L, msg.getMsgSize());
    return 2;
}

void PushArchive(lua_State* L, CIArchive* ar) {
    if (auto* msg = dynamic_cast<CYOXMessage*>(ar))
        tolua_pushusertype(L, msg, "CYOXMessage");
    else
        tolua_pushusertype(L, ar, "CIArchive");
}

int GetResultOp(lua_State* L) {
    CYOXMessage& msg = MessageSelf(L, "getResult");
    CIArchive* result = msg.getResult();
    if (!result)
        lua_pushnil(L);
    else
        PushArchive(L, result);
    return 1;
}

void ForgetResults(lua_State* L, const CIArchive& ar) {
    for (const CIArchive* r = ar.getResult(); r; r = r->getResult())
        yox::ForgetAs(L, r, "CYOXMessage", "CIArchive");
}

// setResult(result): result becomes the message's (a message the script made; nil drops
// the current one). The previous result is destroyed.
int SetResultOp(lua_State* L) {
    CYOXMessage& msg = MessageSelf(L, "setResult");
    auto* result = static_cast<CYOXMessage*>(yox::BindOptObject(L, 2, "CYOXMessage", "setResult"));
    if (result) {
        if (!yox::IsScriptOwned(L, 2, "CYOXMessage"))
            luaL_error(L,
                       "error in function 'setResult': the result must be a message the "
                       "script made");
        for (const CIArchive* r = result; r; r = r->getResult())
            if (r == &msg)
                luaL_error(L,
                           "error in function 'setResult': a message cannot hold "
                           "itself as a result");
        yox::ReleaseScriptOwnership(L, result);
    }
    ForgetResults(L, msg);
    msg.setResult(std::unique_ptr<CIArchive>(result));
    return 0;
}

template <class T, bool (CIArchive::*Serial)(T&)>
void AddScalar(lua_State* L, const char* name) {
    luaL_getmetatable(L, "CIArchive");
    lua_pushstring(L, name);
    lua_pushstring(L, name);
    lua_pushcclosure(L, ScalarOp<T, Serial>, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

}  // namespace

void YOXToluaDelete(lua_State* L, CYOXMessage* msg) {
    if (!msg) return;
    ForgetResults(L, *msg);
    YOXToluaForget(L, msg);
    delete msg;
}

void YOXToluaDelete(lua_State* L, YOXShareObject* object) {
    if (!object) return;
    if (CIArchive* ar = object->GetArchive()) {
        ForgetResults(L, *ar);
        yox::ForgetAs(L, ar, "CIArchive", "CYOXMessage");
    }
    YOXToluaForget(L, object);
    delete object;
}

namespace yox {

void RegisterArchiveExtras(lua_State* L) {
    AddScalar<int32_t, &CIArchive::SerialInt>(L, "int");
    AddScalar<int32_t, &CIArchive::SerialInt>(L, "long");
    AddScalar<uint32_t, &CIArchive::SerialUInt32>(L, "uint32");
    AddScalar<int16_t, &CIArchive::SerialSInt16>(L, "sint16");
    AddScalar<uint16_t, &CIArchive::SerialUInt16>(L, "uint16");
    AddScalar<int8_t, &CIArchive::SerialSInt8>(L, "sint8");
    AddScalar<uint8_t, &CIArchive::SerialUInt8>(L, "uint8");
    AddScalar<float, &CIArchive::SerialFloat>(L, "float");
    AddClassFunction(L, "CIArchive", "bool", BoolOp);
    AddClassFunction(L, "CIArchive", "uiboolean", UIBooleanOp);
    AddClassFunction(L, "CIArchive", "string", StringOp);
    AddClassFunction(L, "CIArchive", "lstring", LStringOp);
    AddClassFunction(L, "CIArchive", "cstring", CStringOp);
    AddClassFunction(L, "CIArchive", "Write", WriteOp);
    AddClassFunction(L, "CIArchive", "Ptr", PtrOp);
    AddClassFunction(L, "CYOXMessage", "getMsgPtr", GetMsgPtrOp);
    AddClassFunction(L, "CYOXMessage", "getResult", GetResultOp);
    AddClassFunction(L, "CYOXMessage", "setResult", SetResultOp);
    GuardOwnership(L, "CYOXMessage");
}

}  // namespace yox
