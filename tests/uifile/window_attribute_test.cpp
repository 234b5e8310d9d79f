/*
 * Tests the window's attribute table. Each path string maps to an index through
 * GetAttributeNameRef, and GetAttribute, SetAttribute, GetAttributeType and GetAddress all work by
 * that index. In the fixture, w is a child of a root spanning 0 to 400 by 0 to 300, so a new
 * window's offsets of 20 and 70 give known values such as a width of 50. SetAttribute runs
 * per-attribute callbacks, so several tests check which messages are sent by using ContextTest's
 * Observe and seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "property/CYOXEditHook.h"
#include "render/test_context.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

class WindowAttributeTest : public ContextTest {
protected:
    // Gives -1 for a path that is not in the table.
    int Ref(const char* path) { return w->GetAttributeNameRef(path); }
    void SetUp() override {
        ContextTest::SetUp();
        root = NewWindow("root");
        root->NormalAligned({0, 400, 0, 300});
        ctx->GetWindowMgr().SetRoot(root);
        w = NewWindow("w");
        root->AddChild(w);
    }
    CYOXWindow* root = nullptr;
    CYOXWindow* w = nullptr;
};

// A cstring as a message carries it: int32 length, then the characters.
Bytes CString(const std::string& s) {
    // The length is an int32 followed by the raw characters with no terminator; this is used to
    // build expected message payloads.
    return Bytes().i32(static_cast<int32_t>(s.size())).raw(s.data(), s.size());
}

// Indices follow table order with group headers included. Valid indices are 0 to 100; an index
// outside that range gives empty text, PT_NONE and a null address. Adding a render object leaves
// the window's own indices unchanged.
TEST_F(WindowAttributeTest, TheTableHas101ItemsInOrder) {
    EXPECT_EQ(Ref("CYOXWindow"), 0);
    EXPECT_EQ(Ref("CYOXWindow:Attribute:name"), 2);
    EXPECT_EQ(Ref("CYOXWindow:Status:IsVisible"), 13);
    EXPECT_EQ(Ref("CYOXWindow:Status:IsCanLongClick"), 36);
    EXPECT_EQ(Ref("CYOXWindow:Status:StatusBit31"), 44);
    EXPECT_EQ(Ref("CYOXWindow:ClipOffset:bottom"), 49);
    EXPECT_EQ(Ref("CYOXWindow:Hot:AbsHotPosY"), 57);
    EXPECT_EQ(Ref("CYOXWindow:SIZE:Width"), 59);
    EXPECT_EQ(Ref("CYOXWindow:SIZE:WndLayout"), 65);
    EXPECT_EQ(Ref("CYOXWindow:SIZE:WndLayout:LayoutFrom"), 66);
    EXPECT_EQ(Ref("CYOXWindow:SIZE:WndLayout:Limit:Left:Min"), 79);
    EXPECT_EQ(Ref("CYOXWindow:SIZE:WndLayout:Limit:Bottom:Max"), 92);
    EXPECT_EQ(Ref("CYOXWindow:Mask"), 93);
    EXPECT_EQ(Ref("CYOXWindow:Scale:fScaleY"), 100);
    EXPECT_EQ(Ref("CYOXWindow:RenderLst"), -1) << "the render list is not in the table";
    EXPECT_EQ(Ref("CYOXWindow:Attribute:nope"), -1);
    EXPECT_STREQ(w->GetAttribute(-1), "");
    EXPECT_STREQ(w->GetAttribute(101), "");
    EXPECT_EQ(w->GetAttributeType(-1), PT_NONE);
    EXPECT_EQ(w->GetAttributeType(101), PT_NONE);
    EXPECT_EQ(w->GetAttributeType(13), PT_BIT);
    EXPECT_EQ(w->GetAttributeType(59), PT_FUNCTION);
    EXPECT_EQ(w->GetAddress(2), &w->GetName());
    EXPECT_EQ(w->GetAddress(-1), nullptr);
    // Render objects have tables of their own.
    w->AddRender(std::make_unique<TestRender>());
    EXPECT_EQ(Ref("CYOXWindow:Scale:fScaleY"), 100);
}

TEST_F(WindowAttributeTest, TextsOfANewWindow) {
    struct Case {
        const char* path;
        const char* text;
    };
    // Expected texts for a fresh child of the fixture root. addData prints as the unsigned value
    // of all bits set, and floats print with six decimals.
    const Case cases[] = {
        {"CYOXWindow:Attribute:name", "w"},         {"CYOXWindow:Attribute:curState", "0"},
        {"CYOXWindow:Attribute:subState", "-1"},  // 255 as a signed byte
        {"CYOXWindow:Attribute:oldState", "-1"},    {"CYOXWindow:Attribute:addData", "4294967295"},
        {"CYOXWindow:Attribute:LuaObjRef", "-1"},   {"CYOXWindow:Status:IsVisible", "true"},
        {"CYOXWindow:Status:IsNotDirty", "false"},  // not drawn yet
        {"CYOXWindow:Status:StatusBit24", "false"}, {"CYOXWindow:Hot:nHotAlign", "2"},
        {"CYOXWindow:Hot:HotPosX", "45"},  // centre of 20..70
        {"CYOXWindow:Hot:AbsHotPosY", "45"},        {"CYOXWindow:SIZE:Width", "50"},
        {"CYOXWindow:SIZE:WndLayout:Right", "70"},  {"CYOXWindow:Mask:alpha", "255"},
        {"CYOXWindow:Scale:fScaleX", "1.000000"},   {"CYOXWindow:Attribute", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(w->GetAttribute(Ref(c.path)), c.text) << c.path;
}

// Width is derived from the layout: 130 - 10 gives 120. Writing it resizes the window and sends
// OnSized first, and text that is not a number leaves the height as it was.
TEST_F(WindowAttributeTest, ComputedSizeAndPosition) {
    w->NormalAligned({10, 130, 0, 40});
    w->SetDirty();
    Observe(w);
    const int width = Ref("CYOXWindow:SIZE:Width");
    EXPECT_STREQ(w->GetAttribute(width), "120");
    w->SetAttribute(width, "80");
    EXPECT_EQ(w->GetWidth(), 80);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].name, "OnSized");
    w->SetAttribute(Ref("CYOXWindow:Hot:HotPosX"), "100");
    EXPECT_EQ(w->GetHotPos(false).x, 100);
    w->SetAttribute(Ref("CYOXWindow:SIZE:Height"), "x");  // not a number: nothing
    EXPECT_EQ(w->GetHeight(), 40);
}

TEST_F(WindowAttributeTest, ValuesAndTheirCallbacks) {
    w->SetAttribute(Ref("CYOXWindow:Attribute:name"), "button");
    EXPECT_EQ(w->GetName(), "button");
    w->SetAttribute(Ref("CYOXWindow:ClipOffset:top"), "7");
    EXPECT_EQ(w->GetClipOffset()[2], 7);
    // The text "uitrue" sets the bit.
    w->SetAttribute(Ref("CYOXWindow:Status:StatusBit30"), "uitrue");
    EXPECT_TRUE(w->IsBitSet(30));
    // Ext margins mark the window dirty: an extern window's child moves with them.
    CYOXWindow* kid = NewWindow("kid");
    w->AddChild(kid);
    w->SetBit(STATUS_IsExternWindow);
    const int before = kid->GetRect().left;
    w->SetAttribute(Ref("CYOXWindow:SIZE:nExtX"), "4");
    EXPECT_EQ(w->GetExtX(), 4);
    EXPECT_EQ(kid->GetRect().left, before + 4);
    w->SetAttribute(Ref("CYOXWindow:SIZE:WndLayout:Left"), "0");
    EXPECT_EQ(w->GetRect().left, 0);
    w->SetAttribute(Ref("CYOXWindow:Scale:fScaleX"), "2.5");
    EXPECT_FLOAT_EQ(w->GetScaleX(), 2.5f);

    // States change the byte only.
    Observe(w);
    w->SetAttribute(Ref("CYOXWindow:Attribute:curState"), "3");
    EXPECT_EQ(w->GetState(), 3);
    EXPECT_TRUE(seen.empty());
}

// OnVariableChange is sent only after BeCareOfAttribute is set. Its payload is the path and the
// new value as two cstrings, with w as sender, and the seen name is already "loud". A value of 300
// characters arrives cut to 255.
TEST_F(WindowAttributeTest, InterestedWindowsHearOfChanges) {
    Observe(w);
    w->SetAttribute(Ref("CYOXWindow:Attribute:name"), "quiet");
    EXPECT_TRUE(seen.empty());
    w->SetBit(STATUS_BeCareOfAttribute);
    w->SetAttribute(Ref("CYOXWindow:Attribute:name"), "loud");
    ASSERT_EQ(SeenNames(), (std::vector<std::string>{"loud:OnVariableChange"}));
    EXPECT_EQ(seen[0].bytes, CString("CYOXWindow:Attribute:name").append(CString("loud")).vec());
    EXPECT_EQ(seen[0].sender, w);

    seen.clear();
    w->NotifyVariableChange("v", std::string(300, 'x').c_str());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].bytes, CString("v").append(CString(std::string(255, 'x'))).vec());
}

// OnSetAttribute reaches the booked window only while IsRemoteDebug is true. Its payload is int32
// -1, then the attribute index, then the value as a cstring.
TEST_F(WindowAttributeTest, RemoteDebugAnnouncesEveryWrite) {
    CYOXWindow* debugger = NewWindow("debugger");
    Observe(debugger);
    ctx->GetWindowMgr().BookMessage(debugger, "OnSetAttribute");
    const int name = Ref("CYOXWindow:Attribute:name");
    w->SetAttribute(name, "a");
    EXPECT_TRUE(seen.empty());
    ctx->GetCfg().SetBool("IsRemoteDebug", nullptr, true);
    w->SetAttribute(name, "b");
    ASSERT_EQ(SeenNames(), (std::vector<std::string>{"debugger:OnSetAttribute"}));
    EXPECT_EQ(seen[0].bytes, Bytes().i32(-1).i32(name).append(CString("b")).vec());
    EXPECT_EQ(seen[0].sender, w);
}

// A visibility write is announced even when the value is unchanged. OnShow and OnHide go to w and
// its visible child only, not to the hidden child or the root. Selection always writes the bit but
// sends messages only when IsCanBeSelected is set; selecting also tells the parent through
// OnChildSelected with w as sender, and unselecting tells only w.
TEST_F(WindowAttributeTest, StatusCallbacks) {
    CYOXWindow* kid = NewWindow("kid");
    CYOXWindow* hiddenKid = NewWindow("hiddenKid");
    w->AddChild(kid);
    w->AddChild(hiddenKid);
    hiddenKid->Hide();
    for (CYOXWindow* x : {root, w, kid, hiddenKid})
        Observe(x);
    const int visible = Ref("CYOXWindow:Status:IsVisible");
    w->SetAttribute(visible, "true");  // unchanged, still announced
    EXPECT_EQ(SeenNames(), (std::vector<std::string>{"w:OnShow", "kid:OnShow"}));
    seen.clear();
    w->SetAttribute(visible, "false");
    EXPECT_EQ(SeenNames(), (std::vector<std::string>{"w:OnHide", "kid:OnHide"}));
    EXPECT_FALSE(w->IsBitSet(STATUS_IsVisible));

    seen.clear();
    const int selected = Ref("CYOXWindow:Status:IsSelected");
    w->SetAttribute(selected, "true");
    EXPECT_TRUE(w->IsBitSet(STATUS_IsSelected)) << "the bit is written";
    EXPECT_TRUE(seen.empty()) << "but without IsCanBeSelected nothing is sent";
    w->SetBit(STATUS_IsCanBeSelected);
    w->SetAttribute(selected, "true");
    EXPECT_EQ(SeenNames(), (std::vector<std::string>{"w:OnSelected", "root:OnChildSelected"}));
    EXPECT_EQ(seen[1].sender, w);
    seen.clear();
    w->SetAttribute(selected, "false");
    EXPECT_EQ(SeenNames(), (std::vector<std::string>{"w:OnUnselected"}));
}

// The owner is the class name that begins the matching path, and an unknown path gives an empty
// string.
TEST_F(WindowAttributeTest, AttributeOwner) {
    w->AddRender(std::make_unique<TestRender>());
    EXPECT_EQ(w->GetAttributeOwner("CYOXWindow:Attribute:name"), "CYOXWindow");
    EXPECT_EQ(w->GetAttributeOwner("TestRender:nValue"), "TestRender");
    EXPECT_EQ(w->GetAttributeOwner("Nothing:here"), "");
}

// One CRLF-ended line per table entry gives 101 lines. 12 is the length of "CYOXWindow\r\n" and 26
// is the length of the last path plus CRLF. The render-list command writes the render object's own
// table to the same file, replacing it.
TEST_F(WindowAttributeTest, OutputAttributeWritesEveryPath) {
    w->DoWindowCommand("OutputAttribute");
    const std::string text = ReadFile(dir + "OutputAttribute.txt");
    size_t lines = 0;
    for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2)
        ++lines;
    EXPECT_EQ(lines, 101u);
    EXPECT_EQ(text.substr(0, 12), "CYOXWindow\r\n");
    EXPECT_EQ(text.substr(text.size() - 26), "CYOXWindow:Scale:fScaleY\r\n");

    w->AddRender(std::make_unique<TestRender>());
    w->DoRenderListCommand("OutputAttribute", w->GetRenderByIndex(0));
    EXPECT_EQ(ReadFile(dir + "OutputAttribute.txt").substr(0, 12), "TestRender\r\n");
}

}  // namespace
