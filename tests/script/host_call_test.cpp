// CallFunction: arguments and results, references, engine objects, and failures.

#include <lua.hpp>

#include <cmath>
#include <limits>
#include <string>

#include "common/CYOXMessage.h"
#include "script/CYOXScriptHost.h"
#include "script/host_helpers.h"

using hosttest::HostFixture;
using hosttest::TestObject;

namespace {

// Fixture for CallFunction tests. It registers TestObject in the host's Lua state and defines
// describe, which turns each argument into 'type=value' text.
class HostCall : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        hosttest::RegisterTestObjectClass(host->GetState());
        // select('#') counts nil arguments too. The parentheses around tolua.type keep only its
        // first result.
        Run("function describe(...) local out = {} "
            "for i = 1, select('#', ...) do local v = select(i, ...) "
            "out[#out + 1] = (tolua.type(v)) .. '=' .. tostring(v) end "
            "return table.concat(out, ' ') end");
    }

    // Passes the arguments as a pointer and count, expects code 0 and a string result, and shows
    // the host's last error if the call fails.
    std::string Describe(std::initializer_list<CYOXCallArg> args) {
        CYOXCallResult result;
        EXPECT_EQ(host->CallFunction("describe", nullptr, {args.begin(), args.size()}, &result), 0)
            << host->GetLastError();
        EXPECT_EQ(result.kind, CYOXCallResult::kString);
        return result.strValue;
    }
};

