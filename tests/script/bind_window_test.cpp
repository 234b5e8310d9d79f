// Windows and render objects as scripts see them: the tree, fields, geometry, messages,
// attributes, the render list and what happens to objects that go away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/test_render_class.h"
#include "script/bind_helpers.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

using bindtest::BindFixture;

// Fixture for the window binding tests. SetUp adds the test render class on top of the base
// fixture, and Watch plus `seen` turn each message a watched window receives into a comparable
// string.
class BindWindow : public BindFixture {
protected:
    // The render class is registered after the base SetUp, so every test here can expect
    // IRender:CreateRender('TestRender') to return an object.
    void SetUp() override {
        BindFixture::SetUp();
        RegisterTestRender();
    }
    // Records the names of the messages that w receives.
    void Watch(CYOXWindow* w) {
        // Each entry is the receiving window's name, a colon and the message name, such as
        // 't:OnPing'. The payload bytes, their length and the sender are ignored, so tests check
        // only which messages arrived and in what order.
        w->SetMessageHook(
            [this](CYOXWindow* window, const char* name, const uint8_t*, int, CYOXWindow*) {
                seen.push_back(window->GetName().str() + ":" + name);
            });
    }
    // One list is shared by every watched window in a test, in arrival order. Tests clear it after
    // each check so the next expectation starts from empty.
    std::vector<std::string> seen;
};

// Builds root -> a -> {b, c} and checks lookups by path, index and relation. Child indices count
// from 0, a window without a parent reports index -1, and indexes or paths that miss give nil.
TEST_F(BindWindow, TreeOperations) {
    Run("root = CYOXWindow:new(); root:SetName('root')");
    Run("a = CYOXWindow:new(); a:SetName('a'); root:AddChild(a)");
    Run("b = CYOXWindow:new(); b:SetName('b'); a:AddChild(b)");
    Run("c = CYOXWindow:new(); c:SetName('c'); a:AddChild(c)");
    // Each expression is run through Eval and compared as text, so nil, booleans and numbers are
    // all checked as their printed form.
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"b:GetLongName()", "a:b"},
        {"root:GetYOXWindow('a:c'):GetName()", "c"},
        {"root:GetYOXWindow('')", "nil"},
        {"root:GetYOXWindow('a:x')", "nil"},
        {"a:GetChild('c') == c", "true"},
        {"a:GetChildCount()..' '..c:GetChildIndex()..' '..root:GetChildIndex()", "2 1 -1"},
        {"a:GetChildByIndex(0):GetName()", "b"},
        {"a:GetChildByIndex(2)", "nil"},
        {"a:GetFirstChild() == b and a:GetLastChild() == c", "true"},
        {"b:GetNextSibling() == c and c:GetPrevSibling() == b", "true"},
        {"c:GetParent() == a and c:GetParent('root') == root", "true"},
        {"c:GetParent('nobody')", "nil"},
        {"c:GetRoot() == root and c:GetDepth() == 2", "true"},
        {"tostring(a:IsChild(b))..' '..tostring(root:IsChild(b))", "true false"},
        {"a == a and a ~= b", "true"},
        {"CYOXWindow:FromHandle(b:GetWindowHandle()) == b", "true"},
        {"CYOXWindow:FromHandle(0)", "nil"},
    };
    // The streamed expression names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    // The children start in the order b, c. LayerTop(b) moves b to the end, then LayerUp(c) moves
    // c one step up so it is last again.
    Run("a:LayerTop(b)");
    EXPECT_EQ(Eval("a:GetLastChild():GetName()"), "b");
    Run("a:LayerUp(c)");
    EXPECT_EQ(Eval("a:GetLastChild():GetName()"), "c");
    // DeleteChild returns true only for an actual child. The removed child is marked deleted and
    // the count falls from 2 to 1; root is not a child of a, so that call gives false.
    EXPECT_EQ(Eval("a:DeleteChild(b)"), "true");
    EXPECT_EQ(Eval("tostring(b:IsDeleted())..' '..a:GetChildCount()"), "true 1");
    EXPECT_EQ(Eval("a:DeleteChild(root)"), "false");
    // ClearChilds removes the remaining child and marks it deleted as well.
    Run("a:ClearChilds()");
    EXPECT_EQ(Eval("a:GetChildCount()..' '..tostring(c:IsDeleted())"), "0 true");
    // Deleting root also marks its descendant a as deleted.
    Run("root:Delete()");
    EXPECT_EQ(Eval("root:IsDeleted() and a:IsDeleted()"), "true");
}

