// Global functions and constants of the core binding.

#include <gtest/gtest.h>
#include <tolua++.h>

#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "common/YOXDebug.h"
#include "script/YOXScriptObject.h"
#include "script/bind_helpers.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"

namespace {

using bindtest::BindFixture;

class BindGlobals : public BindFixture {};

// Key constants follow the order of this list, counting from 1: ESCAPE is 1, F1 is 2, and LEFT,
// the 77th name, is 77.
TEST_F(BindGlobals, KeyCodesAreNumberedOneToSeventySevenInOrder) {
    const std::vector<std::string> keys = {
        "ESCAPE", "F1",     "F2",        "F3",         "F4",        "F5",         "F6",
        "F7",     "F8",     "F9",        "F10",        "F11",       "F12",        "TILDE",
        "0",      "1",      "2",         "3",          "4",         "5",          "6",
        "7",      "8",      "9",         "MINUS",      "EQUALS",    "BACKSPACE",  "TAB",
        "A",      "B",      "C",         "D",          "E",         "F",          "G",
        "H",      "I",      "J",         "K",          "L",         "M",          "N",
        "O",      "P",      "Q",         "R",          "S",         "T",          "U",
        "V",      "W",      "X",         "Y",          "Z",         "SHIFT",      "CTRL",
        "ALT",    "SPACE",  "OPENBRACE", "CLOSEBRACE", "SEMICOLON", "APOSTROPHE", "COMMA",
        "PERIOD", "SLASH",  "BACKSLASH", "ENTER",      "INSERT",    "DELETE",     "HOME",
        "END",    "PAGEUP", "PAGEDOWN",  "UP",         "RIGHT",     "DOWN",       "LEFT"};
    // The count checks the list itself, because a lost or doubled name would shift every later
    // expected number.
    ASSERT_EQ(keys.size(), 77u);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Eval("YOXKEY_" + keys[i]), std::to_string(i + 1)) << keys[i];
}

TEST_F(BindGlobals, ConstantGroups) {
    struct Case {
        const char* name;
        int value;
    };
    // Each group counts from 0 on its own. The ALIGNED horizontal and vertical values share 0..2,
    // and the STATUS values are bit numbers.
    const Case cases[] = {
        {"SM_WRITE", 0},
        {"SM_READ", 1},
        {"BM_REPLACE", 0},
        {"BM_BLEND", 1},
        {"BM_RGB_ONLY", 2},
        {"BM_ALPHA_ONLY", 3},
        {"BM_TRANSPARENT", 4},
        {"BM_AND", 5},
        {"BM_NOT", 6},
        {"BM_XOR", 7},
        {"BM_XOR_DEST", 8},
        {"BM_ADDITIVE", 9},
        {"BM_SET", 10},
        {"ALIGNED_LEFT", 0},
        {"ALIGNED_RIGHT", 1},
        {"ALIGNED_HCENTER", 2},
        {"ALIGNED_TOP", 0},
        {"ALIGNED_BOTTOM", 1},
        {"ALIGNED_VCENTER", 2},
        {"SIDE_LEFT", 0},
        {"SIDE_TOP", 1},
        {"SIDE_RIGHT", 2},
        {"SIDE_BOTTOM", 3},
        {"STATUS_IsVisible", 0},
        {"STATUS_IsCanFocus", 1},
        {"STATUS_IsClipChildren", 2},
        {"STATUS_IsExternWindow", 3},
        {"STATUS_IsHideChildren", 4},
        {"STATUS_IsCanBeSelected", 5},
        {"STATUS_IsClipSelf", 6},
        {"STATUS_IsSelected", 7},
        {"STATUS_IsFrameWindow", 8},
        {"STATUS_IsDisable", 9},
        {"STATUS_IsActive", 10},
        {"STATUS_IsLocked", 11},
        {"STATUS_IsParentRender", 12},
        {"STATUS_IsLockPos", 13},
        {"STATUS_IsDisableChildren", 14},
        {"STATUS_IsNotDirty", 15},
        {"STATUS_IsCharCache", 16},
        {"STATUS_IsNotSerialChild", 17},
        {"STATUS_IsOpenIME", 18},
        {"STATUS_EnableDrag", 19},
        {"STATUS_IsLongClick", 22},
        {"STATUS_IsIMEAjust", 23},
        {"STATUS_UserBitStart", 24},
        {"eRequestGet", 0},
        {"eRequestPost", 1},
        {"eRequestPostGetFile", 2},
        {"eRequestUploadFile", 3},
        {"eRequestDownloadFile", 4},
        {"eRequestPostFile", 5},
        {"eRequestUnknow", 6},
    };
    // Eval turns each value into text, so every number is compared as its decimal string.
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.name), std::to_string(c.value)) << c.name;
    // Bits 20 and 21 have no script constant.
    EXPECT_EQ(Eval("STATUS_BeCareOfAttribute"), "nil");
}

