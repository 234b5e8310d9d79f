// The libraries of an engine Lua state: LuaSocket with MIME, LuaFileSystem, lua-cjson,
// the SQLite module function and the tolua++ table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "script/YOXLuaModules.h"
#include "script/lua_helpers.h"

using luatest::Eval;
using luatest::NewScriptState;
using luatest::RunLua;

namespace {

// Each expression goes through type(), so each case lists a Lua type name; the SQLite and cjson
// entries are loader functions, not ready module tables.
TEST(ScriptModules, GlobalsHaveTheirTypes) {
    auto L = NewScriptState();
    struct Case {
        const char* expression;
        const char* type;
    };
    const Case cases[] = {
        {"socket", "table"},
        {"mime", "table"},
        {"lfs", "table"},
        {"luaopen_sqlite3", "function"},
        {"luaopen_cjson", "function"},
        {"tolua", "table"},
        {"tolua.type", "function"},
        {"YOXPoint", "table"},
        {"YOXRect", "table"},
        {"string", "table"},
        {"coroutine", "table"},
        {"debug", "table"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(L.get(), std::string("type(") + c.expression + ")"), c.type) << c.expression;
}

TEST(ScriptModules, SocketWorksWithoutNetwork) {
    auto L = NewScriptState();
    // The global is the full module (Lua half loaded), the same table require returns.
    EXPECT_EQ(Eval(L.get(), "require('socket') == socket"), "true");
    EXPECT_EQ(Eval(L.get(), "type(socket.connect4)"), "function");  // from socket.lua
    EXPECT_EQ(Eval(L.get(), "socket._VERSION:match('^LuaSocket') ~= nil"), "true");
    EXPECT_EQ(Eval(L.get(), "type(socket.gettime())"), "number");
    // socket.gettime() returns seconds since the epoch, so a value above 1.6e9 shows that it reads
    // the current wall-clock time.
    EXPECT_EQ(Eval(L.get(), "socket.gettime() > 1.6e9"), "true");
    // socket.core resolves to the same table as socket, so the C core and the Lua half share one
    // module table.
    EXPECT_EQ(Eval(L.get(), "require('socket.core') == socket"), "true");
    // Socket objects are created without any traffic.
    EXPECT_EQ(Eval(L.get(),
                   "(function() local t = socket.tcp(); local s = tostring(t); "
                   "t:close(); return s:match('^tcp{master}') ~= nil end)()"),
              "true");
}

TEST(ScriptModules, MimeAndLtn12) {
    auto L = NewScriptState();
    EXPECT_EQ(Eval(L.get(), "require('mime') == mime"), "true");
    // Three input bytes fill four base64 characters exactly, while the two bytes of 'ab' below
    // need one '=' pad to reach four.
    EXPECT_EQ(Eval(L.get(), "mime.b64('abc')"), "YWJj");
    EXPECT_EQ(Eval(L.get(), "mime.unb64('YWJj')"), "abc");
    EXPECT_EQ(Eval(L.get(), "(mime.b64('ab'))"), "YWI=");
    EXPECT_EQ(Eval(L.get(), "(mime.qp('a=b'))"), "a=3Db");
    // ltn12 (a Lua file only) through a filter chain.
    EXPECT_EQ(Eval(L.get(),
                   "(function() local ltn12 = require('ltn12'); local t = {}; "
                   "ltn12.pump.all(ltn12.source.string('hello'), "
                   "ltn12.sink.chain(mime.encode('base64'), (ltn12.sink.table(t)))); "
                   "return table.concat(t) end)()"),
              "aGVsbG8=");
    EXPECT_EQ(Eval(L.get(), "type(require('socket.url').escape)"), "function");
}

TEST(ScriptModules, LuaFileSystem) {
    auto L = NewScriptState();
    char cwd[4096];
    // getcwd returns null when the path does not fit the 4096-byte buffer, and the assert stops
    // the test before an unset buffer is compared.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(Eval(L.get(), "lfs.currentdir()"), cwd);
    EXPECT_EQ(Eval(L.get(), "require('lfs') == lfs"), "true");

    // The process id in the folder name keeps test runs that happen at the same time from sharing
    // one directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("yox_lfs_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Exactly seven bytes are written, and the temporary stream closes at the end of the
    // statement, so the size read below is 7.
    std::ofstream(dir / "seven.bin", std::ios::binary) << "1234567";
    const std::string path = (dir / "seven.bin").string();
    EXPECT_EQ(Eval(L.get(), "lfs.attributes('" + path + "', 'size')"), "7");
    EXPECT_EQ(Eval(L.get(), "lfs.attributes('" + path + "').mode"), "file");
    EXPECT_EQ(Eval(L.get(), "(function() local n = 0; for f in lfs.dir('" + dir.string() +
                                "') do n = n + 1 end; return n end)()"),
              "3");  // ".", ".." and the file
    // lfs.mkdir returns true on success, and the C++ side then checks that the folder really
    // exists on disk.
    EXPECT_EQ(Eval(L.get(), "lfs.mkdir('" + (dir / "sub").string() + "')"), "true");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
    std::filesystem::remove_all(dir);
}

TEST(ScriptModules, CjsonRoundTrip) {
    auto L = NewScriptState();
    // cjson is reached only through luaopen_cjson, and storing its result in a global lets the
    // following chunks of this state use it.
    ASSERT_TRUE(RunLua(L.get(), "cjson = luaopen_cjson()").ok);
    EXPECT_EQ(Eval(L.get(), "cjson.encode({1, 2, 'three', true})"), "[1,2,\"three\",true]");
    // The Lua literal holds a real newline and a double quote, which the encoder writes back as \n
    // and \" escapes.
    EXPECT_EQ(Eval(L.get(), "cjson.encode({a = {b = 'x\\n\"y'}})"),
              "{\"a\":{\"b\":\"x\\n\\\"y\"}}");
    EXPECT_EQ(Eval(L.get(), "cjson.decode('{\"x\":[1,2,{\"y\":\"z\"}]}').x[3].y"), "z");
    // JSON null decodes to the cjson.null sentinel rather than nil, so index 2 of the decoded
    // array is still filled.
    EXPECT_EQ(Eval(L.get(), "cjson.decode('[1.5, null, false]')[2] == cjson.null"), "true");
    // encode -> decode keeps nested tables, numbers and strings.
    const auto run = RunLua(L.get(), R"lua(
        local v = {name = "caf\195\169", list = {1, 2.5, -3}, nested = {deep = {ok = true}}}
        local back = cjson.decode(cjson.encode(v))
        return back.name == v.name and back.list[2] == 2.5 and back.list[3] == -3
           and #back.list == 3 and back.nested.deep.ok == true
    )lua");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "true");
    // Bad JSON raises an error that scripts can catch.
    const auto bad = RunLua(L.get(), "return cjson.decode('{\"a\":')");
    EXPECT_FALSE(bad.ok);
    // The check looks only for the word Expected in the decoder's message, not for the full text.
    EXPECT_NE(bad.error.find("Expected"), std::string::npos) << bad.error;
    // Each call builds a module of its own, as lua-cjson does.
    EXPECT_EQ(Eval(L.get(), "luaopen_cjson() ~= cjson and require('cjson') ~= nil"), "true");
}

TEST(ScriptModules, SqliteModuleIsSharedPerState) {
    auto L = NewScriptState();
    // Repeated calls and require('lsqlite3') all return one table per state, and a second state
    // still gets a working module of its own.
    EXPECT_EQ(Eval(L.get(), "luaopen_sqlite3() == luaopen_sqlite3()"), "true");
    EXPECT_EQ(Eval(L.get(), "require('lsqlite3') == luaopen_sqlite3()"), "true");
    auto other = NewScriptState();
    EXPECT_EQ(Eval(other.get(), "type(luaopen_sqlite3().open_memory)"), "function");
}

// A LUA_PATH from the environment replaces Lua's default path; the system module
// folder is still appended so socket.lua and mime.lua are found.
TEST(ScriptModules, ModuleFolderIsAddedToACustomPath) {
    // LUA_PATH is read while the libraries open, so it is set only around NewScriptState.
    // Afterwards it is restored, or removed if it was unset, so later tests see the original
    // environment.
    const char* saved = getenv("LUA_PATH");
    const std::string savedValue = saved ? saved : "";
    setenv("LUA_PATH", "/nonexistent/?.lua", 1);
    auto L = NewScriptState();
    if (saved)
        setenv("LUA_PATH", savedValue.c_str(), 1);
    else
        unsetenv("LUA_PATH");

    // The custom entry stays first, and the module folder adds two patterns after it: ?.lua and
    // ?/init.lua.
    const std::string dir = yox::LuaModuleDir();
    EXPECT_EQ(Eval(L.get(), "package.path"),
              "/nonexistent/?.lua;" + dir + "/?.lua;" + dir + "/?/init.lua");
    EXPECT_EQ(Eval(L.get(), "type(socket.connect4)"), "function");
    EXPECT_EQ(Eval(L.get(), "mime.b64('abc')"), "YWJj");
}

TEST(ScriptModules, ModuleFolderIsNotAddedTwice) {
    auto L = NewScriptState();
    const std::string entry = std::string(yox::LuaModuleDir()) + "/?.lua";
    const std::string path = Eval(L.get(), "package.path");
    const auto first = path.find(entry);
    ASSERT_NE(first, std::string::npos) << path;
    EXPECT_EQ(path.find(entry, first + 1), std::string::npos) << path;
    // Running the external-module loader a second time in the same state must leave package.path
    // unchanged.
    ASSERT_TRUE(yox::CallProtected(L.get(), yox::LuaOpenExternalModules));
    EXPECT_EQ(Eval(L.get(), "package.path"), path);
}

// luaL_error raises the formatted message and never returns normally, which gives CallProtected a
// failure to report.
int RaiseError(lua_State* L) {
    return luaL_error(L, "registration failed: %d", 42);
}

TEST(ScriptModules, CallProtectedReportsErrors) {
    // A bare luaL_newstate has no libraries at all, so only what CallProtected loads is present
    // afterwards.
    luatest::LuaPtr L(luaL_newstate());
    std::string error;
    EXPECT_FALSE(yox::CallProtected(L.get(), RaiseError, &error));
    EXPECT_EQ(error, "registration failed: 42");
    // A failed call leaves nothing on the stack of the bare state.
    EXPECT_EQ(lua_gettop(L.get()), 0);
    EXPECT_TRUE(yox::CallProtected(L.get(), yox::LuaOpenStandardLibraries, &error));
    EXPECT_EQ(Eval(L.get(), "type(socket)"), "nil");  // only what was asked for
    EXPECT_EQ(Eval(L.get(), "type(string.format)"), "function");
}

}  // namespace