// Checks plain fields, identity values and status bits against the C++ object behind the global w.
TEST_F(BindWindow, FieldsAndIdentity) {
    Run("w = CYOXWindow:new()");
    Run("w:SetName('n'); w:SetClassName('cls'); w:SetAddString('more'); w:SetAddData(-1)");
    EXPECT_EQ(Eval("w:GetName()..' '..w:GetClassName()..' '..w:GetAddString()"), "n cls more");
    // -1 reads back as 4294967295 (2^32 - 1), so AddData is kept as an unsigned 32-bit value.
    EXPECT_EQ(Eval("w:GetAddData()"), "4294967295");
    Run("w:SetAddData(7); w:SetName(nil)");
    // After SetName(nil) the name reads as an empty string, so the concatenation gives '7[]'.
    EXPECT_EQ(Eval("w:GetAddData()..'['..w:GetName()..']'"), "7[]");
    CYOXWindow* w = GlobalWindow("w");
    ASSERT_NE(w, nullptr);
    // The script values must match the C++ getters on the same window exactly.
    EXPECT_EQ(Eval("w:GetID()"), std::to_string(w->GetID()));
    EXPECT_EQ(Eval("w:GetWindowHandle()"), std::to_string(w->GetWindowHandle()));
    EXPECT_EQ(Eval("tolua.type(w:GetCfg())"), "IYOXCoreCfg");
    // The next check expects bit 26, so STATUS_UserBitStart + 2 is 26 here. Clearing
    // STATUS_IsVisible makes IsVisible() report false.
    Run("w:SetBit(STATUS_UserBitStart + 2); w:DelBit(STATUS_IsVisible)");
    EXPECT_TRUE(w->IsBitSet(26));
    EXPECT_EQ(Eval("tostring(w:IsBitSet(26))..' '..tostring(w:IsVisible())"), "true false");
    Run("w:Show(); w:SetMask(1, 2, 3, 300)");
    // The fourth mask value 300 is stored as 300 % 256 = 44, so each mask component holds one
    // byte.
    EXPECT_EQ(w->GetMask()[3], 300 % 256);
    Run("w:Delete()");
}

