// Messages and archives as scripts see them: the value operations in both modes with
// their exact bytes, the message operations, result messages and who may free them, and
// the clipboard objects.

#include <gtest/gtest.h>
#include <tolua++.h>

#include <cstring>
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "script/YOXCoreBindings.h"
#include "script/YOXLuaModules.h"
#include "script/YOXScriptObject.h"
#include "script/bind_helpers.h"
#include "window/CYOXWindow.h"
#include "window/YOXShareObject.h"

namespace {

using bindtest::BindFixture;

// Little-endian byte strings for the expected wire forms.
std::string I32(int32_t v) {
    // The raw bytes of v are copied, so the result is in host byte order, which is little-endian
    // on the platforms these tests expect.
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}
std::string I64(int64_t v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
std::string U16(uint16_t v) {
    // The low byte comes first, whatever the host order.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string F32(float v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

class BindArchive : public BindFixture {
protected:
    // The bytes of the script's message m.
    std::string Bytes() {
        // Reads the global m as a CYOXMessage; if it is not one, "<no message>" is returned, so
        // the comparison fails visibly.
        lua_getglobal(L(), "m");
        auto* msg = static_cast<CYOXMessage*>(tolua_tousertype(L(), -1, nullptr));
        lua_pop(L(), 1);
        if (!msg) return "<no message>";
        return std::string(reinterpret_cast<const char*>(msg->GetBuffer()),
                           static_cast<size_t>(msg->GetSize()));
    }
};

TEST_F(BindArchive, StoreWritesTheWireFormsByteForByte) {
    struct Case {
        const char* code;
        std::string bytes;
    };
    const Case cases[] = {
        {"m:int(1); m:bool(true); m:float(1.5)",
         std::string("\x01\0\0\0\x01\0\0\0\0\0\xC0\x3F", 12)},
        {"m:string('ab')", I32(2) + I32(2) + "ab"},
        {"m:cstring('ab')", I32(2) + "ab"},
        {"m:lstring('ab')", std::string("\x02", 1) + "ab"},
        {"m:lstring('ab', 2)", U16(2) + "ab"},
        {"m:lstring('abc', 3)", "abc"},
        {"m:long(-2); m:uint32(4294967295)", I32(-2) + I32(-1)},
        {"m:sint16(-2); m:uint16(65535); m:sint8(-1); m:uint8(200)",
         U16(0xFFFE) + U16(0xFFFF) + "\xFF\xC8"},
        {"m:uiboolean(7)", I32(7)},
        {"m:Write('xyz'); m:Write('pqrs', 2)", "xyzpq"},
        {"m:string('a\\0b')", I32(3) + I32(3) + std::string("a\0b", 3)},
        {"m:int(-1.9); m:uint8(257)", I32(-1) + "\x01"},
    };
    for (const Case& c : cases) {
        Run(std::string("m = CYOXMessage:new_local(); ") + c.code);
        EXPECT_EQ(Bytes(), c.bytes) << c.code;
    }
}

TEST_F(BindArchive, ValueOperationsReturnTheValueInBothModes) {
    Run("m = CYOXMessage:new_local()");
    // Store mode returns what was given.
    EXPECT_EQ(Eval("m:int(7)"), "7");
    // In store mode each operation returns its argument.
    EXPECT_EQ(Eval("m:string('hey')"), "hey");
    EXPECT_EQ(Eval("m:bool(true)"), "true");
    EXPECT_EQ(Eval("m:float(0.25)"), "0.25");
    EXPECT_EQ(Eval("m:cstring('abc')"), "abc");
    EXPECT_EQ(Eval("m:lstring('xy', 2)"), "xy");
    EXPECT_EQ(Eval("m:sint8(-3)"), "-3");
    // Load mode: v = m:op(v) reads what was stored, in order.
    Run("m:setMode(SM_READ)");
    EXPECT_EQ(Eval("m:getMode()"), "1");
    // In load mode each operation returns the stored value, whatever it is given.
    Run("local v = 0 v = m:int(v) a = v");
    EXPECT_EQ(Eval("a"), "7");
    EXPECT_EQ(Eval("m:string()"), "hey");
    EXPECT_EQ(Eval("m:bool()"), "true");
    EXPECT_EQ(Eval("m:float()"), "0.25");
    EXPECT_EQ(Eval("m:cstring()"), "abc");
    EXPECT_EQ(Eval("m:lstring('', 2)"), "xy");
    EXPECT_EQ(Eval("m:sint8()"), "-3");
    // Past the end a load fails and hands back the value given.
    EXPECT_EQ(Eval("m:int(42)"), "42");
    EXPECT_EQ(Eval("m:string('keep')"), "keep");
    EXPECT_EQ(Eval("m:int()"), "0");
}

TEST_F(BindArchive, LoadRulesOfBooleans) {
    Run("m = CYOXMessage:new_local(); m:int(2); m:int(2); m:int(1); m:setMode(SM_READ)");
    // The stored 2 loads as false, and uiboolean gives 0 for 2 and 1 for 1, so only 1 counts as
    // true.
    EXPECT_EQ(Eval("m:bool(true)"), "false");
    EXPECT_EQ(Eval("m:uiboolean()"), "0");
    EXPECT_EQ(Eval("m:uiboolean()"), "1");
    // Booleans are true only for the value true.
    Run("n = CYOXMessage:new_local(); n:bool(1 == 1)");
    // Storing a bool needs a Lua boolean, so the number 1 is an error.
    EXPECT_NE(Error("n:bool(1)").find("error in function 'bool'"), std::string::npos);
}

TEST_F(BindArchive, LengthsThatTheScriptGetsWrongAreErrors) {
    Run("m = CYOXMessage:new_local()");
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"m:Write('abc', 4)", "error in function 'Write': length 4 out of range (0 to 3)"},
        {"m:Write('abc', -1)", "error in function 'Write': length -1 out of range"},
        {"m:lstring('ab', 3)", "error in function 'lstring': width 3 out of range (0 to 2)"},
        {"m:lstring('ab', -5)", "error in function 'lstring': width -5 out of range"},
        {"m:setMsgPos(-1)", "error in function 'setMsgPos': position -1 out of range"},
        {"m:setMsgPos(2000000000)", "error in function 'setMsgPos': position 2000000000"},
    };
    for (const Case& c : cases) {
        const std::string e = Error(c.code);
        EXPECT_NE(e.find(c.message), std::string::npos) << c.code << "\n" << e;
    }
    // None of the failed calls wrote a byte.
    EXPECT_EQ(Bytes(), "");
    // A stored cstring longer than 255 characters is cut so it can be loaded again.
    Run("m:cstring(string.rep('x', 300)); m:setMode(SM_READ)");
    // A 300-character cstring is stored with length 255, and the load gives back 255 characters.
    EXPECT_EQ(Bytes().substr(0, 4), I32(255));
    EXPECT_EQ(Eval("#m:cstring()"), "255");
}

TEST_F(BindArchive, WrongTypesFailInToluaStyle) {
    Run("m = CYOXMessage:new_local()");
    const std::string e1 = Error("m:int('x')");
    EXPECT_NE(e1.find("error in function 'int'"), std::string::npos) << e1;
    EXPECT_NE(e1.find("argument #2 is 'string'; 'number' expected"), std::string::npos) << e1;
    const std::string e2 = Error("CIArchive.int(YOXPoint(1, 2), 1)");
    EXPECT_NE(e2.find("error in function 'int'"), std::string::npos) << e2;
    const std::string e3 = Error("m:setData('y')");
    EXPECT_NE(e3.find("error in function 'setData'"), std::string::npos) << e3;
    const std::string e4 = Error("m:string({})");
    EXPECT_NE(e4.find("error in function 'string'"), std::string::npos) << e4;
}

TEST_F(BindArchive, MessageOperations) {
    Run("m = CYOXMessage:new_local()");
    // The two marks record positions 0 and 4, before each int.
    Run("m:setData(12); m:PushAddress(); m:int(5); m:PushAddress(); m:int(6)");
    EXPECT_EQ(Eval("m:getData()..' '..m:getSystemData()"), "12 0");
    // 2 marks, 8 bytes, and the position at the end.
    EXPECT_EQ(Eval("m:getIndex()..' '..m:getMsgSize()..' '..m:getMsgPos()"), "2 8 8");
    Run("m:setMode(SM_READ); m:setIndexPos(1)");
    // Mark 1 is at position 4, where 6 was stored.
    EXPECT_EQ(Eval("m:getMsgPos()..' '..m:int()"), "4 6");
    Run("m:setIndexPos(0)");
    EXPECT_EQ(Eval("m:int()"), "5");
    // PushAddress does nothing in load mode; ResetAddress forgets the marks.
    Run("m:PushAddress()");
    EXPECT_EQ(Eval("m:getIndex()"), "2");
    Run("m:ResetAddress()");
    EXPECT_EQ(Eval("m:getIndex()"), "0");
    Run("m:setMsgPos(4)");
    EXPECT_EQ(Eval("m:int()"), "6");
    // getMsgPtr hands out the bytes and their count.
    EXPECT_EQ(Eval("(function() local s, n = m:getMsgPtr() return #s..' '..n..' '..s:byte(1) "
                   "end)()"),
              "8 8 5");
    // CRC-16/MODBUS of "123456789" is 0x4B37.
    Run("c = CYOXMessage:new_local(); c:Write('123456789')");
    EXPECT_EQ(Eval("c:CRC16(0, 9)"), std::to_string(0x4B37));
    // A range running past the end is cut to the 9 stored bytes.
    EXPECT_EQ(Eval("c:CRC16(0, 1000) == c:CRC16(0, 9)"), "true");
    EXPECT_EQ(Eval("m:getExecuteCount()"), "0");
}

TEST_F(BindArchive, TypedPointersOfWindows) {
    CYOXWindow* w = CYOXWindow::Create();
    w->SetName("w");
    SetGlobalWindow("w", w);
    Run("m = CYOXMessage:new_local(); m:Ptr(w, 'CYOXWindow')");
    std::string name("CYOXWindow");
    name.resize(32, '\0');
    // A 32-bit length 32, the type name padded with zeros to 32 bytes, then the 8-byte address.
    EXPECT_EQ(Bytes(), I32(32) + name + I64(reinterpret_cast<intptr_t>(w)));
    Run("m:setMode(SM_READ)");
    // Each read starts again from SM_READ, which is why setMode is called before each Ptr load
    // below.
    EXPECT_EQ(Eval("m:Ptr(nil, 'CYOXWindow') == w"), "true");
    // Another type name reads as nil.
    Run("m:setMode(SM_READ)");
    EXPECT_EQ(Eval("m:Ptr(nil, 'IRender')"), "nil");
    // A window that is gone is not handed out.
    w->Delete();
    context->FlushDeletedWindows();
    Run("m:setMode(SM_READ)");
    EXPECT_EQ(Eval("m:Ptr(nil, 'CYOXWindow')"), "nil");
    // Other types cross as light user data.
    Run("n = CYOXMessage:new_local(); n:Ptr(n, 'CYOXMessage'); n:setMode(SM_READ)");
    EXPECT_EQ(Eval("type(n:Ptr(nil, 'CYOXMessage'))"), "userdata");
}

TEST_F(BindArchive, ResultMessagesChangeHands) {
    // Both messages come from new, not new_local, which setResult requires of the result.
    Run("m = CYOXMessage:new(); r = CYOXMessage:new(); r:int(9)");
    EXPECT_EQ(Eval("m:getResult()"), "nil");
    Run("m:setResult(r)");
    EXPECT_EQ(Eval("m:getResult() == r"), "true");
    Run("m:getResult():setMode(SM_READ)");
    EXPECT_EQ(Eval("m:getResult():int()"), "9");
    // The result belongs to the message now: the script cannot free it.
    EXPECT_NE(Error("r:delete()").find("belongs to the engine"), std::string::npos);
    EXPECT_NE(Error("m:setResult(m)").find("cannot hold itself"), std::string::npos);
    EXPECT_NE(Error("CYOXMessage:new_local():setResult(r)")
                  .find("must be a message the script "
                        "made"),
              std::string::npos);
    // Replacing or freeing the owner destroys the result; the script's handle goes dead.
    Run("m:setResult(CYOXMessage:new_local())");
    EXPECT_NE(Error("r:getData()").find("deleted"), std::string::npos);
    Run("q = m:getResult(); m:delete()");
    EXPECT_NE(Error("q:getData()").find("deleted"), std::string::npos);
    EXPECT_NE(Error("m:getData()").find("deleted"), std::string::npos);
}

TEST_F(BindArchive, EngineMessagesCannotBeDeletedByScripts) {
    CYOXMessage engineMsg;
    engineMsg.setData(3);
    // The engine-owned stack message is pushed under the CYOXMessage type and is forgotten again
    // before the test ends.
    yox::PushScriptObject(L(), &engineMsg, "CYOXMessage");
    lua_setglobal(L(), "e");
    EXPECT_EQ(Eval("e:getData()"), "3");
    EXPECT_NE(Error("e:delete()").find("belongs to the engine"), std::string::npos);
    EXPECT_EQ(engineMsg.getData(), 3);
    yox::ForgetScriptObject(L(), &engineMsg, "CYOXMessage");
}

TEST_F(BindArchive, ClipboardObjectsRoundTrip) {
    YOXShareObject::SetDirectory(root.string());
    Run("s = YOXShareObject:new('Probe', true); a = s:Get()");
    EXPECT_EQ(Eval("tolua.type(a)"), "CIArchive");
    Run("a:int(77); a:string('clip'); s:delete()");
    // The archive's bytes land in the file named after the object once the object is deleted: int
    // 77, then the string's two lengths and its text.
    EXPECT_EQ(ReadFile("Probe"), I32(77) + I32(4) + I32(4) + "clip");
    // The archive went with its object.
    EXPECT_NE(Error("a:int(1)").find("deleted"), std::string::npos);
    Run("s = YOXShareObject:new('Probe', false); a = s:Get()");
    EXPECT_EQ(Eval("a:getMode()"), "1");
    EXPECT_EQ(Eval("a:int()..' '..a:string()"), "77 clip");
    // 16 bytes: 4 for the int, plus 4 + 4 + 4 for the string.
    EXPECT_EQ(Eval("tousertype(a, 'CYOXMessage'):getMsgSize()"), "16");
    Run("s:delete()");
    Run("x = YOXShareObject:new('Missing', false)");
    // Reading a missing file gives no archive.
    EXPECT_EQ(Eval("x:Get()"), "nil");
    Run("x:delete()");
    // Clears the directory so later tests do not write into this one.
    YOXShareObject::SetDirectory("");
}

}  // namespace

namespace {

// Worker states take only the archive classes.
TEST(BindArchiveOnly, OpensIntoABareState) {
    // A fresh state with only the standard libraries and the archive bindings; the nil CYOXWindow
    // shows that the window classes stay out.
    luatest::LuaPtr L(luaL_newstate());
    luaL_openlibs(L.get());
    std::string error;
    ASSERT_TRUE(yox::CallProtected(L.get(), yox::OpenArchiveBindings, &error)) << error;
    EXPECT_EQ(luatest::Eval(L.get(),
                            "(function() local m = CYOXMessage:new_local() m:int(3) "
                            "m:setMode(SM_READ) return m:int() end)()"),
              "3");
    EXPECT_EQ(luatest::Eval(L.get(), "CYOXWindow"), "nil");
}

}  // namespace
