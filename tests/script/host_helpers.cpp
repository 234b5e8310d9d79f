/*
 * Implements the test helpers for the script host. BoxRecorder swaps in a message-box sink that
 * stores each box's title, text and calling thread under a mutex, and puts the old sink back when
 * it is destroyed. HostFixture::SetUp builds a fresh temporary root, a recorder, a context that is
 * rooted there and made current, and then a script host; TearDown undoes these in reverse order.
 * Run and Eval execute Lua in the host's state, restore the stack top, and turn Lua errors into
 * gtest failures. The free functions register small tolua++ classes through yox::CallProtected, so
 * a registration error fails the test with its message.
 */
#include "script/host_helpers.h"

#include <tolua++.h>
#include <lua.hpp>

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "common/CYOXMessage.h"
#include "script/YOXLuaModules.h"
#include "services/CFileSystem.h"

namespace hosttest {

BoxRecorder::BoxRecorder() {
    // The lambda captures this, so the destructor must put m_previous back before the members it
    // touches are gone. Boxes may come from other threads, which is why each one is stored under
    // the lock with its thread id.
    m_previous = yox::SetMessageBoxSink([this](std::string_view title, std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_boxes.push_back(Box{std::string(title), std::string(text), std::this_thread::get_id()});
    });
}

BoxRecorder::~BoxRecorder() {
    yox::SetMessageBoxSink(std::move(m_previous));
}

// Returns a copy taken under the lock, so a caller can read it while other threads keep adding
// boxes.
std::vector<Box> BoxRecorder::Boxes() const {
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

size_t BoxRecorder::Count() const {
    std::lock_guard lock(m_mutex);
    return m_boxes.size();
}

void HostFixture::SetUp() {
    // Pairing the process id with this counter gives every SetUp its own folder. For example, the
    // second fixture in process 4321 gets yox_host_test_4321_1.
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("yox_host_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Clears anything left under the same name by an earlier run. This overload throws if the
    // removal fails.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // The recorder is made before the context and host, so a box shown while they are created is
    // already captured.
    boxes = std::make_unique<BoxRecorder>();
    context = CYOXContext::Create();
    // Scripts load from this root, so files written by WriteFile are the ones DoFile finds.
    context->GetFileSystem().SetRoot(root.string());
    previous = CYOXContext::SetCurrent(context);
    host = CYOXScriptHost::Create(*context);
    // On failure, ASSERT_NE returns from SetUp. gtest then skips the test body but still calls
    // TearDown, which copes with a null host.
    ASSERT_NE(host, nullptr);
}

void HostFixture::TearDown() {
    // The host was created from *context, so it goes first. The context is freed only after it is
    // no longer current, and the recorder outlives both.
    host.reset();
    CYOXContext::SetCurrent(previous);
    if (context) CYOXContext::Free(context);
    context = nullptr;
    boxes.reset();
    std::error_code ec;
    // The error_code overload keeps a failed folder removal from throwing out of TearDown.
    std::filesystem::remove_all(root, ec);
}

void HostFixture::WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = root / name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode with trunc writes the bytes exactly and replaces old content, which matters
    // because DoFile compares file sizes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void HostFixture::Run(const std::string& source) {
    lua_State* L = host->GetState();
    const int top = lua_gettop(L);
    // With the "=" prefix the chunk is named "test", so errors read "test:1: ...". pcall runs only
    // if loading succeeded, and either failure leaves its message on top.
    if (luaL_loadbuffer(L, source.data(), source.size(), "=test") != 0 ||
        lua_pcall(L, 0, 0, 0) != 0) {
        const char* text = lua_tostring(L, -1);
        ADD_FAILURE() << "Lua error: " << (text ? text : "?") << "\nin: " << source;
    }
    lua_settop(L, top);
}

std::string HostFixture::Eval(const std::string& expression) {
    lua_State* L = host->GetState();
    const int top = lua_gettop(L);
    // The text is pasted into a return statement, so it must be a single expression. tostring
    // makes nil come back as "nil" and 42 as "42".
    const std::string source = "return tostring(" + expression + ")";
    std::string value;
    if (luaL_loadbuffer(L, source.data(), source.size(), "=eval") != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
        const char* text = lua_tostring(L, -1);
        ADD_FAILURE() << "Lua error: " << (text ? text : "?") << "\nin: " << expression;
        value = "<error>";
    } else {
        // The text is copied before settop pops the string that owns it.
        value = lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return value;
}

namespace {

int TestObjectValue(lua_State* L) {
    // With a nullptr default, a non-object argument gives null, and luaL_error then raises instead
    // of dereferencing it.
    auto* self = static_cast<TestObject*>(tolua_tousertype(L, 1, nullptr));
    if (!self) return luaL_error(L, "invalid 'self' in function 'Value'");
    lua_pushnumber(L, self->value);
    return 1;
}

int MessageGetData(lua_State* L) {
    auto* self = static_cast<CYOXMessage*>(tolua_tousertype(L, 1, nullptr));
    if (!self) return luaL_error(L, "invalid 'self' in function 'getData'");
    lua_pushnumber(L, self->getData());
    return 1;
}

// Declares one class, with no base and no collector, holding a single method in the global module.
// The begin and end calls must stay balanced.
int OpenClass(lua_State* L, const char* name, const char* method, lua_CFunction fn) {
    tolua_open(L);
    tolua_usertype(L, name);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, name, name, "", nullptr);
    tolua_beginmodule(L, name);
    tolua_function(L, method, fn);
    tolua_endmodule(L);
    tolua_endmodule(L);
    return 0;
}

int OpenTestObject(lua_State* L) {
    return OpenClass(L, "TestObject", "Value", TestObjectValue);
}

int OpenTestMessage(lua_State* L) {
    return OpenClass(L, "CYOXMessage", "getData", MessageGetData);
}

}  // namespace

void RegisterTestObjectClass(lua_State* L) {
    std::string error;
    ASSERT_TRUE(yox::CallProtected(L, OpenTestObject, &error)) << error;
}

void RegisterTestMessageClass(lua_State* L) {
    // luaL_getmetatable pushes the registry entry for this class name. A non-nil value means the
    // state already has the class, and it is left as it is.
    luaL_getmetatable(L, "CYOXMessage");
    const bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (known) return;
    std::string error;
    ASSERT_TRUE(yox::CallProtected(L, OpenTestMessage, &error)) << error;
}

}  // namespace hosttest