// The parent is placed at screen rectangle left 100, right 300, top 50, bottom 150. The child's
// expected coordinates are offsets from the origin (100, 50).
TEST_F(BindWindow, GeometryWithPointsAndRects) {
    Run("p = CYOXWindow:new(); c = CYOXWindow:new(); p:AddChild(c)");
    CYOXWindow* p = GlobalWindow("p");
    ASSERT_NE(p, nullptr);
    // The screen rectangle and the layout are both set and the parent is marked dirty before any
    // child geometry is read.
    p->SetScreenRect(YOXRect(100, 300, 50, 150));
    p->GetLayout().NormalAligned(YOXRect(100, 300, 50, 150));
    p->SetDirty();
    // A new window is 50 x 50 at (20, 20) in its parent.
    EXPECT_EQ(Eval("(function() local r = c:GetRect() "
                   "return r.left..' '..r.right..' '..r.top..' '..r.bottom end)()"),
              "120 170 70 120");
    EXPECT_EQ(Eval("c:GetWidth()..' '..c:GetHeight()"), "50 50");
    EXPECT_EQ(Eval("c:GetPos().x..' '..c:GetPos().y"), "20 20");
    Run("c:SetPos(YOXPoint(30, 40))");
    // With position (30, 40) inside a parent at (100, 50), the screen position is (130, 90).
    EXPECT_EQ(Eval("c:GetScreenPos().x..' '..c:GetScreenPos().y"), "130 90");
    // SetPos accepts either a YOXPoint or two numbers.
    Run("c:SetPos(1, 2)");
    EXPECT_EQ(Eval("c:GetPos().x..' '..c:GetPos().y"), "1 2");
    // With position (1, 2), screen x 110 maps to 110 - (100 + 1) = 9.
    EXPECT_EQ(Eval("c:ScreenToWindowPos(YOXPoint(110, 60)).x"), "9");
    Run("c:SetWidth(80); c:SetHeight(10)");
    // GetFrame reflects the width and height just set.
    EXPECT_EQ(Eval("c:GetFrame():Width()..' '..c:GetFrame():Height()"), "80 10");
    // Hot align 5 with offsets (3, 4) on the rectangle (10, 30, 20, 60): (33, 64).
    CYOXWindow* c = GlobalWindow("c");
    ASSERT_NE(c, nullptr);
    c->SetHotAlign(5);
    c->SetHotOffset(3, 4);
    EXPECT_EQ(
        Eval("(function() local q = c:GetHotPosByRect(YOXRect:new_local(10, 20, 30, 60), true) "
             "return q.x..' '..q.y end)()"),
        "33 64");
    // The second form fills a point passed in rather than returning a new one; both forms must
    // give the same result.
    EXPECT_EQ(Eval("(function() local q = YOXPoint(0, 0) c:GetHotPosByRect("
                   "YOXRect:new_local(10, 20, 30, 60), q, true) return q.x..' '..q.y end)()"),
              "33 64");
    EXPECT_EQ(Eval("c:SetAligned(SIDE_LEFT, ALIGNED_RIGHT)"), "true");
    // The expected value, 1 - 200 = -199, is the child's x of 1 less the parent's width of 200
    // (300 - 100) once the left side is aligned to the right.
    EXPECT_EQ(Eval("c:GetSideOffset(SIDE_LEFT)"), std::to_string(1 - 200));
    Run("c:SetExtX(5); c:SetExtW(6)");
    // ExtX and ExtW are set independently, and the untouched ExtY stays 0.
    EXPECT_EQ(Eval("c:GetExtX()..' '..c:GetExtW()..' '..c:GetExtY()"), "5 6 0");
    // A string or nil where a coordinate is expected is rejected by the binding's argument check
    // and reported as an error naming SetPos.
    const std::string e = Error("c:SetPos('x', 2)");
    EXPECT_NE(e.find("error in function 'SetPos'"), std::string::npos) << e;
    EXPECT_NE(Error("c:SetPos(nil)").find("error in function 'SetPos'"), std::string::npos);
    Run("p:Delete()");
}

// Covers message delivery to a window and to windows that booked its messages, and the removal of
// those bookings.
TEST_F(BindWindow, MessagesAndBookings) {
    Run("t = CYOXWindow:new(); t:SetName('t'); l = CYOXWindow:new(); l:SetName('l')");
    Watch(GlobalWindow("t"));
    Watch(GlobalWindow("l"));
    // Booking returns 1 when added and 0 for an exact duplicate of message, handler and target, so
    // the listener is notified once.
    EXPECT_EQ(Eval("l:BookMsg('OnPing', 'OnHeard', t)"), "1");
    EXPECT_EQ(Eval("l:BookMsg('OnPing', 'OnHeard', t)"), "0");
    // The target receives OnPing first, then the booked listener gets OnHeard.
    Run("m = CYOXMessage:new_local(); m:int(5); t:ProcMessage('OnPing', m, l)");
    EXPECT_EQ(seen, (std::vector<std::string>{"t:OnPing", "l:OnHeard"}));
    seen.clear();
    // Unbooking returns 1 when a booking was removed; after that only the target sees OnPing.
    EXPECT_EQ(Eval("l:UnbookMsg('OnPing', 'OnHeard', t)"), "1");
    Run("t:ProcMessage('OnPing')");  // no message: an empty one
    EXPECT_EQ(seen, std::vector<std::string>{"t:OnPing"});
    seen.clear();
    // NotifyVariableChange delivers OnVariableChange to the window itself.
    Run("t:NotifyVariableChange('k', 'v')");
    EXPECT_EQ(seen, std::vector<std::string>{"t:OnVariableChange"});
    // A number where a message object is expected is a type error.
    const std::string e = Error("t:ProcMessage('OnPing', 5)");
    EXPECT_NE(e.find("error in function 'ProcMessage'"), std::string::npos) << e;
    Run("t:Delete(); l:Delete()");
}

