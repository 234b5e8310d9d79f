/*
 * Tests window geometry. It checks how layout values (edge offsets, anchoring sides, percent mode,
 * hot-point alignment, limits, extern extents) become a cached screen rectangle inside the parent
 * area. It also checks which changes send OnMove, OnSized or OnZoom and which screen regions they
 * invalidate. The tests show that a child created by Build sits at (20, 20) inside the root and is
 * 50 by 50. Rectangles are written as left, right, top, bottom. Layout edits only show in the
 * rectangle after SetDirty, which is why the tests call it after changing the layout directly.
 */
#include <cmath>
#include <cstring>

#include "common/CYOXMessage.h"
#include "window_test_helpers.h"

namespace {

class GeometryTest : public WindowTest {
protected:
    // A root at rect and one child at the creation position.
    void Build(const YOXRect& rootRect) {
        // Clears both the event log and the invalidation list, so each test sees only what its own
        // geometry calls produce.
        root = NewRoot("root", rootRect);
        child = NewWindow("child");
        root->AddChild(child);
        rec = AddRecorder(child, "child", &log);
        log.clear();
        invalidated.clear();
    }
    CYOXWindow* root = nullptr;
    CYOXWindow* child = nullptr;
    RecordingRender* rec = nullptr;
};

// With root at (100, 50), moving to (30, 10) gives (130, 180, 60, 110). OnMove carries the new
// centre on screen: (130 + 180) / 2 = 155 and (60 + 110) / 2 = 85.
TEST_F(GeometryTest, SetPosMovesSendsOnMoveAndInvalidatesBothPlaces) {
    Build({100, 300, 50, 150});
    child->SetPos({30, 10});
    EXPECT_EQ(child->GetRect(), YOXRect(130, 180, 60, 110));
    EXPECT_EQ(child->GetPos(), YOXPoint(30, 10));
    ASSERT_EQ(log, EventLog{"child:OnMove"});
    EXPECT_EQ(ReadInts(rec->seen[0].bytes), (std::vector<int32_t>{155, 85}))
        << "new hot position (centre) on screen";
    ASSERT_FALSE(invalidated.empty());
    // The old rectangle (120, 170, 70, 120) and the new one merge to (120, 180, 60, 120), which is
    // then grown by one on every side.
    EXPECT_EQ(invalidated.back(), YOXRect(119, 181, 59, 121)) << "old and new, grown by one";
}

// With this limit, a requested left of 80 is held at 50. The right edge stays at the requested 80
// + 50 = 130, so the window widens to 80 instead of shifting.
TEST_F(GeometryTest, SetPosHonoursLimits) {
    Build({0, 200, 0, 100});
    CYOXLayout& l = child->GetLayout();
    l.limitLeft = {0, 50, 1};
    child->SetPos({80, 20});
    EXPECT_EQ(l.nLeft, 50);
    EXPECT_EQ(l.nRight, 130);
    EXPECT_EQ(child->GetRect().left, 50);
}

// A window without a parent has an empty reference size, so a percent layout cannot convert the
// move. Its layout stays unchanged and no OnMove is sent.
TEST_F(GeometryTest, PercentLayoutAgainstEmptyReferenceCannotMove) {
    CYOXWindow* w = NewWindow("w");
    AddRecorder(w, "w", &log);
    w->GetLayout().bPercent = 1;
    const CYOXLayout before = w->GetLayout();
    w->SetPos({5, 5});
    EXPECT_EQ(w->GetLayout().nLeft, before.nLeft);
    EXPECT_TRUE(log.empty()) << "no OnMove";
}

// Re-anchoring an edge converts its offset so that the on-screen edge stays put. Left 20 measured
// from the right of a 200-wide parent becomes 20 - 200 = -180.
TEST_F(GeometryTest, ReanchoringKeepsTheEdge) {
    Build({0, 200, 0, 100});
    const YOXRect before = child->GetRect();
    ASSERT_TRUE(child->SetAligned(SIDE_LEFT, ALIGNED_RIGHT));
    EXPECT_EQ(child->GetLayout().nLeft, -180);  // 20 - 200
    EXPECT_EQ(child->GetRect(), before);

    struct Case {
        int side, align;
    };
    // Walks through several side and alignment pairs in a row. Each conversion must keep the
    // rectangle exactly, so errors would accumulate across the steps. A side number out of range
    // is refused.
    const Case cases[] = {{SIDE_TOP, 2},   {SIDE_RIGHT, 1}, {SIDE_BOTTOM, 1}, {SIDE_LEFT, 2},
                          {SIDE_RIGHT, 2}, {SIDE_TOP, 1},   {SIDE_LEFT, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(child->SetAligned(c.side, c.align));
        EXPECT_EQ(child->GetRect(), before) << c.side << "/" << c.align;
    }
    EXPECT_FALSE(child->SetAligned(7, 0));
}

// Same conversion with a left of 10: 10 - 200 = -190, and the screen left stays at 10.
TEST_F(GeometryTest, ReanchorExampleLeftTenAgainstWidth200) {
    Build({0, 200, 0, 100});
    child->NormalAligned({10, 60, 20, 70});
    child->SetDirty();
    child->SetAligned(SIDE_LEFT, ALIGNED_RIGHT);
    EXPECT_EQ(child->GetLayout().nLeft, -190);
    EXPECT_EQ(child->GetRect().left, 10);
}

// SetSideAligned changes the anchor without marking the window dirty. Even after an explicit
// SetDirty the rectangle is unchanged. A window without a parent refuses it.
TEST_F(GeometryTest, SideAlignedOnlyWithParentAndWithoutDirtyMark) {
    Build({0, 200, 0, 100});
    const YOXRect before = child->GetRect();
    EXPECT_TRUE(child->SetSideAligned(SIDE_RIGHT, ALIGNED_RIGHT));
    EXPECT_FALSE(child->IsDirty());
    child->SetDirty();
    EXPECT_EQ(child->GetRect(), before);
    EXPECT_FALSE(root->SetSideAligned(SIDE_RIGHT, ALIGNED_RIGHT));
}

// The local rect is (10, 30, 20, 60) inside a root at (100, 50). Bottom-right alignment takes the
// corner (30, 60) and adds the offset (3, 4), giving (33, 64). On screen that is (133, 114).
// GetHotPosByRect with the same rect agrees.
TEST_F(GeometryTest, HotPositionAlign5WithOffsets) {
    Build({100, 300, 50, 150});
    child->NormalAligned({10, 30, 20, 60});
    child->SetDirty();
    child->SetHotAlign(ALIGN_BOTTOMRIGHT);
    child->SetHotOffset(3, 4);
    EXPECT_EQ(child->GetRect(), YOXRect(110, 130, 70, 110));
    EXPECT_EQ(child->GetHotPos(false), YOXPoint(33, 64));
    EXPECT_EQ(child->GetHotPos(true), YOXPoint(133, 114));
    YOXPoint p;
    child->GetHotPosByRect({10, 30, 20, 60}, p, true);
    EXPECT_EQ(p, YOXPoint(33, 64));
}

// For every alignment from 0 to 6, setting the hot point and reading it back must return the same
// point, both in local and in screen coordinates. A negative offset is used so that its sign
// matters.
TEST_F(GeometryTest, SetHotPosRoundTripsForEveryAlign) {
    Build({100, 300, 50, 150});
    child->SetHotOffset(-2, 5);
    for (int align = 0; align <= 6; ++align) {
        child->SetHotAlign(align);
        child->SetHotPos({50, 70}, false);
        EXPECT_EQ(child->GetHotPos(false), YOXPoint(50, 70)) << align;
        child->SetHotPos({210, 120}, true);
        EXPECT_EQ(child->GetHotPos(true), YOXPoint(210, 120)) << align;
    }
}

// The round trip must also hold when the parent is an extern window shifted by ExtX.
TEST_F(GeometryTest, HotPositionUnderAnExternParent) {
    Build({100, 300, 50, 150});
    root->SetBit(STATUS_IsExternWindow);
    root->SetExtX(10);
    child->SetHotPos({200, 100}, true);
    EXPECT_EQ(child->GetHotPos(true), YOXPoint(200, 100));
}

// Percent values are hundredths of a percent of the reference size. 2500 and 7500 of 400 give 100
// and 300, and 5000 of 200 gives 100.
TEST_F(GeometryTest, PercentLayoutAndPercentSwitch) {
    Build({0, 400, 0, 200});
    CYOXLayout& l = child->GetLayout();
    l.bPercent = 1;
    l.nLeft = 2500;
    l.nRight = 7500;
    l.nTop = 0;
    l.nBottom = 5000;
    child->SetDirty();
    EXPECT_EQ(child->GetRect(), YOXRect(100, 300, 0, 100));

    CYOXWindow* other = NewWindow("o");
    root->AddChild(other);
    const YOXRect before = other->GetRect();
    // Switching to percent converts the current offsets without moving the window: 20 of 400
    // becomes 500, and 20 of 200 becomes 1000. Switching back restores 20.
    ASSERT_TRUE(other->SetPercent(true));
    EXPECT_EQ(other->GetLayout().nLeft, 500);  // 20 of 400
    EXPECT_EQ(other->GetLayout().nTop, 1000);  // 20 of 200
    EXPECT_EQ(other->GetRect(), before);
    ASSERT_TRUE(other->SetPercent(false));
    EXPECT_EQ(other->GetLayout().nLeft, 20);
    EXPECT_EQ(other->GetRect(), before);

    CYOXWindow* lonely = NewWindow("lonely");
    EXPECT_FALSE(lonely->SetPercent(true)) << "no reference size";
}

// Zoom scales each child before the window's own layout, then sends OnZoom to the window's own
// object last. Pixel offsets double (20 to 40, 70 to 140, render right 5 to 10, root right 400 to
// 800), while the percent offset 1000 is unchanged.
TEST_F(GeometryTest, ZoomScalesChildrenFirstThenSelfAndRenderObjects) {
    Build({0, 400, 0, 400});
    CYOXWindow* pc = NewWindow("pc");
    root->AddChild(pc);
    pc->GetLayout().bPercent = 1;
    pc->GetLayout().nLeft = 1000;
    AddRecorder(pc, "pc", &log);
    AddRecorder(root, "root", &log);
    rec->LayoutRect.nRight = 5;
    log.clear();

    root->Zoom(2.0f);
    EXPECT_EQ(log, (EventLog{"child:OnZoom", "pc:OnZoom", "root:OnZoom"}));
    EXPECT_EQ(child->GetLayout().nLeft, 40);
    EXPECT_EQ(child->GetLayout().nBottom, 140);
    EXPECT_EQ(rec->LayoutRect.nRight, 10);
    EXPECT_EQ(pc->GetLayout().nLeft, 1000) << "percent layouts do not zoom";
    EXPECT_EQ(root->GetLayout().nRight, 800);
    EXPECT_EQ(child->GetRect(), YOXRect(40, 140, 40, 140));
}

// The rectangle is cached. Editing the layout changes nothing until the parent's SetDirty, which
// also marks the child.
TEST_F(GeometryTest, RectangleIsCachedUntilSetDirty) {
    Build({0, 200, 0, 100});
    const YOXRect before = child->GetRect();
    child->GetLayout().nLeft = 0;
    EXPECT_EQ(child->GetRect(), before);
    EXPECT_FALSE(child->IsDirty());
    root->SetDirty();  // dirties the subtree
    EXPECT_TRUE(child->IsDirty());
    EXPECT_EQ(child->GetRect().left, 0);
}

// An extern parent's area is its rect shifted by ExtX and ExtY and enlarged by ExtW and ExtH. That
// gives left 100 + 10, right 300 + 10 + 20, top 50 + 5 and bottom 150 + 5 + 30. The child then
// sits at (20, 20) inside that area.
TEST_F(GeometryTest, ExternParentEnlargesTheChildArea) {
    Build({100, 300, 50, 150});
    root->SetBit(STATUS_IsExternWindow);
    root->SetExtX(10);
    root->SetExtY(5);
    root->SetExtW(20);
    root->SetExtH(30);
    root->SetDirty();  // W/H changes do not mark anything dirty themselves
    EXPECT_EQ(child->GetParentArea(), YOXRect(110, 330, 55, 185));
    EXPECT_EQ(child->GetRect(), YOXRect(130, 180, 75, 125));
    // Dropping ExtX to 0 moves the child back to 100 + 20 = 120 without a separate SetDirty.
    root->SetExtX(0);
    EXPECT_EQ(child->GetRect().left, 120) << "SetExtX marks the children dirty";
}

// Extents loaded from a file or set by a script may be any int32; the area's edges
// saturate instead of overflowing.
TEST_F(GeometryTest, ExternParentAreaSaturatesAtTheInt32Limits) {
    // Each sum is clamped to the int32 range. The right edge 300 + (MAX - 150) + MAX clamps to
    // MAX, and the bottom edge 150 + (MIN + 10) + MIN clamps to MIN. The edges that fit, MAX - 50
    // and MIN + 60, stay exact.
    Build({100, 300, 50, 150});
    root->SetBit(STATUS_IsExternWindow);
    root->SetExtX(INT32_MAX - 150);
    root->SetExtW(INT32_MAX);
    root->SetExtY(INT32_MIN + 10);
    root->SetExtH(INT32_MIN);
    root->SetDirty();
    EXPECT_EQ(child->GetParentArea(),
              YOXRect(INT32_MAX - 50, INT32_MAX, INT32_MIN + 60, INT32_MIN));
    root->SetExtX(INT32_MIN);
    root->SetExtW(INT32_MIN);
    root->SetExtY(INT32_MAX);
    root->SetExtH(7);
    root->SetDirty();
    // In the reversed case, left is 100 + MIN and right clamps to MIN. The top edge 50 + MAX and
    // the bottom edge 150 + MAX + 7 both clamp to MAX.
    EXPECT_EQ(child->GetParentArea(), YOXRect(INT32_MIN + 100, INT32_MIN, INT32_MAX, INT32_MAX));
    child->GetRect();  // the layout over a saturated area stays defined as well
}

// With LAYOUT_FROM_PREVIEW, b is laid out against its previous sibling's rectangle instead of the
// parent. b at (100, 30) becomes offsets (80, 10) from child at (20, 20). When child moves to the
// origin, b follows to (80, 130, 10, 60).
TEST_F(GeometryTest, LayoutFromPreviousSibling) {
    Build({0, 200, 0, 100});
    CYOXWindow* b = NewWindow("b");
    root->AddChild(b);
    b->SetPos({100, 30});
    const YOXRect before = b->GetRect();
    ASSERT_TRUE(b->SetLayoutFrom(LAYOUT_FROM_PREVIEW));
    EXPECT_EQ(b->GetRect(), before) << "switching keeps the rectangle";
    EXPECT_EQ(b->GetParentArea(), child->GetRect());

    child->SetPos({0, 0});
    EXPECT_EQ(b->GetRect(), YOXRect(80, 130, 10, 60)) << "follows its previous sibling";
    ASSERT_TRUE(b->SetLayoutFrom(LAYOUT_FROM_PARENT));
    EXPECT_EQ(b->GetRect(), YOXRect(80, 130, 10, 60));
    // Only the two known layout sources are accepted; 2 is refused.
    EXPECT_FALSE(b->SetLayoutFrom(2));
}

// Setting the current width of 50 announces nothing. The OnSized payload starts with 0 for a width
// change or 1 for a height change, followed by the new width and height.
TEST_F(GeometryTest, SetWidthAndHeightAnnounceRealChangesOnly) {
    Build({0, 200, 0, 100});
    child->SetWidth(50);
    EXPECT_TRUE(log.empty());
    child->SetWidth(80);
    child->SetHeight(30);
    ASSERT_EQ(log, (EventLog{"child:OnSized", "child:OnSized"}));
    EXPECT_EQ(ReadInts(rec->seen[0].bytes), (std::vector<int32_t>{0, 80, 50}));
    EXPECT_EQ(ReadInts(rec->seen[1].bytes), (std::vector<int32_t>{1, 80, 30}));
    EXPECT_EQ(child->GetRect(), YOXRect(20, 100, 20, 50));
    // The last change turns (20, 100, 20, 70) into (20, 100, 20, 50). Their union, grown by one,
    // is (19, 101, 19, 71).
    EXPECT_EQ(invalidated.back(), YOXRect(19, 101, 19, 71));
}

// A bottom offset of 90 with top 20 makes the height 70, which is announced as a height change
// with width 50. A window without a parent neither applies nor stores a side offset.
TEST_F(GeometryTest, SideOffsetsNeedAParent) {
    Build({0, 200, 0, 100});
    child->SetSideOffset(SIDE_BOTTOM, 90);
    ASSERT_EQ(log, EventLog{"child:OnSized"});
    EXPECT_EQ(ReadInts(rec->seen[0].bytes), (std::vector<int32_t>{1, 50, 70}));
    EXPECT_EQ(child->GetSideOffset(SIDE_BOTTOM), 90);
    EXPECT_EQ(child->GetRect().bottom, 90);
    AddRecorder(root, "root", &log);
    log.clear();
    root->SetSideOffset(SIDE_LEFT, 3);
    EXPECT_TRUE(log.empty()) << "a window without parent ignores it";
    EXPECT_EQ(root->GetSideOffset(SIDE_LEFT), 0);
}

// Each action is applied to a fresh (20, 70, 20, 70) and sets the four anchor fields as listed.
// Only "fill" moves the window, stretching it over the whole parent; the others keep the
// rectangle.
TEST_F(GeometryTest, EditorLayoutActions) {
    struct Case {
        const char* action;
        uint8_t left, top, right, bottom;
        YOXRect rect;
    };
    const Case cases[] = {
        {"fill", 0, 0, 1, 1, {0, 200, 0, 100}},       {"top", 0, 0, 0, 0, {20, 70, 20, 70}},
        {"bottom", 0, 1, 0, 1, {20, 70, 20, 70}},     {"left", 0, 0, 0, 0, {20, 70, 20, 70}},
        {"right", 1, 0, 1, 0, {20, 70, 20, 70}},      {"left_right", 0, 0, 1, 0, {20, 70, 20, 70}},
        {"top_bottom", 0, 0, 0, 1, {20, 70, 20, 70}}, {"center", 2, 2, 2, 2, {20, 70, 20, 70}},
    };
    Build({0, 200, 0, 100});
    for (const Case& c : cases) {
        child->NormalAligned({20, 70, 20, 70});
        child->SetDirty();
        ASSERT_TRUE(child->DoLayoutAction(c.action)) << c.action;
        const CYOXLayout& l = child->GetLayout();
        EXPECT_EQ(l.nLeftSide, c.left) << c.action;
        EXPECT_EQ(l.nTopSide, c.top) << c.action;
        EXPECT_EQ(l.nRightSide, c.right) << c.action;
        EXPECT_EQ(l.nBottomSide, c.bottom) << c.action;
        EXPECT_EQ(child->GetRect(), c.rect) << c.action;
    }
    // An unknown action, a window with no reference, or a layout from a previous sibling that does
    // not exist all make the action fail.
    EXPECT_FALSE(child->DoLayoutAction("diagonal"));
    EXPECT_FALSE(root->DoLayoutAction("fill")) << "no reference window";
    child->GetLayout().nLayoutFrom = LAYOUT_FROM_PREVIEW;
    EXPECT_FALSE(child->DoLayoutAction("fill")) << "no previous sibling";
}

// g lies at (10, 30, 10, 30) on screen and the hidden child is left out. With the second argument
// true the frame also covers the window's own rect, giving (10, 70, 10, 70); with false it is g's
// rect alone.
TEST_F(GeometryTest, VisualFrame) {
    Build({0, 200, 0, 100});
    CYOXWindow* g = NewWindow("g");
    child->AddChild(g);
    g->NormalAligned({-10, 10, -10, 10});
    g->SetDirty();
    CYOXWindow* hidden = NewWindow("h");
    child->AddChild(hidden);
    hidden->NormalAligned({0, 500, 0, 500});
    hidden->Hide();
    EXPECT_EQ(child->GetVisualFrame(true, true), YOXRect(10, 70, 10, 70));
    EXPECT_EQ(child->GetVisualFrame(true, false), YOXRect(10, 30, 10, 30));
    // Once the children are hidden, the frame falls back to the window's own rectangle.
    child->HideChildren(true);
    EXPECT_EQ(child->GetVisualFrame(true, false), child->GetRect());
}

// Centring a 50 by 50 child in a 200 by 100 root gives (75, 25), which is (175, 75) on screen.
// Screen (180, 100) maps back to (5, 25) inside the child.
TEST_F(GeometryTest, CentreDistanceAndScreenPositions) {
    Build({100, 300, 50, 150});
    child->MoveToCenter();
    EXPECT_EQ(child->GetPos(), YOXPoint(75, 25));
    EXPECT_EQ(child->GetScreenPos(), YOXPoint(175, 75));
    EXPECT_EQ(child->ScreenToWindowPos({180, 100}), YOXPoint(5, 25));

    CYOXWindow* b = NewWindow("b");
    root->AddChild(b);
    b->SetPos({78, 29});
    // The two windows are 3 apart in x and 4 in y, so the distance is 5.
    EXPECT_FLOAT_EQ(child->Distance(b), 5.0f);
}

TEST_F(GeometryTest, CloseSiblingsNearestFirst) {
    Build({0, 1000, 0, 1000});
    child->SetHotPos({100, 100}, false);
    struct Spot {
        const char* cls;
        int x, y;
    };
    // For "btn" the image is left out by class and x = 300 by distance. With the empty class every
    // sibling qualifies, and the image at distance 1 is the nearest.
    const Spot spots[] = {{"btn", 130, 100}, {"btn", 110, 100}, {"img", 101, 100},
                          {"btn", 300, 100}, {"btn", 100, 120}, {"btn", 100, 105}};
    std::vector<CYOXWindow*> ws;
    for (const Spot& s : spots) {
        CYOXWindow* w = NewWindow(s.cls);
        w->SetClassName(s.cls);
        root->AddChild(w);
        w->SetHotPos({s.x, s.y}, false);
        ws.push_back(w);
    }
    WndArray found;
    child->GetCloseSiblings("btn", 50, found);
    // Appended in sibling order; each new nearest is swapped to the front.
    // 130 (d30): [130]; 110 (d10): [110,130]; 120y (d20): [110,130,120y];
    // 105y (d5): [105y,130,120y,110]
    EXPECT_EQ(found, (WndArray{ws[5], ws[0], ws[4], ws[1]}));
    WndArray any;
    child->GetCloseSiblings("", 50, any);
    EXPECT_EQ(any.front(), ws[2]) << "any class";
}

// The lookup starts at the window itself and climbs its ancestors to the first one marked
// STATUS_IsIMEAjust. It returns null when none is marked.
TEST_F(GeometryTest, IMEAdjustWindowIsTheNearestMarkedAncestor) {
    Build({0, 200, 0, 100});
    CYOXWindow* g = NewWindow("g");
    child->AddChild(g);
    EXPECT_EQ(g->GetIMEAjustWindow(), nullptr);
    root->SetBit(STATUS_IsIMEAjust);
    EXPECT_EQ(g->GetIMEAjustWindow(), root);
    g->SetBit(STATUS_IsIMEAjust);
    EXPECT_EQ(g->GetIMEAjustWindow(), g);
}

// A window without a parent takes its rectangle from SetScreenRect. A right-anchored child at -20
// ends at 320 - 20 = 300, and after SetWidth(640) it ends at 620, with OnSized sent to the screen
// window.
TEST_F(GeometryTest, RootLaidOutAgainstTheScreenUsesItsStoredRectangle) {
    CYOXWindow* r = NewWindow("screen");
    AddRecorder(r, "screen", &log);
    r->GetLayout().nRightSide = ALIGNED_RIGHT;
    r->SetScreenRect({0, 320, 0, 480});
    EXPECT_EQ(r->GetRect(), YOXRect(0, 320, 0, 480));
    EXPECT_EQ(r->GetWidth(), 320);
    CYOXWindow* c = NewWindow("c");
    r->AddChild(c);
    c->GetLayout().nRightSide = ALIGNED_RIGHT;
    c->GetLayout().nRight = -20;
    c->SetDirty();
    EXPECT_EQ(c->GetRect().right, 300);
    log.clear();
    r->SetWidth(640);
    EXPECT_EQ(r->GetWidth(), 640);
    EXPECT_EQ(log, EventLog{"screen:OnSized"});
    EXPECT_EQ(c->GetRect().right, 620);
}

}  // namespace
