// The window manager, window dictionaries and CYOXString as scripts see them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "script/bind_helpers.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

using bindtest::BindFixture;

class BindManager : public BindFixture {};

// Instance answers the same manager on every call, and SetRoot from a script changes the window
// manager of the fixture's context.
TEST_F(BindManager, InstanceIsTheCurrentContextsManager) {
    Run("mgr = CYOXWindowMgr:Instance()");
    EXPECT_EQ(Eval("mgr == CYOXWindowMgr:Instance()"), "true");
    Run("root = CYOXWindow:new(); root:SetName('root'); mgr:SetRoot(root)");
    EXPECT_EQ(context->GetWindowMgr().GetRoot(), GlobalWindow("root"));
    EXPECT_EQ(Eval("mgr:GetRoot() == root"), "true");
    // Key values.
    EXPECT_EQ(Eval("mgr:GetKeyValue('missing')"), "");
    Run("mgr:SetKeyValue('k', 'v1'); mgr:SetKeyValue('k', 'v2')");
    EXPECT_EQ(Eval("mgr:GetKeyValue('k')"), "v2");
    // Cursor window: SetCursor answers the previous one.
    Run("cur = CYOXWindow:new()");
    EXPECT_EQ(Eval("mgr:SetCursor(cur)"), "nil");
    EXPECT_EQ(Eval("mgr:GetCursor() == cur"), "true");
    // Called with no window, SetCursor clears the cursor and still answers the window it replaces.
    EXPECT_EQ(Eval("mgr:SetCursor() == cur"), "true");
    EXPECT_EQ(Eval("mgr:GetCursor()"), "nil");
    Run("cur:Delete()");
}

TEST_F(BindManager, BookingsOnTheManager) {
    Run("mgr = CYOXWindowMgr:Instance(); a = CYOXWindow:new(); a:SetName('a'); "
        "b = CYOXWindow:new(); b:SetName('b')");
    std::vector<std::string> seen;
    for (const char* name : {"a", "b"})
        GlobalWindow(name)->SetMessageHook(
            [&seen](CYOXWindow* w, const char* msg, const uint8_t*, int, CYOXWindow*) {
                seen.push_back(w->GetName().str() + ":" + msg);
            });
    // BookMessage answers 1 for a new booking and 0 for a repeated one. Delivery follows booking
    // order, b before a, and a's repeated booking does not make it receive twice.
    EXPECT_EQ(Eval("mgr:BookMessage(b, 'OnNews')"), "1");
    EXPECT_EQ(Eval("mgr:BookMessage(a, 'OnNews')"), "1");
    EXPECT_EQ(Eval("mgr:BookMessage(a, 'OnNews')"), "0");
    Run("mgr:ProcessMessage('OnNews', CYOXMessage:new_local(), nil)");
    EXPECT_EQ(seen, (std::vector<std::string>{"b:OnNews", "a:OnNews"}));
    seen.clear();
    // Once b is unbooked only a is told; ProcessMessage also runs with its message and sender left
    // out.
    EXPECT_EQ(Eval("mgr:UnBookMessage(b, 'OnNews')"), "0");
    Run("mgr:ProcessMessage('OnNews')");
    EXPECT_EQ(seen, std::vector<std::string>{"a:OnNews"});
    Run("a:Delete(); b:Delete()");
}

TEST_F(BindManager, SaveAndLoadTheRoot) {
    Run("mgr = CYOXWindowMgr:Instance(); root = CYOXWindow:new(); root:SetName('design'); "
        "kid = CYOXWindow:new(); kid:SetName('kid'); root:AddChild(kid); mgr:SetRoot(root)");
    // Save writes the root under the context's file-system root. Load then builds a new root, a
    // different object that keeps the saved name and child.
    EXPECT_EQ(Eval("mgr:Save('design.ui')"), "true");
    EXPECT_EQ(Eval("mgr:Load('design.ui')"), "true");
    EXPECT_EQ(Eval("mgr:GetRoot() ~= root and mgr:GetRoot():GetName()"), "design");
    EXPECT_EQ(Eval("mgr:GetRoot():GetChild('kid') ~= nil"), "true");
    // Loading a file that does not exist answers false.
    EXPECT_EQ(Eval("mgr:Load('missing.ui')"), "false");
    Run("mgr:RevisePosInfo('design.ui')");
    EXPECT_EQ(Eval("CYOXWindow:LoadWindow('design.ui'):GetName()"), "design");
}