// GetAttributeNameRef maps 'Class:Group:item' names to integer indices: the name attribute is 2,
// the IsVisible status is 13, and unknown names give -1.
TEST_F(BindWindow, Attributes) {
    Run("w = CYOXWindow:new(); w:SetName('named')");
    EXPECT_EQ(Eval("w:GetAttributeNameRef('CYOXWindow:Attribute:name')"), "2");
    EXPECT_EQ(Eval("w:GetAttributeNameRef('CYOXWindow:Status:IsVisible')"), "13");
    EXPECT_EQ(Eval("w:GetAttributeNameRef('no:such:item')"), "-1");
    // An invalid index reads as an empty string rather than an error.
    EXPECT_EQ(Eval("w:GetAttribute(-1)"), "");
    EXPECT_EQ(Eval("w:GetAttribute(2)"), "named");
    // Writing index 2 goes straight to the window's name.
    Run("w:SetAttribute(2, 'renamed')");
    EXPECT_EQ(Eval("w:GetName()"), "renamed");
    EXPECT_EQ(Eval("type(w:GetAddress(2))"), "userdata");
    // Without an index, GetAddress returns nil.
    EXPECT_EQ(Eval("w:GetAddress()"), "nil");
    Run("w:Delete()");
}

// Follows one render object from script creation through ownership by a window to destruction by
// DelRender.
TEST_F(BindWindow, RenderObjectsMoveFromScriptToWindow) {
    Run("w = CYOXWindow:new(); w:SetName('w')");
    // An unknown class name gives nil instead of an object.
    EXPECT_EQ(Eval("IRender:CreateRender('NoSuchClass')"), "nil");
    Run("r = IRender:CreateRender('TestRender'); r:SetName('first')");
    // GetID reports the class name, and the owner is nil until a window takes the object.
    EXPECT_EQ(Eval("r:GetID()..' '..r:GetName()..' '..tostring(r:GetOwner())"),
              "TestRender first nil");
    // AddRender hands the object to w. A second AddRender of the same object returns false and
    // leaves the owner unchanged.
    EXPECT_EQ(Eval("w:AddRender(r)"), "true");
    EXPECT_EQ(Eval("r:GetOwner() == w"), "true");
    // Taken once: a second window does not get it.
    Run("v = CYOXWindow:new()");
    EXPECT_EQ(Eval("v:AddRender(r)"), "false");
    // A clone is a separate object with no owner, so it can be added beside the original.
    Run("s = r:Clone(); s:SetName('second'); w:AddRender(s)");
    // Render indexes count from 0; index 2 is past the two objects and gives nil.
    EXPECT_EQ(Eval("w:GetRenderByIndex(1):GetName()"), "second");
    EXPECT_EQ(Eval("w:GetRenderByIndex(2)"), "nil");
    // The lookup matches 'second' by name and 'TestRender' by ID. Both objects have that ID, and
    // the test expects the first one in list order.
    EXPECT_EQ(Eval("w:GetRender('second') == s and w:GetRender('TestRender') == r"), "true");
    // The list comes back as a Lua table indexed from 1.
    EXPECT_EQ(Eval("(function() local t = w:GetRenderList() return #t..' '..t[1]:GetName() "
                   "end)()"),
              "2 first");
    // Variables and attributes.
    Run("r.nLayer = 3; r.IsVisible = 0; r.nBlendMode = 4");
    CYOXWindow* w = GlobalWindow("w");
    ASSERT_NE(w, nullptr);
    IRender* first = w->GetRenderByIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nLayer, 3);
    EXPECT_EQ(first->IsVisible, 0);
    EXPECT_EQ(Eval("r.nBlendMode"), "4");
    Run("i = r:GetAttributeNameRef('TestRender:nValue')");
    EXPECT_NE(Eval("i"), "-1");
    // The value arrives as the string '41' and is stored as the integer 41 in nValue.
    Run("r:SetAttribute(i, '41')");
    EXPECT_EQ(static_cast<TestRender*>(first)->nValue, 41);
    EXPECT_EQ(Eval("r:GetAttribute(i)"), "41");
    EXPECT_EQ(Eval("tolua.type(r:GetCfg())"), "IYOXCoreCfg");
    // Order.
    Run("w:RenderLayerUp(r)");
    EXPECT_EQ(Eval("w:GetRenderByIndex(0):GetName()"), "second");
    // A render object of a window cannot be deleted by the script.
    EXPECT_NE(Error("r:delete()").find("belongs to the engine"), std::string::npos);
    // DelRender destroys it; the script's handle goes dead.
    EXPECT_EQ(Eval("w:DelRender(r)"), "true");
    // Only the clone is left on the window.
    EXPECT_EQ(w->GetRenderCount(), 1);
    EXPECT_NE(Error("r:GetName()").find("deleted"), std::string::npos);
    Run("w:Delete(); v:Delete()");
}

