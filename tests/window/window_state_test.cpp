/*
 * Tests a window's show/hide messages, effective visibility, frame windows, state changes,
 * selection, status bits, extents and mask on a fixed tree. Every window's recorder appends
 * "name:message" to the shared log in delivery order, and tests check that log or the recorder's
 * copied bytes.
 */
#include <algorithm>
#include <cstring>

#include "common/CYOXMessage.h"
#include "window/CYOXWindowMgr.h"
#include "window_test_helpers.h"

namespace {

class StateTest : public WindowTest {
protected:
    // b is hidden before any recorder is added, so neither building the tree nor that hide reaches
    // the log. Clearing the log afterwards drops whatever adding the recorders logged, so each
    // test starts from an empty log.
    void SetUp() override {
        WindowTest::SetUp();
        root = NewRoot("root");
        // root > p > (a > a1, b hidden > b1, c)
        p = NewWindow("p");
        a = NewWindow("a");
        a1 = NewWindow("a1");
        b = NewWindow("b");
        b1 = NewWindow("b1");
        c = NewWindow("c");
        root->AddChild(p);
        p->AddChild(a);
        a->AddChild(a1);
        p->AddChild(b);
        b->AddChild(b1);
        p->AddChild(c);
        b->Hide();
        for (CYOXWindow* w : {root, p, a, a1, b, b1, c})
            AddRecorder(w, w->GetName().str(), &log);
        log.clear();
    }
    CYOXWindow *root, *p, *a, *a1, *b, *b1, *c;
};

// OnHide goes to p first and then to its visible descendants depth-first. b and b1 get nothing
// because b was already hidden.
TEST_F(StateTest, HidingAParentSkipsChildrenThatAreHiddenThemselves) {
    p->Hide();
    EXPECT_EQ(log, (EventLog{"p:OnHide", "a:OnHide", "a1:OnHide", "c:OnHide"}));
    log.clear();
    p->Hide();
    EXPECT_TRUE(log.empty()) << "already hidden";
}

// Show sets the window's own bit even under a hidden ancestor, but OnShow reaches only windows
// that end up effectively visible. Once p shows, b and b1 join in tree order.
TEST_F(StateTest, ShowingSendsOnlyToEffectivelyVisibleWindows) {
    p->Hide();
    log.clear();
    b->Show();  // parent hidden: the bit is set, nobody is told
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(b->IsBitSet(STATUS_IsVisible));
    EXPECT_FALSE(b->IsVisible());

    p->Show();
    EXPECT_EQ(log,
              (EventLog{"p:OnShow", "a:OnShow", "a1:OnShow", "b:OnShow", "b1:OnShow", "c:OnShow"}));
    log.clear();
    p->HideChildren(true);
    p->Hide();
    log.clear();
    p->Show();
    EXPECT_EQ(log, EventLog{"p:OnShow"}) << "children of a window that hides them";
}

// IsVisible needs the window's own bit, every ancestor visible and no ancestor with HideChildren
// set. A window that hides its children still counts itself as visible.
TEST_F(StateTest, EffectiveVisibility) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        CYOXWindow* w;
        bool visible;
    };
    const Case cases[] = {
        {"plain", [] {}, a1, true},
        {"own bit clear", [] {}, b, false},
        {"parent hidden", [] {}, b1, false},
        {"grandparent hides children", [this] { p->HideChildren(true); }, a1, false},
        {"parent hides children, own bit set", [this] { p->HideChildren(true); }, a, false},
        {"the hiding window itself", [this] { p->HideChildren(true); }, p, true},
    };
    for (const Case& k : cases) {
        // Setups may turn HideChildren on, so it is reset before each case; otherwise one case
        // would leak into the next.
        p->HideChildren(false);
        k.setup();
        EXPECT_EQ(k.w->IsVisible(), k.visible) << k.what;
    }
}

// Showing a frame window moves it to its parent's last child and makes it the manager's modal
// window.
TEST_F(StateTest, FrameWindowsRiseAndBecomeModal) {
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    a->SetBit(STATUS_IsFrameWindow);
    a->Hide();
    a->Show();
    EXPECT_EQ(p->GetLastChild(), a) << "raised to the top";
    EXPECT_EQ(mgr.GetModal(), a);
    p->Hide();
    EXPECT_EQ(mgr.GetModal(), nullptr) << "a hidden modal window is dropped";
}

// Only mode 1 sends OnStateExit/OnStateEnter and updates the old state. Other modes just store the
// state, so old state stays at its creation value 255.
TEST_F(StateTest, SetStateNotifiesOnlyRealChanges) {
    RecordingRender* r = static_cast<RecordingRender*>(a->GetRender("a"));
    a->SetState(3, 0);
    EXPECT_EQ(a->GetState(), 3);
    a->SetState(3, 1);
    a->SetState(5, 2);  // only exactly 1 notifies
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a->GetState(), 5);
    EXPECT_EQ(a->GetOldState(), 255);

    a->SetState(7, 1);
    ASSERT_EQ(log, (EventLog{"a:OnStateExit", "a:OnStateEnter"}));
    // "OnStateExit": uint8 5, int32 7; "OnStateEnter": int32 7, uint8 7.
    EXPECT_EQ(r->seen[0].bytes, (std::vector<uint8_t>{5, 7, 0, 0, 0}));
    EXPECT_EQ(r->seen[1].bytes, (std::vector<uint8_t>{7, 0, 0, 0, 7}));
    EXPECT_EQ(a->GetOldState(), 7);

    // An enter handler that moves on leaves its state in old state.
    r->action = [this](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
        if (std::strcmp(name, "OnStateEnter") == 0) a->SetState(8, 0);
    };
    a->SetState(1, 1);
    EXPECT_EQ(a->GetState(), 8);
    EXPECT_EQ(a->GetOldState(), 8);
}

