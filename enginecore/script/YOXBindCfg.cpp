/*
 * Gives scripts configuration stores of their own, plus extra access to every store. Stores a
 * script creates are recorded in a process-wide set guarded by a mutex, and YOXToluaDelete frees
 * only members of that set. RegisterCfgExtras must run after the generated class exists. It adds
 * one getter/setter pair per kVariables entry and wraps the generated ref accessors in
 * NilRefToNone.
 */
#include "script/YOXBindCfg.h"

// First: its Mtolua_delete replaces the one of tolua++.h.
#include "script/bind/YOXToluaSupport.h"

#include <tolua++.h>
#include <lua.hpp>

#include <mutex>
#include <set>
#include <utility>

#include "common/CYOXContext.h"
#include "script/YOXBindSupport.h"
#include "services/CFileSystem.h"
#include "services/YOXCoreCfg.h"

namespace {

// Holds the live stores that scripts created; the mutex guards every read and change of stores.
struct OwnedStores {
    std::mutex mutex;
    std::set<const IYOXCoreCfg*> stores;
};

OwnedStores& Owned() {
    // This function-local static is built on first use, so it exists before any store is made.
    static OwnedStores owned;
    return owned;
}

IYOXCoreCfg* NewStore() {
    CYOXContext* context = CYOXContext::GetCurrent();
    // Without a current context, the store gets no file system.
    auto* cfg = new YOXCoreCfg(context ? &context->GetFileSystem() : nullptr);
    std::lock_guard lock(Owned().mutex);
    Owned().stores.insert(cfg);
    return cfg;
}

// ---- Property variables: the getter of the key's type with default 0 / false.
enum class VarType { Int, Uint, Float, Bool };

struct Variable {
    const char* name;
    VarType type;
};

// GetVariable<I> and SetVariable<I> index this table by position. The static_assert ties its
// length to the count of 19 that the header states.
constexpr Variable kVariables[] = {
    {"fScreenScale", VarType::Float},
    {"IsEditTool", VarType::Bool},
    {"IsDebuging", VarType::Bool},
    {"IsEditing", VarType::Bool},
    {"IsClickDown", VarType::Bool},
    {"nClickDownX", VarType::Int},
    {"nClickDownY", VarType::Int},
    {"nUserSaveX", VarType::Int},
    {"nUserSaveY", VarType::Int},
    {"nScreenWidth", VarType::Int},
    {"nScreenHeight", VarType::Int},
    {"IsAutoScale", VarType::Bool},
    {"nAutoOffsetX", VarType::Int},
    {"nAutoOffsetY", VarType::Int},
    {"fAutoScaleX", VarType::Float},
    {"fAutoScaleY", VarType::Float},
    {"nLongClickTime", VarType::Uint},
    {"nMoveSum", VarType::Int},
    {"nDPI", VarType::Int},
};
static_assert(std::size(kVariables) == 19);

// Argument 1 must be IYOXCoreCfg userdata, or tolua's variable-access error is raised. A null
// pointer inside it raises a BindError that names the variable.
IYOXCoreCfg* Self(lua_State* L, const char* name) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "IYOXCoreCfg", 0, &err))
        tolua_error(L, "#vinvalid type in variable access.", &err);
    auto* self = static_cast<IYOXCoreCfg*>(tolua_tousertype(L, 1, nullptr));
    if (!self) yox::BindError(L, "invalid 'self' in accessing variable '%s'", name);
    return self;
}

template <size_t I>
int GetVariable(lua_State* L) {
    // v is a compile-time constant, so each instantiation always takes the same branch of the
    // switch.
    constexpr Variable v = kVariables[I];
    IYOXCoreCfg* self = Self(L, v.name);
    switch (v.type) {
        case VarType::Int:
            lua_pushnumber(L, self->GetInt(v.name));
            break;
        case VarType::Uint:
            lua_pushnumber(L, self->GetUint(v.name));
            break;
        case VarType::Float:
            lua_pushnumber(L, self->GetFloat(v.name));
            break;
        case VarType::Bool:
            lua_pushboolean(L, self->GetBool(v.name));
            break;
    }
    return 1;
}