// Two checks show that the script store is the context's own object. The userdata that YOXGetCfg
// returns is the same object that OrvoGetYOXCoreCfg returns, and the pointer inside it equals the
// address of context->GetCfg().
TEST_F(BindGlobals, ConfigurationStoreOfTheContext) {
    context->GetCfg().SetInt("nProbe", nullptr, 31);
    EXPECT_EQ(Eval("tolua.type(YOXGetCfg())"), "IYOXCoreCfg");
    EXPECT_EQ(Eval("YOXGetCfg() == OrvoGetYOXCoreCfg()"), "true");
    // YOXGetCfg is called through the raw C API with no arguments and one result. The result is
    // read as a user type and then popped, so the stack is balanced again.
    lua_getglobal(L(), "YOXGetCfg");
    lua_call(L(), 0, 1);
    EXPECT_EQ(tolua_tousertype(L(), -1, nullptr), static_cast<IYOXCoreCfg*>(&context->GetCfg()));
    lua_pop(L(), 1);
}

// The clock source is replaced by a variable the test moves by hand, and the frame delta is fixed
// at 33, so every expected time can be worked out exactly.
TEST_F(BindGlobals, EngineTimeFollowsTheTick) {
    uint64_t now = 1000;
    context->GetClock().SetSource([&now] { return now; });
    YOXCore_SetFixedDelta(33);
    // The frame time is the fixed delta, even before any tick has run.
    EXPECT_EQ(Eval("YOXAPI_GetFrameTime()"), "33");
    context->GetClock().Now();  // the clock starts at 0 with its first reading
    now += 10;
    YOXCore_Tick();  // starts the count
    for (int i = 0; i < 3; ++i) {
        now += 33;
        EXPECT_EQ(YOXCore_Tick(), 0);
    }
    // Engine time adds one fixed delta for each tick after the first: three ticks give 3 * 33 =
    // 99.
    EXPECT_EQ(Eval("YOXAPI_timeGetTime()"), "99");
    // System time is measured from the clock's first reading at now = 1000; now has since moved by
    // 10 + 3 * 33, which gives 109.
    EXPECT_EQ(Eval("YOXAPI_timeGetSystemTime()"), "109");
    now += 5;
    EXPECT_EQ(Eval("YOXAPI_timeGetSystemTime()"), "114");
    // Engine time moves only with ticks, so the 5 added without a tick leave it at 99 while system
    // time reaches 114.
    EXPECT_EQ(Eval("YOXAPI_timeGetTime()"), "99");
}

// Debug output is turned on through IsDebuging. The sink is swapped in only around the script call
// and then restored, and ResetDebugTrace runs on both sides of it.
TEST_F(BindGlobals, DebugTextAndNewContexts) {
    std::vector<std::string> lines;
    context->GetCfg().SetBool("IsDebuging", nullptr, true);
    ResetDebugTrace();
    auto previous =
        yox::SetDebugSink([&lines](std::string_view text) { lines.emplace_back(text); });
    Run("YOXAPI_OutputDebugStr('hello from a script')");
    yox::SetDebugSink(previous);
    ResetDebugTrace();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("hello from a script"), std::string::npos);

    // The new context reaches the script as plain userdata. The fixture's context stays current,
    // and the test frees the new one itself.
    Run("ctx = YOXAPI_QivNewContext()");
    EXPECT_EQ(Eval("type(ctx)"), "userdata");
    lua_getglobal(L(), "ctx");
    auto* created = static_cast<CYOXContext*>(lua_touserdata(L(), -1));
    lua_pop(L(), 1);
    ASSERT_TRUE(CYOXContext::IsAlive(created));
    EXPECT_NE(created, context);
    EXPECT_EQ(CYOXContext::GetCurrent(), context);
    CYOXContext::Free(created);
}

// tousertype accepts a userdata whose type fits the requested class, in either direction between
// CYOXMessage and CIArchive. It answers nil for unrelated classes, unknown class names, nil,
// numbers and addresses that are not the object itself.
TEST_F(BindGlobals, ToUserTypeOnlyMakesCheckableConversions) {
    CYOXWindow* w = CYOXWindow::Create();
    SetGlobalWindow("w", w);
    Run("m = CYOXMessage:new_local(); a = tousertype(m, 'CIArchive')");
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"tousertype(w, 'CYOXWindow') == w", "true"},
        {"tousertype(m, 'CIArchive') == m", "true"},
        {"tousertype(a, 'CYOXMessage') == m", "true"},
        {"tousertype(w:GetAddress(2), 'CYOXWindow')", "nil"},  // the address of a field
        {"tousertype(m, 'CYOXWindow')", "nil"},
        {"tousertype(w, 'CYOXMessage')", "nil"},
        {"tousertype(w, 'NoSuchClass')", "nil"},
        {"tousertype(nil, 'CYOXWindow')", "nil"},
        {"tousertype(42, 'CYOXWindow')", "nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    // A window's address (as light user data) becomes the window while it lives.
    lua_pushlightuserdata(L(), w);
    lua_setglobal(L(), "raw");
    EXPECT_EQ(Eval("tousertype(raw, 'CYOXWindow') == w"), "true");
    // Once the deletion is flushed, the same raw address answers nil rather than a dead window.
    w->Delete();
    context->FlushDeletedWindows();
    EXPECT_EQ(Eval("tousertype(raw, 'CYOXWindow')"), "nil");
}

}  // namespace
