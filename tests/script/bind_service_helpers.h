#pragma once
// Helpers of the service-binding tests: a context with its script host, the core and
// service bindings open, and ways to run Lua in it.

#include <string>

#include "script/host_helpers.h"
#include "script/lua_helpers.h"

namespace svctest {

class ServiceFixture : public hosttest::HostFixture {
protected:
    void SetUp() override;

    lua_State* L() const { return host->GetState(); }
    // Runs code and keeps its first result (no test failure on a Lua error).
    luatest::LuaRun Try(const std::string& code) { return luatest::RunLua(L(), code); }
    // tostring() of a Lua expression; a Lua error fails the test.
    std::string Value(const std::string& expression) { return luatest::Eval(L(), expression); }
    // A Lua string literal holding bytes exactly.
    static std::string Quote(const std::string& bytes);
};

}  // namespace svctest