// Checks that handles to render objects destroyed outside the script raise Lua errors on every
// later use.
TEST_F(BindWindow, RenderObjectsThatGoAwayAreErrorsNotMemory) {
    Run("w = CYOXWindow:new(); r = IRender:CreateRender('TestRender'); w:AddRender(r)");
    CYOXWindow* w = GlobalWindow("w");
    ASSERT_NE(w, nullptr);
    // Removed by the engine, not by the script.
    w->DelRender(w->GetRenderByIndex(0));
    const std::string e = Error("r:GetName()");
    EXPECT_NE(e.find("render object that no longer exists"), std::string::npos) << e;
    // Reading a field fails the same way as calling a method.
    EXPECT_NE(Error("return r.nLayer").find("deleted"), std::string::npos);
    // The same when the window is flushed away with its objects.
    Run("r2 = IRender:CreateRender('TestRender'); w:AddRender(r2)");
    EXPECT_EQ(Eval("r2:GetID()"), "TestRender");
    Run("w:Delete()");
    EXPECT_EQ(Eval("r2:GetID()"), "TestRender");  // deleted, not flushed yet
    // Flushing destroys the deleted window and the render objects it owned; from then on even a
    // field write through r2 fails.
    context->FlushDeletedWindows();
    EXPECT_NE(Error("r2.nLayer = 1").find("no longer exists"), std::string::npos);
    // A script object that no window took is collected.
    Run("r3 = IRender:CreateRender('TestRender'); r3 = nil; collectgarbage()");
    // ... or freed by its script.
    Run("r4 = IRender:CreateRender('TestRender'); r4:delete()");
    // After the script's own delete, any later call reports the object as deleted.
    EXPECT_NE(Error("r4:GetID()").find("deleted"), std::string::npos);
}

// Checks that a render object's ProcMessage runs its handler with the owning window and refuses
// any other window.
TEST_F(BindWindow, RenderProcMessageUsesTheOwnerWindow) {
    Run("w = CYOXWindow:new(); w:SetName('w'); r = IRender:CreateRender('TestRender'); "
        "w:AddRender(r); other = CYOXWindow:new()");
    CYOXWindow* w = GlobalWindow("w");
    ASSERT_NE(w, nullptr);
    auto* ro = static_cast<TestRender*>(w->GetRenderByIndex(0));
    std::vector<std::string> handled;
    // The handler lambda captures nothing, so it reaches the local result vector through a static
    // pointer set just before registration.
    static std::vector<std::string>* sink;
    sink = &handled;
    ro->RegisterHandler("OnProbe", [](IRender*, const char* name, CYOXWindow* window,
                                      CYOXMessage& msg, CYOXWindow*) {
        int32_t v = 0;
        // Reads the one int the script wrote with m:int(8).
        msg.SerialInt(v);
        sink->push_back(window->GetName().str() + ":" + name + ":" + std::to_string(v));
    });
    // With nil for the window, the owner is used: both calls report window 'w' and value 8.
    Run("m = CYOXMessage:new_local(); m:int(8); r:ProcMessage(nil, 'OnProbe', m)");
    Run("r:ProcMessage(w, 'OnProbe', m)");
    EXPECT_EQ(handled, (std::vector<std::string>{"w:OnProbe:8", "w:OnProbe:8"}));
    // Passing a window that does not own the object is an error, and ownership stays with w.
    EXPECT_NE(Error("r:ProcMessage(other, 'OnProbe', m)").find("belongs to another window"),
              std::string::npos);
    EXPECT_EQ(ro->GetOwner(), w);
    Run("w:Delete(); other:Delete()");
}

