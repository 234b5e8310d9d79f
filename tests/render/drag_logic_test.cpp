// "DraggingLogic" and "SliderLogic" driven by complete pointer sequences through the window
// manager: engagement threshold, limits, inertia after a flick, wheel, pages; slider
// movement within its area, springing back and snapping; stored forms byte by byte.
#include <gtest/gtest.h>

#include "render/CRenderObject_DraggingLogic.h"
#include "render/CRenderObject_SliderLogic.h"
#include "render/logic_test_helpers.h"

namespace {

class DragTest : public LogicTest {
protected:
    CYOXWindowMgr& Mgr() { return ctx->GetWindowMgr(); }
    // Pointer events at points relative to the top-left of the window under test.
    void Down(int x, int y) { Mgr().InputLClickDown(ox + x, oy + y); }
    void Move(int x, int y) { Mgr().InputMouseMove(ox + x, oy + y); }
    void Up(int x, int y) { Mgr().InputLClickUp(ox + x, oy + y); }
    int ox = 0, oy = 0;
    // A vertical list of n rows of 40 pixels in a 100 x 200 window at (50, 50).
    CYOXWindow* List(int n, CRenderObject_DraggingLogic** logic) {
        CYOXWindow* list = Child(root, "list", 50, 50, 100, 200);
        *logic = Attach<CRenderObject_DraggingLogic>(list);
        for (int i = 0; i < n; ++i)
            Child(list, ("row" + std::to_string(i)).c_str(), 0, 40 * i, 100, 40);
        Frame();  // the logic marks its window draggable and scrolling
        ox = list->GetRect().left;
        oy = list->GetRect().top;
        return list;
    }
};

TEST_F(DragTest, VerticalListEngagesAtSixPixelsAndStaysWithinItsLimits) {
    CRenderObject_DraggingLogic* d = nullptr;
    CYOXWindow* list = List(10, &d);  // 400 pixels of rows in 200
    Down(50, 100);
    Frame();
    Move(50, 99);  // the first move starts the drag here
    Move(50, 94);  // 5 pixels from there: not yet
    EXPECT_FALSE(d->IsEngaged());
    EXPECT_EQ(list->GetExtY(), 0);
    Move(50, 93);  // 6 pixels: engaged, the content follows
    EXPECT_TRUE(d->IsEngaged());
    EXPECT_EQ(list->GetExtY(), -6);
    Move(50, 49);
    EXPECT_EQ(list->GetExtY(), -50);
    EXPECT_EQ(list->GetChildByIndex(1)->GetRect().top, oy + 40 - 50);  // rows move with it
    Move(50, -400);  // far beyond the end: held at -200
    EXPECT_EQ(list->GetExtY(), -200);
    Move(50, 300);  // beyond the start: held at 0
    EXPECT_EQ(list->GetExtY(), 0);
    for (int i = 0; i < 30; ++i)
        Frame();  // a slow drag: 201 pixels in 30 frames
    Up(50, 300);
    EXPECT_FALSE(d->IsMoving());
}

TEST_F(DragTest, FlickKeepsMovingUntilThePageIsUsedThenReportsTheEnd) {
    CRenderObject_DraggingLogic* d = nullptr;
    CYOXWindow* list = List(20, &d);  // 800 pixels of rows
    d->PageScrollLen = 120;
    Observe(list);
    Down(50, 150);
    Move(50, 149);  // the drag starts here
    Frame();
    Move(50, 139);  // engaged: -10
    Frame();
    Move(50, 109);  // 40 pixels in 2 frames: 20 pixels a frame
    Up(50, 109);
    ASSERT_TRUE(d->IsMoving());
    EXPECT_EQ(list->GetExtY(), -40);
    // 20 pixels a frame of release speed: 600 pixels a second, 20 pixels a step, 120 in all.
    std::vector<int> offsets;
    for (int i = 0; i < 10 && d->IsMoving(); ++i) {
        Frame();
        offsets.push_back(list->GetExtY());
    }
    EXPECT_EQ(offsets, (std::vector<int>{-60, -80, -100, -120, -140, -160}));
    EXPECT_EQ(Names({"OnDraggingMoveEnd"}).size(), 1u);
}

TEST_F(DragTest, FlickStopsAtTheLimit) {
    CRenderObject_DraggingLogic* d = nullptr;
    CYOXWindow* list = List(6, &d);  // 240 pixels: limit -40
    Observe(list);
    Down(50, 150);
    Move(50, 149);
    Frame();
    Move(50, 119);  // 30 pixels in one frame
    Up(50, 119);
    EXPECT_EQ(list->GetExtY(), -30);
    ASSERT_TRUE(d->IsMoving());
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FALSE(d->IsMoving());
    EXPECT_EQ(list->GetExtY(), -40);
    EXPECT_EQ(Names({"OnDraggingMoveEnd"}).size(), 1u);
}

TEST_F(DragTest, SlowReleaseStopsAndMaxZeroKeepsTheOffsetNonPositive) {
    CRenderObject_DraggingLogic* d = nullptr;
    CYOXWindow* list = List(2, &d);  // content shorter than the window
    d->IsMaxZeroY = 1;
    Down(50, 50);
    Move(50, 51);
    Frame();
    Move(50, 100);  // dragging the content down
    EXPECT_TRUE(d->IsEngaged());
    EXPECT_EQ(list->GetExtY(), 0);
    for (int i = 0; i < 10; ++i)
        Frame();
    Up(50, 100);
    EXPECT_FALSE(d->IsMoving());
}

TEST_F(DragTest, HorizontalMoveIsHandedToTheOuterScroller) {
    CRenderObject_DraggingLogic* outer = nullptr;
    CYOXWindow* list = List(0, &outer);
    outer->DraggingX = 1;
    outer->DraggingY = 0;
    CYOXWindow* inner = Child(list, "inner", 0, 0, 100, 200);
    auto* d = Attach<CRenderObject_DraggingLogic>(inner);
    for (int i = 0; i < 10; ++i)
        Child(inner, "row", 0, 40 * i, 100, 40);
    Child(list, "page2", 100, 0, 100, 200);
    Frame();
    Down(50, 50);
    Move(49, 50);  // the drag starts at the inner list, which tells the outer one
    Move(39, 51);  // mostly across the inner list: the outer one takes it
    EXPECT_FALSE(d->IsEngaged());
    EXPECT_TRUE(outer->IsEngaged());
    EXPECT_EQ(list->GetExtX(), -10);
    EXPECT_EQ(inner->GetExtY(), 0);
}

TEST_F(DragTest, WheelScrollsWithinTheOverflow) {
    CRenderObject_DraggingLogic* d = nullptr;
    CYOXWindow* list = List(6, &d);
    Down(50, 50);
    Up(50, 50);
    Mgr().InputMouseWheel(ox, oy, -30);
    EXPECT_EQ(list->GetExtY(), -30);
    Mgr().InputMouseWheel(ox, oy, -30);
    EXPECT_EQ(list->GetExtY(), -40);
    Mgr().InputMouseWheel(ox, oy, 100);
    EXPECT_EQ(list->GetExtY(), 0);
}

TEST_F(DragTest, DraggingStoredFormKeepsWholePagePixels) {
    CRenderObject_DraggingLogic d;
    d.Margin = {1, 2, 3, 4};
    d.DraggingX = 1;
    d.fSpeed = 1.5f;
    d.fAccelerate = -2;
    d.IsPages = 1;
    d.fMinSpeed = 3;
    d.Trigger = {5, 6};
    d.PageScrollLen = 120.7f;
    d.IsMaxZeroY = 1;
    Bytes want;
    want.i32(1).i32(3).i32(2).i32(4).i32(1).i32(1);
    F32(want, 1.5f);
    F32(want, -2).i32(1);
    F32(want, 3).i32(5).i32(6).u32(120).i32(0).i32(0).i32(1).i32(0);
    EXPECT_EQ(Stored(d), want.vec());
    CRenderObject_DraggingLogic back;
    CYOXMessage m = Reader(want);
    back.Serial(m);
    EXPECT_FLOAT_EQ(back.PageScrollLen, 120.0f);
    EXPECT_EQ(Attr(&back, "Dragging:Trigger:y"), "6");
    EXPECT_EQ(Attr(&back, "Dragging:Margin:right"), "3");
}

// ---- Slider.

class SliderTest : public DragTest {
protected:
    // A 300 x 40 track at (100, 100) with a 20 x 40 knob at its left.
    CRenderObject_SliderLogic* Knob(CYOXWindow** knob) {
        CYOXWindow* track = Child(root, "track", 100, 100, 300, 40);
        *knob = Child(track, "knob", 0, 0, 20, 40);
        auto* s = Attach<CRenderObject_SliderLogic>(*knob);
        Observe(*knob);
        Frame();
        ox = track->GetRect().left;
        oy = track->GetRect().top;
        return s;
    }
    // A drag along the track from x0 to x1 (relative to the track).
    void Drag(int x0, int x1, int y = 20) {
        Down(x0, y);
        Frame();
        Move((x0 + x1) / 2, y);
        Move(x1, y);
        Frame();
        Up(x1, y);
    }
};

TEST_F(SliderTest, KnobFollowsThePointerWithinTheTrack) {
    CYOXWindow* knob = nullptr;
    Knob(&knob);
    {
        YOXRect r = knob->GetRect();
        CYOXWindow* hit = root->HitTest(110, 120, true);
        YOXRect t = knob->GetParent()->GetRect();
        CYOXWindow* hit2 = root->HitTest(130, 140, true);
        fprintf(stderr, "track %d %d %d %d hit2 %s\n", t.left, t.right, t.top, t.bottom,
                hit2 ? hit2->GetName().c_str() : "-");
        fprintf(stderr, "knob %d %d %d %d hit %s\n", r.left, r.right, r.top, r.bottom,
                hit ? hit->GetName().c_str() : "-");
    }
    Down(10, 20);
    Move(50, 30);  // y is not a slider axis
    EXPECT_EQ(knob->GetPos().x, 40);
    EXPECT_EQ(knob->GetPos().y, 0);
    Move(900, 20);  // held at the right end: 300 - 20
    EXPECT_EQ(knob->GetPos().x, 280);
    Move(-100, 20);
    EXPECT_EQ(knob->GetPos().x, 0);
    EXPECT_EQ(Names({"OnSliderBegin"}).size(), 1u);
    EXPECT_EQ(Names({"OnSliderMove"}).size(), 3u);
    // The second move report: pointer (1000, 120), moved 240.
    int count = 0;
    for (const SeenMessage& m : seen) {
        if (m.name != "OnSliderMove" || ++count != 2) continue;
        Bytes want;
        want.i32(ox + 900).i32(oy + 20).i32(240).i32(0);
        EXPECT_EQ(m.bytes, want.vec());
    }
}

TEST_F(SliderTest, AutoResetReturnsToTheFirstPressedPosition) {
    CYOXWindow* knob = nullptr;
    CRenderObject_SliderLogic* s = Knob(&knob);
    s->AutoReset = 1;
    knob->SetPos({50, 0});
    Drag(60, 160);
    EXPECT_EQ(knob->GetPos().x, 50);
    EXPECT_EQ(s->GetOrigin().x, 50);
}

TEST_F(SliderTest, MinimumSlideSpringsBackOrSnapsToTheNearerEnd) {
    CYOXWindow* knob = nullptr;
    CRenderObject_SliderLogic* s = Knob(&knob);
    s->MinSlider = {100, 0};
    Drag(10, 70);  // 60 pixels: short, back to the origin
    EXPECT_EQ(knob->GetPos().x, 0);
    EXPECT_EQ(Names({"OnSliderReset", "OnSliderEnd"}),
              std::vector<std::string>{"knob:OnSliderReset"});
    seen.clear();
    Drag(10, 210);  // 200 pixels: nearer to the right end, it snaps there
    EXPECT_EQ(knob->GetPos().x, 280);
    EXPECT_EQ(Names({"OnSliderReset", "OnSliderEnd"}),
              std::vector<std::string>{"knob:OnSliderEnd"});
    for (const SeenMessage& m : seen)
        if (m.name == "OnSliderEnd") {
            Bytes want;
            want.i32(280).i32(0);
            F32(want, 1.0f);
            F32(want, 0.0f);
            EXPECT_EQ(m.bytes, want.vec());
        }
}

TEST_F(SliderTest, DisabledAndTinyMovesDoNothing) {
    CYOXWindow* knob = nullptr;
    CRenderObject_SliderLogic* s = Knob(&knob);
    Drag(10, 12);  // below sqrt(10): no end message
    EXPECT_TRUE(Names({"OnSliderEnd"}).empty());
    s->IsDisable = 1;
    knob->SetPos({0, 0});
    Drag(10, 100);
    EXPECT_EQ(knob->GetPos().x, 0);
}

TEST_F(SliderTest, SliderStoredForm) {
    CRenderObject_SliderLogic s;
    s.SliderY = 1;
    s.MinSlider = {7, 8};
    s.MoveParent = 1;
    s.SliderArea = {1, 2, 3, 4};
    Bytes want;
    want.i32(1).i32(1).i32(0).i32(7).i32(8).i32(1).i32(0).i32(0);
    want.i32(1).i32(3).i32(2).i32(4).i32(0).i32(0).i32(0).i32(0);
    EXPECT_EQ(Stored(s), want.vec());
    CRenderObject_SliderLogic back;
    CYOXMessage m = Reader(want);
    back.Serial(m);
    EXPECT_EQ(Stored(back), want.vec());
    EXPECT_EQ(Attr(&back, "Slider:SliderArea:top"), "2");
    EXPECT_EQ(Attr(&back, "Slider:MinSlider:y"), "8");
}

}  // namespace
