// Cost of a call from the engine into a Lua function with a window and a message as
// arguments: CYOXScriptHost::CallFunction against a bare lua_pcall of the same function
// with the same values pushed from their registry references.
#include <benchmark/benchmark.h>

#include <tolua++.h>
#include <lua.hpp>

#include <memory>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXLuaModules.h"
#include "window/CYOXWindow.h"

namespace {

// The window and message classes as scripts see them (a bare class when the state
// has none yet).
int OpenClasses(lua_State* L) {
    tolua_open(L);
    for (const char* name : {"CYOXWindow", "CYOXMessage"}) {
        luaL_getmetatable(L, name);
        const bool known = lua_istable(L, -1);
        lua_pop(L, 1);
        if (known) continue;
        tolua_usertype(L, name);
        tolua_module(L, nullptr, 0);
        tolua_beginmodule(L, nullptr);
        tolua_cclass(L, name, name, "", nullptr);
        tolua_endmodule(L);
    }
    return 0;
}

constexpr char kHandler[] =
    "calls = 0 "
    "function OnBenchMessage(window, msg) calls = calls + 1 end";

struct Fixture {
    Fixture() : context(CYOXContext::Create()), previous(CYOXContext::SetCurrent(context)) {
        host = CYOXScriptHost::Create(*context);
        host->OpenModule(OpenClasses);
        host->RunBuffer(kHandler, sizeof(kHandler) - 1);
        window = context->CreateWindow();
    }
    ~Fixture() {
        host.reset();
        CYOXContext::SetCurrent(previous);
        CYOXContext::Free(context);
    }
    int Calls() {
        lua_State* L = host->GetState();
        lua_getglobal(L, "calls");
        const int calls = static_cast<int>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return calls;
    }

    CYOXContext* context;
    CYOXContext* previous;
    std::unique_ptr<CYOXScriptHost> host;
    CYOXWindow* window = nullptr;
    CYOXMessage message;
};

// The engine's path: references kept in the window and the message, the function name
// as a cached registry reference, result checks and error capture.
void BM_CallFunction(benchmark::State& state) {
    Fixture f;
    int nameRef = -1;
    for (auto _ : state) {
        int windowRef = f.window->GetLuaObjRef();
        const CYOXCallArg args[] = {f.host->ObjectArg(f.window, "CYOXWindow", windowRef),
                                    f.host->MessageArg(f.message)};
        f.window->SetLuaObjRef(windowRef);
        benchmark::DoNotOptimize(f.host->CallFunction("OnBenchMessage", &nameRef, args));
    }
    if (f.Calls() != static_cast<int>(state.iterations())) state.SkipWithError("calls lost");
}
BENCHMARK(BM_CallFunction);

// The baseline: the same function and values, pushed by hand.
void BM_BarePcall(benchmark::State& state) {
    Fixture f;
    int windowRef = -1;
    f.host->ObjectArg(f.window, "CYOXWindow", windowRef);
    const int messageRef = f.host->MessageArg(f.message).ref;
    lua_State* L = f.host->GetState();
    for (auto _ : state) {
        lua_getfield(L, LUA_GLOBALSINDEX, "OnBenchMessage");
        lua_rawgeti(L, LUA_REGISTRYINDEX, windowRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, messageRef);
        benchmark::DoNotOptimize(lua_pcall(L, 2, 0, 0));
    }
    if (f.Calls() != static_cast<int>(state.iterations())) state.SkipWithError("calls lost");
}
BENCHMARK(BM_BarePcall);

// Objects without a kept reference: each call finds (or creates) the userdata by class.
void BM_CallFunctionPushByType(benchmark::State& state) {
    Fixture f;
    int nameRef = -1;
    for (auto _ : state) {
        const CYOXCallArg args[] = {CYOXCallArg::Object(f.window, "CYOXWindow"),
                                    CYOXCallArg::Object(&f.message, "CYOXMessage")};
        benchmark::DoNotOptimize(f.host->CallFunction("OnBenchMessage", &nameRef, args));
    }
}
BENCHMARK(BM_CallFunctionPushByType);

// The same by hand with tolua++.
void BM_BarePcallPushByType(benchmark::State& state) {
    Fixture f;
    lua_State* L = f.host->GetState();
    for (auto _ : state) {
        lua_getfield(L, LUA_GLOBALSINDEX, "OnBenchMessage");
        tolua_pushusertype(L, f.window, "CYOXWindow");
        tolua_pushusertype(L, &f.message, "CYOXMessage");
        benchmark::DoNotOptimize(lua_pcall(L, 2, 0, 0));
    }
}
BENCHMARK(BM_BarePcallPushByType);

}  // namespace
