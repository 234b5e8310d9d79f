/*
 * Gives the Lua-logic fixture a Lua host with four inspection functions and a recorded message-box
 * sink. SetUp swaps in a sink that appends each box to boxes, then runs OpenTestApi inside a
 * protected call; TearDown puts the previous sink back. OpenTestApi first makes sure "CYOXWindow"
 * and "CYOXMessage" exist as tolua types, then registers the functions as globals. Run and Eval
 * execute Lua in the engine's own state, so globals set by the scripts under test are visible to
 * them.
 */
#include "render/lualogic_helpers.h"

#include <tolua++.h>
#include <lua.hpp>

#include "common/CYOXMessage.h"
#include "render/CRenderObject_LuaLogic.h"
#include "script/YOXLuaModules.h"
#include "script/YOXScriptObject.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

// Converts a Lua argument to the engine object it proxies; every caller treats a null result as
// nil or a forgotten object.
template <class T>
T* Arg(lua_State* L, int index) {
    return static_cast<T*>(yox::ToScriptObject(L, index));
}

int TestName(lua_State* L) {
    CYOXWindow* w = Arg<CYOXWindow>(L, 1);
    if (w)
        lua_pushstring(L, w->GetName().c_str());
    else
        lua_pushnil(L);
    return 1;
}

int TestMsgInt(lua_State* L) {
    CYOXMessage* m = Arg<CYOXMessage>(L, 1);
    // nil is pushed first and stays the single result unless the read succeeds, in which case the
    // number above it is what the return of 1 hands back.
    lua_pushnil(L);
    if (!m) return 1;
    CYOXMessage copy(*m);
    // The read happens in a copy set to SM_READ, so the script's message itself is not switched to
    // read mode.
    copy.setMode(SM_READ);
    int32_t v = 0;
    if (copy.SerialInt(v)) lua_pushnumber(L, v);
    return 1;
}

int TestDelete(lua_State* L) {
    if (CYOXWindow* w = Arg<CYOXWindow>(L, 1)) w->Delete();
    return 0;
}

int TestDelRender(lua_State* L) {
    CYOXWindow* w = Arg<CYOXWindow>(L, 1);
    // The Lua number is truncated to an int index, 0 being the first render object, and the object
    // found at that index is removed.
    if (w) w->DelRender(w->GetRenderByIndex(static_cast<int>(lua_tonumber(L, 2))));
    return 0;
}

int OpenTestApi(lua_State* L) {
    tolua_open(L);
    // A class that the engine bindings already registered has a metatable and is left as it is.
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
    lua_register(L, "TestName", TestName);
    lua_register(L, "TestMsgInt", TestMsgInt);
    lua_register(L, "TestDelete", TestDelete);
    lua_register(L, "TestDelRender", TestDelRender);
    return 0;
}

}  // namespace

void LuaLogicTest::SetUp() {
    ContextTest::SetUp();
    // The previous sink is kept so that TearDown can restore it once the test has finished.
    m_previousSink = yox::SetMessageBoxSink([this](std::string_view title, std::string_view text) {
        boxes.push_back({std::string(title), std::string(text)});
    });
    host = ctx->GetScriptHost();
    ASSERT_NE(host, nullptr);
    std::string error;
    ASSERT_TRUE(yox::CallProtected(host->GetState(), OpenTestApi, &error)) << error;
}

void LuaLogicTest::TearDown() {
    yox::SetMessageBoxSink(std::move(m_previousSink));
    ContextTest::TearDown();
}

void LuaLogicTest::Run(const std::string& source) {
    ASSERT_TRUE(host->RunBuffer(source.data(), source.size())) << host->GetLastError();
}

std::string LuaLogicTest::Eval(const std::string& expression) {
    lua_State* L = host->GetState();
    const int top = lua_gettop(L);
    const std::string chunk = "return tostring(" + expression + ")";
    std::string value = "<error>";
    // On a load or run error the value stays "<error>".
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "eval") == 0 && lua_pcall(L, 0, 1, 0) == 0)
        value = lua_tostring(L, -1);
    // The stack top is restored whether or not the chunk ran, so repeated Evals do not grow the
    // stack.
    lua_settop(L, top);
    return value;
}

void LuaLogicTest::WriteRootFile(const std::string& name, const std::string& bytes) {
    WriteFile(dir + name, bytes);
}

CYOXWindow* LuaLogicTest::WindowWithLogic(const char* name, CRenderObject_LuaLogic** logic) {
    CYOXWindow* root = ctx->GetWindowMgr().GetRoot();
    if (!root) {
        root = NewWindow("root");
        ctx->GetWindowMgr().SetRoot(root);
    }
    CYOXWindow* w = NewWindow(name);
    auto ro = std::make_unique<CRenderObject_LuaLogic>();
    *logic = ro.get();
    w->AddRender(std::move(ro));
    return w;
}
