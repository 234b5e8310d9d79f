// The script host: its state, DoFile with the size record, RunBuffer, GetLastError.

#include <lua.hpp>

#include <string>

#include "common/CYOXContext.h"
#include "common/YOXDebug.h"
#include "script/CYOXScriptHost.h"
#include "script/host_helpers.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"

using hosttest::HostFixture;

namespace {

class ScriptHost : public HostFixture {};

TEST_F(ScriptHost, StateHasTheHostFunctionsAndLibraries) {
    const char* functions[] = {"GetLastError",
                               "GetLuaError",
                               "YOXDoFile",
                               "YOXMessageBox",
                               "YOXAPI_HookSystemNotify",
                               "YOXAPI_CallSystemAPI",
                               "YOXAPI_FindSystemAPI",
                               "YOXAPI_AsyncCallback",
                               "luaopen_sqlite3",
                               "luaopen_cjson",
                               "__xxff"};
    // Each name must be a global of type "function".
    for (const char* name : functions)
        EXPECT_EQ(Eval(std::string("type(") + name + ")"), "function") << name;
    for (const char* name : {"socket", "mime", "lfs", "CYOXThreadLua", "tolua", "YOXRect"})
        EXPECT_EQ(Eval(std::string("type(") + name + ")"), "table") << name;
    // __xxff calls a method f on an object o with the remaining arguments.
    Run("obj = {n = 5}; function obj.add(self, a, b) return self.n + a + b end");
    // self.n is 5, plus 2 and 3, gives 10.
    EXPECT_EQ(Eval("__xxff(obj, obj.add, 2, 3)"), "10");
}

TEST_F(ScriptHost, OneHostPerContextAndLookups) {
    EXPECT_EQ(CYOXScriptHost::ForContext(context), host.get());
    EXPECT_EQ(CYOXScriptHost::FromState(host->GetState()), host.get());
    EXPECT_EQ(CYOXScriptHost::FromSerial(host->GetSerial()), host.get());
    // A context that already has a host gets no second one.
    EXPECT_EQ(CYOXScriptHost::Create(*context), nullptr);

    CYOXContext* other = CYOXContext::Create();
    EXPECT_EQ(CYOXScriptHost::ForContext(other), nullptr);
    auto second = CYOXScriptHost::Create(*other);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CYOXScriptHost::ForContext(other), second.get());
    EXPECT_NE(second->GetState(), host->GetState());
    const uint64_t serial = second->GetSerial();
    second.reset();
    EXPECT_EQ(CYOXScriptHost::ForContext(other), nullptr);
    // After the host is destroyed, its serial no longer resolves to it.
    EXPECT_EQ(CYOXScriptHost::FromSerial(serial), nullptr);
    CYOXContext::Free(other);

    EXPECT_FALSE(host->HasError());
    EXPECT_FALSE(host->IsStopped());
    EXPECT_EQ(host->GetLastError(), "");
}

TEST_F(ScriptHost, DoFileRunsAgainOnlyWhenTheSizeChanges) {
    const std::string first = "runs = (runs or 0) + 1\n";
    WriteFile("lua/count.lua", first);
    // The short name is found under root/lua, where WriteFile put it. The recorded size is 23
    // bytes.
    EXPECT_TRUE(host->DoFile("count.lua", false));
    EXPECT_EQ(Eval("runs"), "1");
    EXPECT_EQ(host->GetLoadedSize("count.lua"), int64_t(first.size()));

    // Unchanged: not run again.
    EXPECT_TRUE(host->DoFile("count.lua", false));
    EXPECT_EQ(Eval("runs"), "1");
    // Same size, other content: still taken as unchanged.
    WriteFile("lua/count.lua", "runs = (runs or 0) + 2\n");
    // The new text is also 23 bytes, so it is skipped and runs stays 1.
    EXPECT_TRUE(host->DoFile("count.lua", false));
    EXPECT_EQ(Eval("runs"), "1");
    // One byte more: runs again and records the new size.
    WriteFile("lua/count.lua", "runs = (runs or 0) + 10\n");
    EXPECT_TRUE(host->DoFile("count.lua", false));
    // The file is now 24 bytes, so it runs again: 1 + 10 gives 11.
    EXPECT_EQ(Eval("runs"), "11");
    EXPECT_EQ(host->GetLoadedSize("count.lua"), int64_t(first.size() + 1));
    // force, and YOXDoFile from a script, always run it.
    EXPECT_TRUE(host->DoFile("count.lua", true));
    // A forced run gives 21, YOXDoFile gives 31, and the full path, recorded as a separate name,
    // gives 41.
    EXPECT_EQ(Eval("runs"), "21");
    EXPECT_EQ(Eval("YOXDoFile('count.lua')"), "true");
    EXPECT_EQ(Eval("runs"), "31");
    // The record is by name as given: another spelling is another file.
    EXPECT_TRUE(host->DoFile((root / "lua" / "count.lua").string(), false));
    EXPECT_EQ(Eval("runs"), "41");
    EXPECT_EQ(boxes->Count(), 0u);
    EXPECT_FALSE(host->HasError());
}

TEST_F(ScriptHost, DoFileOfAMissingFileFailsQuietly) {
    EXPECT_FALSE(host->DoFile("absent.lua", false));
    EXPECT_FALSE(host->DoFile("absent.lua", true));
    // A missing file gives false without a box, an error or a stop.
    EXPECT_EQ(Eval("YOXDoFile('absent.lua')"), "false");
    EXPECT_EQ(boxes->Count(), 0u);
    EXPECT_FALSE(host->HasError());
    EXPECT_FALSE(host->IsStopped());
}