template <size_t I>
int SetVariable(lua_State* L) {
    constexpr Variable v = kVariables[I];
    IYOXCoreCfg* self = Self(L, v.name);
    tolua_Error err;
    // Boolean variables accept only a boolean, and the others accept only a number. lua_tonumber
    // of a boolean gives 0, but only the numeric cases use n.
    const bool ok =
        v.type == VarType::Bool ? tolua_isboolean(L, 2, 0, &err) : tolua_isnumber(L, 2, 0, &err);
    if (!ok) tolua_error(L, "#vinvalid type in variable assignment.", &err);
    const lua_Number n = lua_tonumber(L, 2);
    switch (v.type) {
        case VarType::Int:
            // The cast truncates toward zero: 2.9 stores 2.
            self->SetInt(v.name, nullptr, static_cast<int>(n));
            break;
        case VarType::Uint:
            // Going through int64_t makes negatives wrap: -1 stores 4294967295.
            self->SetUint(v.name, nullptr, static_cast<unsigned>(static_cast<int64_t>(n)));
            break;
        case VarType::Float:
            self->SetFloat(v.name, nullptr, static_cast<float>(n));
            break;
        case VarType::Bool:
            self->SetBool(v.name, nullptr, lua_toboolean(L, 2) != 0);
            break;
    }
    return 0;
}

template <size_t... I>
void RegisterVariables(lua_State* L, std::index_sequence<I...>) {
    (tolua_variable(L, kVariables[I].name, GetVariable<I>, SetVariable<I>), ...);
}

// Calls the generated accessor (upvalue 1) with a nil `ref` (argument 3) read as -1.
int NilRefToNone(lua_State* L) {
    // Example: cfg:GetInt("k", nil) arrives as (cfg, "k", nil) and is passed on as (cfg, "k", -1).
    if (lua_gettop(L) >= 3 && lua_isnil(L, 3)) {
        lua_pushnumber(L, -1);
        lua_replace(L, 3);
    }
    // The wrapped function is moved below the arguments and called with all of them, and every
    // result it returns is passed back unchanged.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// These generated accessors take ref as their third argument, and RegisterCfgExtras wraps each one
// once.
constexpr const char* kRefAccessors[] = {
    "GetObj",  "SetObj",  "GetFloat", "SetFloat", "GetInt",     "SetInt",
    "GetUint", "SetUint", "GetBool",  "SetBool",  "GetCString", "SetCString",
};

}  // namespace

IYOXCoreCfg* YOXCfgNew() {
    return NewStore();
}

int YOXCfgNewLocal(lua_State* L) {
    return yox::PushCollected(L, NewStore(), "IYOXCoreCfg");
}

bool YOXCfgIsScriptOwned(const IYOXCoreCfg* cfg) {
    std::lock_guard lock(Owned().mutex);
    return Owned().stores.count(cfg) != 0;
}

// A store that is not in the set raises a Lua error and is not deleted. A store that is in the set
// is removed from it, then forgotten by tolua++, then deleted.
void YOXToluaDelete(lua_State* L, IYOXCoreCfg* cfg) {
    if (!cfg) return;
    {
        std::lock_guard lock(Owned().mutex);
        if (Owned().stores.erase(cfg) == 0) {
            yox::BindError(L, "IYOXCoreCfg: the engine's stores cannot be deleted by scripts");
        }
    }
    YOXToluaForget(L, cfg);
    delete cfg;
}

namespace yox {

void RegisterCfgExtras(lua_State* L) {
    // Opens the global module, then the IYOXCoreCfg class inside it. The two endmodule calls close
    // them in reverse order.
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_beginmodule(L, "IYOXCoreCfg");
    RegisterVariables(L, std::make_index_sequence<std::size(kVariables)>());
    tolua_endmodule(L);
    tolua_endmodule(L);

    luaL_getmetatable(L, "IYOXCoreCfg");
    for (const char* name : kRefAccessors) {
        lua_pushstring(L, name);
        lua_pushstring(L, name);
        // The stack now holds metatable, name and name again. rawget reads from the metatable at
        // -3 without metamethods and leaves the current value in place of the second name.
        lua_rawget(L, -3);
        // Skips names already wrapped (the bindings opened twice).
        if (!lua_isfunction(L, -1) || lua_tocfunction(L, -1) == NilRefToNone) {
            lua_pop(L, 2);
            continue;
        }
        // The closure keeps the original function as its upvalue. rawset stores the closure under
        // the name still on the stack, leaving only the metatable.
        lua_pushcclosure(L, NilRefToNone, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace yox