// Round-trips windows through files and through a message buffer.
TEST_F(BindWindow, ChildListsAndSingleWindowsFromFiles) {
    Run("p = CYOXWindow:new(); x = CYOXWindow:new(); x:SetName('x'); p:AddChild(x); "
        "y = CYOXWindow:new(); y:SetName('y'); p:AddChild(y)");
    EXPECT_EQ(Eval("p:SaveChildsToFile('list.child')"), "true");
    // Loading into a WndArray creates the saved children in order (x, y) with no parent.
    Run("wa = WndArray:new_local(); ok = wa:load('list.child')");
    EXPECT_EQ(
        Eval("tostring(ok)..' '..wa:size()..' '..wa:get(0):GetName()..' '..wa:get(1):GetName()"),
        "true 2 x y");
    EXPECT_EQ(Eval("wa:get(0):GetParent()"), "nil");
    // A failed load returns false and keeps the array's earlier two entries.
    EXPECT_EQ(Eval("tostring(wa:load('missing.child'))..' '..wa:size()"), "false 2");
    Run("q = CYOXWindow:new(); got = WndArray:new_local()");
    // LoadChildsFromFile attaches the loaded windows to q and also lists them in got.
    EXPECT_EQ(Eval("q:LoadChildsFromFile('list.child', got)"), "true");
    EXPECT_EQ(Eval("q:GetChildCount()..' '..got:size()..' '..got:get(1):GetName()"), "2 2 y");
    EXPECT_EQ(Eval("got:get(1):GetParent() == q"), "true");
    // One stored window: the child list's first window is not one, so build one.
    CYOXWindow* x = GlobalWindow("x");
    ASSERT_NE(x, nullptr);
    // Serial first writes x into m. After setMode(SM_READ), the same call on z reads the data
    // back, so z takes the name 'x'.
    Run("m = CYOXMessage:new_local(); x:Serial(m); m:setMode(SM_READ); "
        "z = CYOXWindow:new(); z:Serial(m)");
    EXPECT_EQ(Eval("z:GetName()"), "x");
    EXPECT_EQ(Eval("CYOXWindow:LoadWindow('missing.ui')"), "nil");
    // Windows loaded into wa have no parent, so each one is deleted separately.
    Run("p:Delete(); q:Delete(); z:Delete(); wa:get(0):Delete(); wa:get(1):Delete()");
}

