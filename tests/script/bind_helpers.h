#pragma once
// Helpers of the core-binding tests: an engine context of its own (current during the
// test, with a fresh resource folder) and a Lua state with the script libraries and the
// core bindings open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/lua_helpers.h"

class CYOXContext;
class CYOXWindow;

namespace bindtest {

class BindFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    lua_State* L() const { return m_L.get(); }
    // Runs Lua code; fails the test when it raises an error.
    void Run(const std::string& code);
    // tostring() of an expression; fails the test on an error.
    std::string Eval(const std::string& expression);
    // The error message of code, which must fail (the test fails when it does not).
    std::string Error(const std::string& code);
    // Pushes a window to the script as the global name.
    void SetGlobalWindow(const char* name, CYOXWindow* window);
    // The window behind a global of the script, or null.
    CYOXWindow* GlobalWindow(const char* name);
    // Writes bytes to root/name.
    void WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name) const;

    CYOXContext* context = nullptr;
    std::filesystem::path root;

private:
    CYOXContext* m_previous = nullptr;
    luatest::LuaPtr m_L;
};

}  // namespace bindtest
