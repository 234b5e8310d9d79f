// "ArrayLogic", "ResizeLogic" and "TopmostLogic": layouts in rows and columns with gaps,
// wrapping and zero sizes, window sizing from the children with the per-frame budget,
// raising on show, stored forms byte by byte.
#include <gtest/gtest.h>

#include "render/CRenderObject_LayoutLogic.h"
#include "render/CYOXRenderRegistry.h"
#include "render/logic_test_helpers.h"

namespace {

using LayoutLogicTest = LogicTest;

// Every child is read in sibling order, hidden ones included, so a skipped child shows the
// position it kept.
std::vector<YOXPoint> Positions(CYOXWindow* w) {
    std::vector<YOXPoint> out;
    for (CYOXWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
        out.push_back(c->GetPos());
    return out;
}

// Each point becomes "x,y " with a trailing space, the exact shape of the want strings.
std::string Text(const std::vector<YOXPoint>& ps) {
    std::string s;
    for (const YOXPoint& p : ps)
        s += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    return s;
}

// The four children are 10, 20, 30 and 40 wide and 5, 10, 15 and 20 high; the modes that join by
// own size use these. With MarginX 1 the x values run 0, 10+1=11, 11+20+1=32, 32+30+1=63, and with
// MarginY 2 the y values run 0, 7, 19, 36. In the two-column case the second column sits at
// 200-50=150 and the second row at 30+10=40.
TEST_F(LayoutLogicTest, ArrayLayoutsByMode) {
    struct Case {
        const char* what;
        int mode;
        int wrap;
        int rowsOrCols;
        int marginX, marginY;
        int frameLeft, frameTop;
        int fixW, fixH;
        const char* want;
    } cases[] = {
        {"four 50-pixel cells in a row", 0, 0, 0, 0, 0, 0, 0, 50, 50, "0,0 50,0 100,0 150,0 "},
        {"left frame margin and gaps", 0, 0, 0, 5, 0, 7, 3, 50, 50, "7,3 62,3 117,3 172,3 "},
        {"column of cells", 1, 0, 0, 0, 4, 0, 0, 50, 20, "0,0 0,24 0,48 0,72 "},
        {"two columns that fill 200 pixels", 0, 1, 2, 0, 10, 0, 0, 50, 30,
         "0,0 150,0 0,40 150,40 "},
        {"columns from the width (200 / 60)", 0, 1, 0, 0, 0, 0, 0, 60, 30, "0,0 70,0 140,0 0,30 "},
        {"joined by own widths", 2, 0, 0, 1, 0, 0, 0, 0, 0, "0,0 11,0 32,0 63,0 "},
        {"joined by own heights", 3, 0, 0, 0, 2, 0, 0, 0, 0, "0,0 0,7 0,19 0,36 "},
        {"zero cell size with wrap", 0, 1, 0, 0, 0, 0, 0, 0, 0, "0,0 0,0 0,0 0,0 "},
        {"zero cell size, three a column in 300", 1, 1, 3, 0, 0, 0, 0, 0, 0,
         "0,0 0,150 0,300 0,0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window per case; it is deleted and flushed at the end of the loop, so cases
        // share no children or messages.
        CYOXWindow* w = Child(root, "list", 10, 10, 200, 300);
        for (int i = 0; i < 4; ++i)
            Child(w, ("c" + std::to_string(i)).c_str(), 0, 0, 10 + 10 * i, 5 + 5 * i);
        auto* a = Attach<CRenderObject_ArrayLogic>(w);
        a->mode = c.mode;
        a->IsWraped = c.wrap;
        a->RowsOrCols = c.rowsOrCols;
        a->MarginX = c.marginX;
        a->MarginY = c.marginY;
        a->FrameMargin.left = c.frameLeft;
        a->FrameMargin.top = c.frameTop;
        a->FixWidth = c.fixW;
        a->FixHeight = c.fixH;
        Observe(w);
        CYOXMessage m;
        w->ProcMessage("OnArray", m, w);
        EXPECT_EQ(Text(Positions(w)), c.want);
        // One arrangement sends exactly one "OnArrayed" from the list window; seen is then cleared
        // so the next case counts from zero.
        EXPECT_EQ(Names({"OnArrayed"}), std::vector<std::string>{"list:OnArrayed"});
        seen.clear();
        w->Delete();
        ctx->FlushDeletedWindows();
    }
}

// c1 is hidden and then moved, yet the arrangement that adding c3 starts leaves it at 300. Only
// the visible children are packed at 50-pixel steps: c0 at 0, c2 at 50, c3 at 100.
TEST_F(LayoutLogicTest, HiddenChildrenAreSkippedAndAddingArrangesAgain) {
    CYOXWindow* w = Child(root, "list", 0, 0, 400, 100);
    auto* a = Attach<CRenderObject_ArrayLogic>(w);
    a->mode = eArrayFixWidthX;
    CYOXWindow* c0 = Child(w, "c0", 300, 30, 50, 50);
    CYOXWindow* c1 = Child(w, "c1", 300, 30, 50, 50);
    CYOXWindow* c2 = Child(w, "c2", 300, 30, 50, 50);
    c1->Hide();
    c1->SetPos({300, 30});
    CYOXWindow* c3 = NewWindow("c3");
    w->AddChild(c3);  // "OnAddChild" arranges
    EXPECT_EQ(c0->GetPos().x, 0);
    EXPECT_EQ(c2->GetPos().x, 50);
    EXPECT_EQ(c3->GetPos().x, 100);
    EXPECT_EQ(c1->GetPos().x, 300);
}

TEST_F(LayoutLogicTest, ArraySetsTheWindowSizeAndKeepsTheHotPosition) {
    CYOXWindow* w = Child(root, "list", 100, 100, 200, 10);
    auto* a = Attach<CRenderObject_ArrayLogic>(w);
    a->mode = eArrayFixWidthX;
    a->IsWraped = 1;
    a->RowsOrCols = 2;
    a->FixWidth = 50;
    a->FixHeight = 30;
    a->FrameMargin.top = 4;
    a->FrameMargin.bottom = 6;
    a->SetWindowSize = 1;
    a->IsKeepHotPos = 1;
    for (int i = 0; i < 4; ++i)
        Child(w, "c", 0, 0, 50, 30);
    // The hot position is read before arranging, so the checks show that the height change did not
    // move it.
    const YOXPoint hot = w->GetHotPos(false);
    CYOXMessage m;
    w->ProcMessage("OnArray", m, w);
    // Two rows of 30 from y 4: bounds 60 high, plus both frame margins (last row holds two).
    EXPECT_EQ(w->GetHeight(), 70);
    EXPECT_EQ(w->GetHotPos(false).x, hot.x);
    EXPECT_EQ(w->GetHotPos(false).y, hot.y);
}

TEST_F(LayoutLogicTest, ArrayBudgetAndSizeChanges) {
    CYOXWindow* w = Child(root, "list", 0, 0, 200, 100);
    auto* a = Attach<CRenderObject_ArrayLogic>(w);
    a->mode = eArrayFixWidthX;
    a->IsWraped = 1;
    a->FixWidth = 50;
    a->RowsOrCols = 2;
    Child(w, "c0", 0, 0, 50, 50);
    CYOXWindow* c1 = Child(w, "c1", 0, 0, 50, 50);
    CYOXMessage m;
    w->ProcMessage("OnArray", m, w);
    EXPECT_EQ(c1->GetPos().x, 150);  // two columns fill 200
    w->SetWidth(400);                // "OnSized": the size changed, arrange again
    // 400 - 50 = 350: with two columns the second one stays flush with the new right edge.
    EXPECT_EQ(c1->GetPos().x, 350);
    Observe(w);
    // A frame starts here, so the budget used by the loop below starts full.
    Frame();
    // Eleven size notices within one frame: the budget of ten stops the last two.
    for (int i = 0; i < 11; ++i)
        w->SetWidth(100 + 50 * i);
    EXPECT_EQ(Names({"OnArrayed"}).size(), 9u);
    seen.clear();
    // The next frame restores the budget, so a single size change arranges again.
    Frame();
    w->SetWidth(200);
    EXPECT_EQ(Names({"OnArrayed"}).size(), 1u);
}

TEST_F(LayoutLogicTest, ArrayStoredFormAndAlias) {
    CRenderObject_ArrayLogic a;
    a.mode = 1;
    a.FixWidth = 11;
    a.FixHeight = 12;
    a.FrameMargin = {1, 2, 3, 4};
    a.IsWraped = 1;
    a.MarginX = 5;
    a.MarginY = 6;
    a.SetWindowSize = 1;
    a.IsKeepHotPos = 0;
    a.IsUserControl = 1;
    a.RowsOrCols = 7;
    Bytes want;
    // FrameMargin {1, 2, 3, 4} gives left 1, top 2, right 3, bottom 4. The stored form splits it:
    // left and top follow FixHeight, right and bottom follow the MarginX and MarginY pair of 5 and
    // 6, and RowsOrCols 7 comes last.
    want.i32(1).i32(11).i32(12).i32(1).i32(2).i32(1).i32(5).i32(6).i32(3).i32(4);
    want.i32(1).i32(0).i32(1).i32(7);
    EXPECT_EQ(Stored(a), want.vec());
    // The alias name resolves to the same class, which reports "ArrayLogic" as its ID and writes
    // the read bytes back unchanged.
    std::unique_ptr<IRender> b = CYOXRenderRegistry::Get().Create("ArrayYOXWindowLogic");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->GetID(), "ArrayLogic");
    CYOXMessage r = Reader(want);
    b->Serial(r);
    EXPECT_EQ(Stored(*b), want.vec());
    EXPECT_EQ(Attr(b.get(), "Array:FrameMargin:bottom"), "4");
    EXPECT_EQ(Attr(b.get(), "Array:mode"), "1");
}

TEST_F(LayoutLogicTest, ResizeFollowsTheChildrenTwicePerFrame) {
    CYOXWindow* w = Child(root, "box", 0, 0, 100, 10);
    auto* r = Attach<CRenderObject_ResizeLogic>(w);
    r->ExtRect = {1, 2, 3, 4};
    CYOXWindow* c = NewWindow("c");
    c->SetWidth(50);
    c->SetHeight(40);
    w->AddChild(c);
    // "OnAddChild" sized the window: 40 high plus top 2 and bottom 4.
    EXPECT_EQ(w->GetHeight(), 46);
    EXPECT_EQ(w->GetWidth(), 100);
    // Each frame allows two child-size notices; this Frame and the one below reset the count.
    Frame();
    c->SetHeight(50);  // "OnChildSize": 56
    EXPECT_EQ(w->GetHeight(), 56);
    c->SetHeight(60);
    EXPECT_EQ(w->GetHeight(), 66);
    c->SetHeight(70);  // a third notice before the next frame is ignored
    EXPECT_EQ(w->GetHeight(), 66);
    Frame();
    c->SetHeight(80);
    EXPECT_EQ(w->GetHeight(), 86);
    r->IsSizeWidth = 1;
    CYOXMessage m;
    w->ProcMessage("OnResize", m, w);
    // 54 = child width 50 + left 1 + right 3; the width stayed 100 until IsSizeWidth was set.
    EXPECT_EQ(w->GetWidth(), 54);
    // "OnZoom" scales the margins.
    CYOXMessage z;
    float f = 2.0f;
    z.SerialFloat(f);
    w->ProcMessage("OnZoom", z, w, true);
    // The bottom margin of 4 is scaled by the factor 2 to 8.
    EXPECT_EQ(r->ExtRect.bottom, 8);
}

TEST_F(LayoutLogicTest, ResizeStoredForm) {
    CRenderObject_ResizeLogic r;
    r.ExtRect = {1, 2, 3, 4};
    r.IsKeepHotPos = 1;
    Bytes want;
    // ExtRect is written left, right, top, bottom (1, 3, 2, 4), followed by three flags; a fresh
    // object reads IsSizeHeight as true.
    want.i32(1).i32(3).i32(2).i32(4).i32(1).i32(1).i32(0);
    EXPECT_EQ(Stored(r), want.vec());
    CRenderObject_ResizeLogic back;
    CYOXMessage m = Reader(want);
    back.Serial(m);
    EXPECT_EQ(back.ExtRect.right, 3);
    EXPECT_EQ(Attr(&back, "Resize:ExtRect:top"), "2");
    EXPECT_EQ(Attr(&back, "Resize:IsSizeHeight"), "true");
}

TEST_F(LayoutLogicTest, TopmostRaisesOnShow) {
    CYOXWindow* a = Child(root, "a", 0, 0, 10, 10);
    Child(root, "b", 0, 0, 10, 10);
    Attach<CRenderObject_TopmostLogic>(a);
    // Attaching alone does not raise the window: a stays the first of the two children.
    EXPECT_EQ(a->GetChildIndex(), 0);
    a->Hide();
    a->Show();
    EXPECT_EQ(root->GetLastChild(), a);
    CRenderObject_TopmostLogic t;
    EXPECT_TRUE(Stored(t).empty());
    // Nothing is stored and IsRender is 0, so a frame's DrawAll never calls its Render.
    EXPECT_EQ(t.IsRender(), 0);
}

}  // namespace