// Covers state changes, selection, visibility, hit tests, capture, modal, cloning, z-order and
// layout helpers on a child w of p.
TEST_F(BindWindow, StateSelectionInputAndCopies) {
    Run("p = CYOXWindow:new(); p:SetName('p'); w = CYOXWindow:new(); w:SetName('w'); "
        "p:AddChild(w)");
    Watch(GlobalWindow("w"));
    // SetState sends its messages only with notify 1.
    Run("w:SetState(3)");
    EXPECT_TRUE(seen.empty());
    Run("w:SetState(4, 1)");
    EXPECT_EQ(seen, (std::vector<std::string>{"w:OnStateExit", "w:OnStateEnter"}));
    EXPECT_EQ(Eval("w:GetState()..' '..w:GetOldState()"), "4 4");
    seen.clear();
    // Selection needs IsCanBeSelected.
    EXPECT_EQ(Eval("w:SetSelected(true)"), "false");
    Run("w:SetBit(STATUS_IsCanBeSelected)");
    // Once the bit is set, SetSelected returns true and sends OnSelected.
    EXPECT_EQ(Eval("tostring(w:SetSelected(true))..' '..tostring(w:IsSelected())"), "true true");
    EXPECT_EQ(seen, std::vector<std::string>{"w:OnSelected"});
    seen.clear();
    Run("w:Hide()");
    EXPECT_EQ(Eval("w:IsVisible()"), "false");
    // Hide and Show each send one message; HideChildren adds none, since only OnHide and OnShow
    // are expected.
    Run("w:Show(); w:HideChildren(true)");
    EXPECT_EQ(Eval("tostring(w:IsVisible())..' '..tostring(w:IsHideChildren())"), "true true");
    EXPECT_EQ(seen, (std::vector<std::string>{"w:OnHide", "w:OnShow"}));
    seen.clear();
    // Hit tests and capture. The window lies at (40, 40)-(90, 90) on screen.
    EXPECT_EQ(Eval("p:HitTest(50, 50) == w and p:HitTest(50, 50, false) == w"), "true");
    EXPECT_EQ(Eval("p:HitTest(30, 30) == p"), "true");
    EXPECT_EQ(Eval("p:HitTest(30, 30, false)"), "nil");
    Run("w:Hide()");
    // A hidden w is skipped by HitTest, but HitTest0 still finds it.
    EXPECT_EQ(Eval("p:HitTest(50, 50) == p and p:HitTest0(50, 50) == w"), "true");
    // IsCanFocus is set before SetCapture, and the test then expects focus as well as capture.
    Run("w:Show(); w:SetBit(STATUS_IsCanFocus); w:SetCapture()");
    EXPECT_EQ(Eval("tostring(w:IsCapture())..' '..tostring(w:IsFocus())"), "true true");
    Run("w:SetModal(w)");
    EXPECT_EQ(context->GetWindowMgr().GetModal(), GlobalWindow("w"));
    // SetModal with no argument clears the manager's modal window to null.
    Run("p:SetModal()");
    EXPECT_EQ(context->GetWindowMgr().GetModal(), nullptr);
    // Copies, layout helpers and z-order.
    Run("c = w:Clone()");
    EXPECT_EQ(Eval("c:GetName()..' '..tostring(c:GetParent())..' '..tostring(c == w)"),
              "w nil false");
    // After TopMost on c and then LayerDown(c), w is expected to be the last child again.
    Run("p:AddChild(c); c:TopMost(); p:LayerDown(c)");
    EXPECT_EQ(Eval("p:GetLastChild() == w"), "true");
    // Zoom(2) doubles the default width of 50 to 100.
    Run("w:Zoom(2)");
    EXPECT_EQ(Eval("w:GetWidth()"), "100");
    // Centering a 10 x 10 window in the 50 x 50 parent gives (50 - 10) / 2 = 20 on each axis.
    Run("w:SetWidth(10); w:SetHeight(10); w:MoveToCenter()");
    EXPECT_EQ(Eval("w:GetPos().x..' '..w:GetPos().y"), "20 20");
    EXPECT_EQ(Eval("(function() local r = p:GetVisualFrame(true, false) "
                   "return r.left..' '..r.right end)()"),
              "40 90");  // w is 10 x 10 in the middle, its copy c still 50 x 50 at (20, 20)
    Run("p:Delete(); c:Delete()");
}

// me stays at the default (20, 20), near is at (25, 20) and far is at (60, 20). GetCloseSiblings
// collects both siblings within 100, nearest first.
TEST_F(BindWindow, CloseSiblingsNearestFirst) {
    Run("p = CYOXWindow:new(); me = CYOXWindow:new(); p:AddChild(me)");
    Run("far = CYOXWindow:new(); far:SetName('far'); p:AddChild(far); far:SetPos(60, 20)");
    Run("near = CYOXWindow:new(); near:SetName('near'); p:AddChild(near); near:SetPos(25, 20)");
    Run("wa = WndArray:new_local(); me:GetCloseSiblings('', 100, wa)");
    EXPECT_EQ(Eval("wa:size()..' '..wa:get(0):GetName()"), "2 near");
    // Both windows are on y = 20, so the distance is 60 - 20 = 40. It is printed with %.0f because
    // the value may not be an integer.
    EXPECT_EQ(Eval("string.format('%.0f', me:Distance(far))"), "40");
    Run("p:Delete()");
}

}  // namespace
