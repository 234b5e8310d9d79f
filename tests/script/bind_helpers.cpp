/*
 * Implements the fixture behind the binding tests. SetUp creates a fresh temporary folder, a new
 * engine context rooted there and made current, and a Lua state with the core bindings opened.
 * TearDown undoes these steps in reverse order. Run, Eval and Error wrap the Lua runner with test
 * expectations, the window helpers move windows in and out of script globals, and the file helpers
 * read and write under the root folder.
 */
#include "script/bind_helpers.h"

#include <tolua++.h>
#include <lua.hpp>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "common/CYOXContext.h"
#include "script/YOXCoreBindings.h"
#include "script/YOXLuaModules.h"
#include "script/YOXScriptObject.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"

namespace bindtest {

void BindFixture::SetUp() {
    // The process id plus a counter gives each fixture its own folder, for example
    // yox_bind_test_4242_0 and then _1, so neither concurrent processes nor later tests share
    // files.
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("yox_bind_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Clearing the folder first removes anything left by an earlier run that used the same name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    context = CYOXContext::Create();
    context->GetFileSystem().SetRoot(root.string());
    m_previous = CYOXContext::SetCurrent(context);
    m_L = luatest::NewScriptState();
    std::string error;
    // The bindings are opened under a protected call, so a Lua error becomes a failed assertion
    // carrying its message.
    ASSERT_TRUE(yox::CallProtected(L(), yox::OpenCoreBindings, &error)) << error;
}

void BindFixture::TearDown() {
    // The Lua state is closed first, so its collection runs while the engine context still exists
    // and is current.
    m_L.reset();
    CYOXContext::SetCurrent(m_previous);
    if (context) CYOXContext::Free(context);
    context = nullptr;
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(root, ec);
}

void BindFixture::Run(const std::string& code) {
    const luatest::LuaRun run = luatest::RunLua(L(), code);
    EXPECT_TRUE(run.ok) << "Lua error: " << run.error << "\nin: " << code;
}

std::string BindFixture::Eval(const std::string& expression) {
    return luatest::Eval(L(), expression);
}

std::string BindFixture::Error(const std::string& code) {
    const luatest::LuaRun run = luatest::RunLua(L(), code);
    EXPECT_FALSE(run.ok) << "no error from: " << code;
    return run.error;
}

void BindFixture::SetGlobalWindow(const char* name, CYOXWindow* window) {
    yox::PushScriptObject(L(), window, "CYOXWindow");
    lua_setglobal(L(), name);
}

CYOXWindow* BindFixture::GlobalWindow(const char* name) {
    lua_getglobal(L(), name);
    std::string type;
    void* object = yox::ToScriptObject(L(), -1, &type);
    lua_pop(L(), 1);
    // A global that holds no script object, or one of another type, yields null.
    return type == "CYOXWindow" ? static_cast<CYOXWindow*>(object) : nullptr;
}

void BindFixture::WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = root / name;
    // Parent folders are created first, so a name may include subfolders.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string BindFixture::ReadFile(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bindtest