TEST_F(BindManager, Dictionaries) {
    Run("t = CYOXWindow:new(); t:SetClassName('Button'); t:SetName('tmpl'); "
        "holder = CYOXWindow:new(); holder:AddChild(t); holder:SaveChildsToFile('ui.cls')");
    Run("d = CYOXWindowDic:new()");
    EXPECT_EQ(Eval("d:Load('ui.cls')"), "true");
    EXPECT_EQ(Eval("d:GetName()"), "ui.cls");
    Run("c = d:CloneClass('Button')");
    EXPECT_EQ(Eval("c:GetName()..' '..tostring(c:GetParent())"), "tmpl nil");
    EXPECT_EQ(Eval("d:CloneClass('Nope')"), "nil");
    Run("d:Zoom(2)");
    EXPECT_EQ(Eval("d:Save('copy.cls')"), "true");
    Run("d:delete()");
    // The manager's dictionaries: loaded once, shared, owned by the engine.
    Run("e = CYOXWindowDicMgr:GetDicByName('ui.cls')");
    EXPECT_EQ(Eval("e == CYOXWindowDicMgr:GetDicByName('ui.cls')"), "true");
    EXPECT_EQ(Eval("CYOXWindowDicMgr:CloneClass('ui.cls:Button'):GetClassName()"), "Button");
    EXPECT_EQ(Eval("CYOXWindowDicMgr:CloneClass('Button')"), "nil");
    EXPECT_EQ(Eval("CYOXWindowDicMgr:GetDicByName('missing.cls')"), "nil");
    // Deleting a dictionary the manager owns raises an error, and the dictionary stays usable
    // afterwards.
    EXPECT_NE(Error("e:delete()").find("belongs to the engine"), std::string::npos);
    EXPECT_EQ(Eval("e:GetName()"), "ui.cls");
}

TEST_F(BindManager, Strings) {
    Run("s = CYOXString:new_local(); s:ConstructWithMB('abc')");
    EXPECT_EQ(Eval("s:GetMBString()..' '..s:GetUtf8String()"), "abc abc");
    // Bounds outside the string are clamped to it: on 'abc', (1, 5) gives 'bc' and (-3, 2) gives
    // 'ab'.
    EXPECT_EQ(Eval("s:GetSubString(1, 5)"), "bc");
    EXPECT_EQ(Eval("s:GetSubString(-3, 2)"), "ab");
    // UTF-8 in, the engine code page (GB2312) inside, UTF-8 out.
    EXPECT_EQ(Eval("s:ConstructWithUtf8('\\228\\184\\173x')"), "true");
    // The character's three UTF-8 bytes are stored as two code-page bytes, so with 'x' the
    // multibyte form is 3 bytes long, and converting back gives the same UTF-8.
    EXPECT_EQ(Eval("#s:GetMBString()..' '..s:GetUtf8String()"), "3 \xE4\xB8\xADx");
    // Substring positions count characters, not bytes: position 0 with length 1 covers both bytes
    // of the first character.
    EXPECT_EQ(Eval("s:GetSubString(0, 1) == s:GetMBString():sub(1, 2)"), "true");
    // A nil multibyte source is accepted. A string made with new, unlike new_local, has to be
    // deleted by the script.
    Run("t = CYOXString:new(); t:ConstructWithMB(nil); t:delete()");
}

}  // namespace