TEST_F(ScriptHost, BrokenFirstFileStopsTheHost) {
    // A syntax error in the first file the host loads.
    WriteFile("bad.lua", "x = = 1\n");
    EXPECT_FALSE(host->DoFile("bad.lua", false));
    EXPECT_TRUE(host->HasError());
    EXPECT_TRUE(host->IsStopped());
    EXPECT_NE(host->GetLastError().find("bad.lua:1:"), std::string::npos) << host->GetLastError();
    auto shown = boxes->Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "DoFile");
    EXPECT_EQ(shown[0].text, host->GetLastError());
    // The box is shown on the thread that called DoFile.
    EXPECT_EQ(shown[0].thread, std::this_thread::get_id());
    // -1 means no size is recorded for this name.
    EXPECT_EQ(host->GetLoadedSize("bad.lua"), -1);
    // A stopped host calls nothing.
    Run("function f() called = true end");
    // Run uses the state directly, so f is defined, but CallFunction refuses with -1 and f never
    // runs.
    EXPECT_EQ(host->CallFunction("f", nullptr, {}), -1);
    EXPECT_EQ(Eval("called"), "nil");
}

// Unlike the test above, a file has already loaded when the failure comes, and the host keeps
// running.
TEST_F(ScriptHost, BrokenLaterFileKeepsTheHostRunning) {
    WriteFile("good.lua", "good = true\n");
    WriteFile("bad.lua", "good = 'changed'\nerror('broken on purpose')\n");
    ASSERT_TRUE(host->DoFile("good.lua", false));
    EXPECT_FALSE(host->DoFile("bad.lua", false));
    EXPECT_TRUE(host->HasError());
    EXPECT_FALSE(host->IsStopped());
    EXPECT_EQ(host->GetLastError(), "bad.lua:2: broken on purpose");
    // Both script names of the last error.
    EXPECT_EQ(Eval("GetLastError()"), "bad.lua:2: broken on purpose");
    EXPECT_EQ(Eval("GetLuaError()"), "bad.lua:2: broken on purpose");
    // A failed file is not recorded, so the next load runs it again.
    EXPECT_EQ(host->GetLoadedSize("bad.lua"), -1);
    // A failed later file still shows exactly one box.
    ASSERT_EQ(boxes->Count(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].title, "DoFile");
    // The stack is left as it was.
    EXPECT_EQ(lua_gettop(host->GetState()), 0);
}

TEST_F(ScriptHost, DebugTextOfLoadsAndFailures) {
    std::string traced;
    // The sink is put back before the checks below, so a failing expectation cannot leave it
    // installed.
    yox::DebugSink previous =
        yox::SetDebugSink([&](std::string_view text) { traced.append(text); });
    context->GetCfg().SetBool("IsDebuging", nullptr, true);
    ResetDebugTrace();
    WriteFile("ok.lua", "x = 1\n");
    WriteFile("fails.lua", "error('traced failure', 0)\n");
    Run("function raises() error('call failure', 0) end");
    EXPECT_TRUE(host->DoFile("ok.lua", false));
    EXPECT_FALSE(host->DoFile("fails.lua", false));
    // 2 is the result for a call whose function raised.
    EXPECT_EQ(host->CallFunction("raises", nullptr, {}), 2);
    yox::SetDebugSink(std::move(previous));
    ResetDebugTrace();
    EXPECT_NE(traced.find("DoFile:ok.lua\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("traced failure\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("call failure\n"), std::string::npos) << traced;
    // Only loads that succeed are traced with the "DoFile:" prefix; a failed load traces only its
    // message.
    EXPECT_EQ(traced.find("DoFile:fails.lua"), std::string::npos) << traced;
}

TEST_F(ScriptHost, RunBufferReportsWithoutAMessageBox) {
    const std::string good = "buffered = 42";
    EXPECT_TRUE(host->RunBuffer(good.data(), good.size()));
    EXPECT_EQ(Eval("buffered"), "42");
    const std::string bad = "error('no good')";
    EXPECT_FALSE(host->RunBuffer(bad.data(), bad.size()));
    // The buffer runs with an empty chunk name, hence [string ""].
    EXPECT_EQ(host->GetLastError(), "[string \"\"]:1: no good");
    EXPECT_TRUE(host->HasError());
    EXPECT_FALSE(host->IsStopped());
    EXPECT_EQ(boxes->Count(), 0u);
    // The length is honoured: only the first statement runs.
    const std::string two = "part = 1; part = 2";
    // 8 is the length of "part = 1".
    EXPECT_TRUE(host->RunBuffer(two.data(), 8));
    EXPECT_EQ(Eval("part"), "1");
}

TEST_F(ScriptHost, LastErrorKeepsAtMost255Characters) {
    const std::string message(400, 'x');
    const std::string source = "error('" + message + "', 0)";
    EXPECT_FALSE(host->RunBuffer(source.data(), source.size()));
    // With level 0 there is no position prefix, so the 400 x's are cut to exactly 255.
    EXPECT_EQ(host->GetLastError(), std::string(255, 'x'));
}

TEST_F(ScriptHost, MessageBoxFromScripts) {
    Run("YOXMessageBox('hello from a script')");
    auto shown = boxes->Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Debug");
    EXPECT_EQ(shown[0].text, "hello from a script");
    // A wrong argument type is a Lua error in tolua++'s words.
    lua_State* L = host->GetState();
    const std::string bad = "YOXMessageBox({})";
    // The same || check as in ContextArgumentIsChecked; it leaves the message on top for the next
    // line.
    ASSERT_NE(luaL_loadbuffer(L, bad.data(), bad.size(), "=t") || lua_pcall(L, 0, 0, 0), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("error in function 'YOXMessageBox'"),
              std::string::npos)
        << lua_tostring(L, -1);
    // Drops the error message left on the stack.
    lua_settop(L, 0);
}

}  // namespace
