// Cost of a window message that a LuaLogic hands to Lua: the window's delivery, the
// object's hook, the link lookup and the call with (window, name, message, sender),
// against a bare lua_pcall of the same function with the same four values.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/CRenderObject_LuaLogic.h"
#include "script/CYOXScriptHost.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

constexpr char kHandler[] =
    "calls = 0 "
    "function OnBench(window, name, msg, sender) calls = calls + 1 end";

struct Fixture {
    Fixture() : context(CYOXContext::Create()), previous(CYOXContext::SetCurrent(context)) {
        host = context->GetScriptHost();
        host->RunBuffer(kHandler, sizeof(kHandler) - 1);
        CYOXWindow* root = context->CreateWindow();
        context->GetWindowMgr().SetRoot(root);
        window = context->CreateWindow();
        sender = context->CreateWindow();
        auto logic = std::make_unique<CRenderObject_LuaLogic>();
        // A few links before the one that fires, as designs have them.
        for (const char* name : {"OnLClickDown", "OnLClickUp", "OnShow", "OnBench"}) {
            CRenderObject_LuaLogic::Link& link = logic->AddLink();
            link.Msg = name;
            link.LuaFunc = "OnBench";
        }
        window->AddRender(std::move(logic));
        root->AddChild(window);  // "OnLoad" installs the hook
    }
    ~Fixture() {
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
    CYOXScriptHost* host = nullptr;
    CYOXWindow* window = nullptr;
    CYOXWindow* sender = nullptr;
    CYOXMessage message;
};

// A message without a script reference of its own (most engine messages): its userdata
// lives for the call only.
void BM_LuaLogicDispatch(benchmark::State& state) {
    Fixture f;
    const int before = f.Calls();
    for (auto _ : state)
        f.window->ProcMessage("OnBench", f.message, f.sender);
    if (f.Calls() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("calls lost");
}
BENCHMARK(BM_LuaLogicDispatch);

// The context's shared input message, which keeps its script reference.
void BM_LuaLogicDispatchInputMessage(benchmark::State& state) {
    Fixture f;
    CYOXMessage& input = f.context->GetInputMessage();
    const int before = f.Calls();
    for (auto _ : state)
        f.window->ProcMessage("OnBench", input, f.sender);
    if (f.Calls() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("calls lost");
}
BENCHMARK(BM_LuaLogicDispatchInputMessage);

// The baseline: the function called by hand with the four values from references.
void BM_BarePcallFourArguments(benchmark::State& state) {
    Fixture f;
    lua_State* L = f.host->GetState();
    const int windowRef = f.host->RefObject(f.window, "CYOXWindow");
    const int nameRef = f.host->RefString("OnBench");
    const int messageRef = f.host->RefObject(&f.message, "CYOXMessage");
    const int senderRef = f.host->RefObject(f.sender, "CYOXWindow");
    const int before = f.Calls();
    for (auto _ : state) {
        lua_getfield(L, LUA_GLOBALSINDEX, "OnBench");
        lua_rawgeti(L, LUA_REGISTRYINDEX, windowRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, messageRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, senderRef);
        benchmark::DoNotOptimize(lua_pcall(L, 4, 0, 0));
    }
    if (f.Calls() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("calls lost");
}
BENCHMARK(BM_BarePcallFourArguments);

}  // namespace