// SetSelected returns whether the window ends up selected. Selecting sends OnSelected to the
// window, then OnChildSelected to its parent with the window as sender.
TEST_F(StateTest, SelectionRules) {
    EXPECT_FALSE(a->SetSelected(true)) << "not selectable";
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a->IsSelected());

    a->SetBit(STATUS_IsCanBeSelected);
    EXPECT_TRUE(a->SetSelected(true));
    EXPECT_EQ(log, (EventLog{"a:OnSelected", "p:OnChildSelected"}));
    EXPECT_EQ(static_cast<RecordingRender*>(p->GetRender("p"))->seen.back().sender, a);
    log.clear();
    EXPECT_TRUE(a->SetSelected(true));
    EXPECT_TRUE(log.empty()) << "already selected";

    a->DelBit(STATUS_IsCanBeSelected);
    EXPECT_FALSE(a->IsSelected()) << "the selected bit alone does not count";
    a->SetBit(STATUS_IsCanBeSelected);
    EXPECT_FALSE(a->SetSelected(false));
    EXPECT_EQ(log, EventLog{"a:OnUnselected"});
}

// After SetDirty the status reads 1. STATUS_UserBitStart + 7 must land on bit 31, giving
// 0x80000001. Indices outside 0..31, such as 32, -1 and 40, leave the status unchanged.
TEST_F(StateTest, StatusBits) {
    a->SetDirty();  // the cache bit is not what this test is about
    EXPECT_EQ(a->GetStatus(), 1u);
    a->SetBit(STATUS_UserBitStart + 7);
    EXPECT_TRUE(a->IsBitSet(31));
    a->SetBit(32);
    a->SetBit(-1);
    EXPECT_FALSE(a->IsBitSet(32));
    EXPECT_EQ(a->GetStatus(), 0x80000001u);
    a->DelBit(31);
    a->DelBit(40);
    EXPECT_EQ(a->GetStatus(), 1u);
    const std::pair<int, bool (CYOXWindow::*)() const> named[] = {
        {STATUS_IsCanFocus, &CYOXWindow::IsCanFocus},
        {STATUS_IsClipChildren, &CYOXWindow::IsClipChildren},
        {STATUS_IsExternWindow, &CYOXWindow::IsExternWnd},
        {STATUS_IsFrameWindow, &CYOXWindow::IsFrameWindow},
        {STATUS_IsHideChildren, &CYOXWindow::IsHideChildren},
        {STATUS_IsCanBeSelected, &CYOXWindow::IsCanBeSelected},
    };
    // c never gets these bits in the fixture, so each getter starts false and turns true once its
    // bit is set.
    for (auto [bit, getter] : named) {
        EXPECT_FALSE((c->*getter)()) << bit;
        c->SetBit(bit);
        EXPECT_TRUE((c->*getter)()) << bit;
    }
}

// Width and height both send OnExtSized with the current pair. Setting width first therefore
// carries height 0, giving {6, 0}, and setting height then gives {6, 7}.
TEST_F(StateTest, ExtMarginMessages) {
    RecordingRender* r = static_cast<RecordingRender*>(a->GetRender("a"));
    a->SetExtX(4);
    a->SetExtY(5);
    a->SetExtW(6);
    a->SetExtH(7);
    EXPECT_EQ(log, (EventLog{"a:OnExtX", "a:OnExtY", "a:OnExtSized", "a:OnExtSized"}));
    EXPECT_EQ(ReadInts(r->seen[0].bytes), std::vector<int32_t>{4});
    EXPECT_EQ(ReadInts(r->seen[1].bytes), std::vector<int32_t>{5});
    EXPECT_EQ(ReadInts(r->seen[2].bytes), (std::vector<int32_t>{6, 0}));
    EXPECT_EQ(ReadInts(r->seen[3].bytes), (std::vector<int32_t>{6, 7}));
}

// SetMask asks the context's invalidate callback for one redraw of the window's own rectangle.
TEST_F(StateTest, DrawingRequestsGoThroughTheInvalidationReceiver) {
    invalidated.clear();
    a->SetMask(1, 2, 3, 4);
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0], a->GetRect());
    EXPECT_EQ(a->GetMask()[3], 4);
    invalidated.clear();
    ctx->SetInvalidateCallback(nullptr);
    a->SetMask(9, 9, 9, 9);  // nobody listening: nothing happens
    EXPECT_TRUE(invalidated.empty());
}

}  // namespace