TEST_F(HostCall, ArgumentsArriveAsLuaValues) {
    struct Case {
        CYOXCallArg arg;
        const char* expected;
    };
    // A null object pointer arrives as nil.
    const Case cases[] = {
        {CYOXCallArg::Int(42), "number=42"},
        {CYOXCallArg::Int(-7), "number=-7"},
        {CYOXCallArg::Float(2.5), "number=2.5"},
        {CYOXCallArg::Bool(true), "boolean=true"},
        {CYOXCallArg::Bool(false), "boolean=false"},
        {CYOXCallArg::String("text"), "string=text"},
        {CYOXCallArg::String(""), "string="},
        {CYOXCallArg::Object(nullptr, "TestObject"), "nil=nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe({c.arg}), c.expected);
    // In order, all at once.
    EXPECT_EQ(Describe({CYOXCallArg::Int(1), CYOXCallArg::String("two"), CYOXCallArg::Bool(true)}),
              "number=1 string=two boolean=true");
    // Strings are byte blocks: an embedded zero is kept.
    Run("function len(s) return #s end");
    CYOXCallResult result;
    // The two-argument string constructor keeps the embedded zero, so Lua's length is 3 rather
    // than 1.
    const std::string bytes("a\0b", 3);
    const CYOXCallArg args[] = {CYOXCallArg::String(bytes)};
    ASSERT_EQ(host->CallFunction("len", nullptr, args, &result), 0);
    EXPECT_EQ(result.nValue, 3);
}

TEST_F(HostCall, ObjectsArriveAsToluaUserdata) {
    TestObject object{17};
    // The global kept holds the userdata so later calls can compare identity.
    Run("function value(o) kept = o; return o:Value() end");
    CYOXCallResult result;
    const CYOXCallArg args[] = {CYOXCallArg::Object(&object, "TestObject")};
    ASSERT_EQ(host->CallFunction("value", nullptr, args, &result), 0) << host->GetLastError();
    EXPECT_EQ(result.nValue, 17);
    EXPECT_EQ(Eval("tolua.type(kept)"), "TestObject");
    // The same object is the same userdata every time.
    Run("function same(o) return o == kept end");
    ASSERT_EQ(host->CallFunction("same", nullptr, args, &result), 0);
    // A true result is converted to 1.
    EXPECT_EQ(result.nValue, 1);
    // A class the state does not know arrives as nil (and the call still happens).
    const CYOXCallArg unknown[] = {CYOXCallArg::Object(&object, "NoSuchClass")};
    EXPECT_EQ(Describe({unknown[0]}), "nil=nil");
}

TEST_F(HostCall, ReferencesArePushedFromTheRegistry) {
    TestObject object{5};
    int slot = -1;
    // ObjectArg fills slot with a registry reference when slot starts at -1, and the argument
    // carries that reference.
    CYOXCallArg arg = host->ObjectArg(&object, "TestObject", slot);
    ASSERT_NE(slot, -1);
    EXPECT_EQ(arg.ref, slot);
    // The slot is kept: a second argument uses the same reference.
    EXPECT_EQ(host->ObjectArg(&object, "TestObject", slot).ref, slot);
    Run("function remember(o) first = o end");
    const CYOXCallArg args[] = {arg};
    ASSERT_EQ(host->CallFunction("remember", nullptr, args), 0);
    CYOXCallResult result;
    Run("function same(o) return o == first end");
    const CYOXCallArg plain[] = {CYOXCallArg::Object(&object, "TestObject")};
    // A plain Object argument for the same pointer must equal the userdata pushed from the
    // reference.
    ASSERT_EQ(host->CallFunction("same", nullptr, plain, &result), 0);
    EXPECT_EQ(result.nValue, 1);

    // RefString stores the text in the registry, a Ref argument pushes it back, and Unref releases
    // it.
    const int text = host->RefString("from the registry");
    EXPECT_EQ(Describe({CYOXCallArg::Ref(text)}), "string=from the registry");
    host->Unref(text);
    // An unknown class gives no reference.
    EXPECT_EQ(host->RefObject(&object, "NoSuchClass"), -1);
    EXPECT_EQ(host->RefObject(nullptr, "TestObject"), -1);
    // All of these calls must leave the Lua stack empty.
    EXPECT_EQ(lua_gettop(host->GetState()), 0);
}

TEST_F(HostCall, MessagesKeepTheirReference) {
    hosttest::RegisterTestMessageClass(host->GetState());
    CYOXMessage message;
    message.setData(99);
    EXPECT_EQ(message.GetScriptRef(), -1);
    Run("function data(m) return m:getData() end");
    CYOXCallResult result;
    // MessageArg gives the message its script reference on first use; it is -1 before. A second
    // MessageArg reuses the same reference.
    const CYOXCallArg args[] = {host->MessageArg(message)};
    const int ref = message.GetScriptRef();
    ASSERT_NE(ref, -1);
    ASSERT_EQ(host->CallFunction("data", nullptr, args, &result), 0) << host->GetLastError();
    EXPECT_EQ(result.nValue, 99);
    EXPECT_EQ(host->MessageArg(message).ref, ref);
    // Cleanup forgets the userdata, releases the reference and resets the message's reference to
    // -1.
    host->ForgetObject(&message, "CYOXMessage", nullptr);
    host->Unref(ref);
    message.SetScriptRef(-1);
}

TEST_F(HostCall, ForgottenObjectsAreLuaErrorsNotDanglingPointers) {
    TestObject* object = new TestObject{3};
    int slot = -1;
    const CYOXCallArg args[] = {host->ObjectArg(object, "TestObject", slot)};
    Run("function keep(o) kept = o end");
    ASSERT_EQ(host->CallFunction("keep", nullptr, args), 0);
    EXPECT_EQ(Eval("kept:Value()"), "3");
    // ForgetObject with the slot resets it to -1 and marks the existing userdata as deleted before
    // the C++ object is freed.
    host->ForgetObject(object, "TestObject", &slot);
    EXPECT_EQ(slot, -1);
    delete object;
    lua_State* L = host->GetState();
    const std::string use = "return kept:Value()";
    // The raw Lua API is used so the error message stays on the stack to inspect. If loading
    // fails, || skips the pcall, and either failure gives a nonzero result.
    ASSERT_NE(luaL_loadbuffer(L, use.data(), use.size(), "=t") || lua_pcall(L, 0, 1, 0), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("deleted object"), std::string::npos)
        << lua_tostring(L, -1);
    lua_settop(L, 0);
    // A new object at any address gets a fresh userdata.
    TestObject other{8};
    Run("function value(o) return o:Value() end");
    CYOXCallResult result;
    const CYOXCallArg again[] = {CYOXCallArg::Object(&other, "TestObject")};
    ASSERT_EQ(host->CallFunction("value", nullptr, again, &result), 0);
    EXPECT_EQ(result.nValue, 8);
}

// A Transient argument is forgotten once the call returns, so the copy kept in Lua reports
// 'deleted object' after onStack has gone out of scope.
TEST_F(HostCall, TransientObjectsAreForgottenAfterTheCall) {
    Run("function keep(o) kept = o; return o:Value() end");
    CYOXCallResult result;
    {
        TestObject onStack{21};
        const CYOXCallArg args[] = {CYOXCallArg::Transient(&onStack, "TestObject")};
        ASSERT_EQ(host->CallFunction("keep", nullptr, args, &result), 0);
        EXPECT_EQ(result.nValue, 21);
    }
    EXPECT_EQ(Eval("tostring(kept)"), "deleted object");
    lua_State* L = host->GetState();
    const std::string use = "return kept:Value()";
    EXPECT_NE(luaL_loadbuffer(L, use.data(), use.size(), "=t") || lua_pcall(L, 0, 1, 0), 0);
    lua_settop(L, 0);
}

// Booleans become 1 or 0, and numbers are truncated toward zero (3.9 -> 3, -3.9 -> -3). 1e12 is
// clamped to INT_MAX, a numeric string stays a string, and tables, functions, nil or no result
// give kNone. With several results, only the first is used.
TEST_F(HostCall, ResultsAreConverted) {
    Run("function give(kind) "
        "if kind == 'true' then return true elseif kind == 'false' then return false "
        "elseif kind == 'pos' then return 3.9 elseif kind == 'neg' then return -3.9 "
        "elseif kind == 'huge' then return 1e12 elseif kind == 'str' then return 'made ' .. 'here' "
        "elseif kind == 'numstr' then return '12' elseif kind == 'table' then return {} "
        "elseif kind == 'func' then return print elseif kind == 'nil' then return nil "
        "elseif kind == 'many' then return 1, 2, 3 end end");
    struct Case {
        const char* kind;
        int resultKind;
        int nValue;
        const char* strValue;
    };
    const Case cases[] = {
        {"true", CYOXCallResult::kInt, 1, ""},
        {"false", CYOXCallResult::kInt, 0, ""},
        {"pos", CYOXCallResult::kInt, 3, ""},
        {"neg", CYOXCallResult::kInt, -3, ""},
        {"huge", CYOXCallResult::kInt, std::numeric_limits<int>::max(), ""},
        {"str", CYOXCallResult::kString, 0, "made here"},
        {"numstr", CYOXCallResult::kString, 0, "12"},
        {"table", CYOXCallResult::kNone, 0, ""},
        {"func", CYOXCallResult::kNone, 0, ""},
        {"nil", CYOXCallResult::kNone, 0, ""},
        {"none", CYOXCallResult::kNone, 0, ""},
        {"many", CYOXCallResult::kInt, 1, ""},
    };
    for (const Case& c : cases) {
        CYOXCallResult result;
        result.kind = 77;  // the call resets it
        const CYOXCallArg args[] = {CYOXCallArg::String(c.kind)};
        ASSERT_EQ(host->CallFunction("give", nullptr, args, &result), 0) << c.kind;
        EXPECT_EQ(result.kind, c.resultKind) << c.kind;
        EXPECT_EQ(result.nValue, c.nValue) << c.kind;
        EXPECT_EQ(result.strValue, c.strValue) << c.kind;
    }
    // The string is a copy: it survives a full collection.
    CYOXCallResult text;
    const CYOXCallArg args[] = {CYOXCallArg::String("str")};
    ASSERT_EQ(host->CallFunction("give", nullptr, args, &text), 0);
    lua_gc(host->GetState(), LUA_GCCOLLECT, 0);
    Run("local t = {} for i = 1, 1000 do t[i] = ('garbage %d'):format(i) end");
    lua_gc(host->GetState(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(text.strValue, "made here");
    // The conversions must leave nothing on the stack.
    EXPECT_EQ(lua_gettop(host->GetState()), 0);
}

TEST_F(HostCall, UserdataResultsGiveTheirObject) {
    TestObject object{1};
    Run("function echo(o) return o end");
    CYOXCallResult result;
    const CYOXCallArg args[] = {CYOXCallArg::Object(&object, "TestObject")};
    ASSERT_EQ(host->CallFunction("echo", nullptr, args, &result), 0);
    EXPECT_EQ(result.kind, CYOXCallResult::kObject);
    // A full userdata result gives back the original pointer together with its class name.
    EXPECT_EQ(result.pValue, &object);
    EXPECT_EQ(result.typeName, "TestObject");
    // Light user data: the pointer itself.
    lua_State* L = host->GetState();
    lua_pushlightuserdata(L, &object);
    lua_setglobal(L, "light");
    Run("function getlight() return light end");
    ASSERT_EQ(host->CallFunction("getlight", nullptr, {}, &result), 0);
    EXPECT_EQ(result.kind, CYOXCallResult::kObject);
    EXPECT_EQ(result.pValue, &object);
}

// The first call stores a reference to the name. Later calls reuse it but still look up the
// global, so redefining handler changes the result from 1 to 2.
TEST_F(HostCall, NameReferenceIsCachedAndTheGlobalLookedUpEachCall) {
    Run("function handler() return 1 end");
    int nameRef = -1;
    CYOXCallResult result;
    ASSERT_EQ(host->CallFunction("handler", &nameRef, {}, &result), 0);
    EXPECT_EQ(result.nValue, 1);
    ASSERT_NE(nameRef, -1);
    const int cached = nameRef;
    Run("function handler() return 2 end");
    ASSERT_EQ(host->CallFunction("handler", &nameRef, {}, &result), 0);
    EXPECT_EQ(result.nValue, 2);
    EXPECT_EQ(nameRef, cached);
}

TEST_F(HostCall, MissingFunctionStopsTheHost) {
    Run("function exists() ran = true end");
    int nameRef = -1;
    // A missing function returns 1, records the error text, stops the host and shows one box
    // titled 'Debug'.
    EXPECT_EQ(host->CallFunction("OnNoSuchHandler", &nameRef, {}), 1);
    EXPECT_EQ(host->GetLastError(), "OnNoSuchHandler Find lua global function no exist");
    EXPECT_TRUE(host->HasError());
    EXPECT_TRUE(host->IsStopped());
    auto shown = boxes->Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Debug");
    EXPECT_EQ(shown[0].text, "OnNoSuchHandler Find lua global function no exist");
    // Every later call: -1, nothing runs, no further box.
    EXPECT_EQ(host->CallFunction("exists", nullptr, {}), -1);
    EXPECT_EQ(host->CallFunction("OnNoSuchHandler", &nameRef, {}), -1);
    // ran is still nil, which shows exists never ran once the host had stopped.
    EXPECT_EQ(Eval("ran"), "nil");
    EXPECT_EQ(boxes->Count(), 1u);
    EXPECT_EQ(lua_gettop(host->GetState()), 0);
}

TEST_F(HostCall, NonFunctionGlobalIsMissing) {
    Run("notAFunction = 12");
    // A global that is not a function is treated as missing: code 1 and the same message.
    EXPECT_EQ(host->CallFunction("notAFunction", nullptr, {}), 1);
    EXPECT_EQ(host->GetLastError(), "notAFunction Find lua global function no exist");
}

TEST_F(HostCall, RuntimeErrorStopsTheHost) {
    Run("function broken(a) error('bad value ' .. a) end");
    const CYOXCallArg args[] = {CYOXCallArg::Int(4)};
    CYOXCallResult result;
    // A runtime error returns 2 and resets the result to kNone, and the Lua error text is kept as
    // the last error.
    EXPECT_EQ(host->CallFunction("broken", nullptr, args, &result), 2);
    EXPECT_EQ(result.kind, CYOXCallResult::kNone);
    EXPECT_EQ(host->GetLastError(), "test:1: bad value 4");
    EXPECT_TRUE(host->IsStopped());
    auto shown = boxes->Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Debug");
    EXPECT_EQ(shown[0].text, "test:1: bad value 4");
    // Once the host is stopped, the same call returns -1.
    EXPECT_EQ(host->CallFunction("broken", nullptr, args), -1);
    EXPECT_EQ(lua_gettop(host->GetState()), 0);
}

TEST_F(HostCall, ErrorValuesThatAreNotText) {
    Run("function tableError() error({code = 1}) end");
    EXPECT_EQ(host->CallFunction("tableError", nullptr, {}), 2);
    // An error value that is not a string is reported by its type.
    EXPECT_EQ(host->GetLastError(), "(error object is a table value)");
}

// A native function called from Lua that calls back into Lua through the host.
int NestedCall(lua_State* L) {
    // Recovers the host from the Lua state so the native function can call back into Lua.
    CYOXScriptHost* host = CYOXScriptHost::FromState(L);
    CYOXCallResult result;
    const int code = host->CallFunction(lua_tostring(L, 1), nullptr, {}, &result);
    // The caller's own arguments must still be there.
    lua_pushnumber(L, code);
    // Subtracting 1 leaves out the code just pushed, so this counts only the caller's own
    // arguments.
    lua_pushnumber(L, lua_gettop(L) - 1);
    // Returns the code, the argument count and the second argument, in that order.
    lua_pushvalue(L, 2);
    return 3;
}

// The nested call returns 0 on success and 2 on failure. Both times the outer function's two
// arguments must still be on its stack.
TEST_F(HostCall, NestedCallsLeaveTheCallersStackAlone) {
    lua_State* L = host->GetState();
    lua_register(L, "nested", NestedCall);
    Run("function inner() return 5 end");
    Run("function innerFails() error('inner') end");
    Run("code, args, second = nested('inner', 'kept')");
    EXPECT_EQ(Eval("code"), "0");
    EXPECT_EQ(Eval("args"), "2");
    EXPECT_EQ(Eval("second"), "kept");
    Run("code, args, second = nested('innerFails', 'still here')");
    EXPECT_EQ(Eval("code"), "2");
    EXPECT_EQ(Eval("args"), "2");
    EXPECT_EQ(Eval("second"), "still here");
}

}  // namespace
