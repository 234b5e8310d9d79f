// Hit tests: which window answers a point, for the input routing (HitTest) and for the
// editor's picking (HitTest0).
#include "input_test_helpers.h"

namespace {

class HitTestTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        w = Child(root, "w", {100, 300, 100, 300});
        c = Child(w, "c", {150, 200, 150, 200});
        outside = Child(w, "outside", {280, 350, 280, 350});  // reaches beyond w
        margin = Child(w, "margin", {100, 120, 100, 120});    // over w's clip margin
        // With clip-children set, a 10-unit clip margin on each side keeps children from taking
        // points in the band just inside w's edge, so 105,105 falls to w itself.
        w->SetClipOffset(10, 10, 10, 10);
    }
    CYOXWindow *w = nullptr, *c = nullptr, *outside = nullptr, *margin = nullptr;
};

TEST_F(HitTestTest, HitTestRules) {
    struct Case {
        const char* what;
        std::vector<int> bits;  // set on w for the case
        int x, y;
        const char* expected;
    } cases[] = {
        {"child", {}, 160, 160, "c"},
        {"the window itself", {}, 250, 160, "w"},
        {"nothing there: the root", {}, 600, 600, "root"},
        {"a child reaching outside", {}, 320, 320, "outside"},
        {"bounds are inclusive", {}, 200, 200, "c"},
        {"disabled", {STATUS_IsDisable}, 160, 160, "root"},
        {"clip children: outside hits nothing", {STATUS_IsClipChildren}, 320, 320, "root"},
        {"clip children: in the margin only the window", {STATUS_IsClipChildren}, 105, 105, "w"},
        {"clip children: inside as usual", {STATUS_IsClipChildren}, 160, 160, "c"},
        {"no clip: the margin child", {}, 105, 105, "margin"},
        {"hidden children", {STATUS_IsHideChildren}, 160, 160, "w"},
        {"hidden children are not clipped",
         {STATUS_IsHideChildren, STATUS_IsClipChildren},
         320,
         320,
         "root"},
        {"disabled children", {STATUS_IsDisableChildren}, 160, 160, "w"},
    };
    // Each case sets its bits on w and clears them afterwards, so every case starts from a plain
    // w.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int b : k.bits)
            w->SetBit(b);
        // Passing true lets root answer for itself when no child takes the point.
        CYOXWindow* hit = root->HitTest(k.x, k.y, true);
        // A null hit is shown as "none" so the failure message stays readable.
        EXPECT_EQ(hit ? hit->GetName().str() : "none", k.expected);
        for (int b : k.bits)
            w->DelBit(b);
    }
    // Clearing the visible bit directly, without calling Hide, is enough to skip w and everything
    // under it.
    w->DelBit(STATUS_IsVisible);
    EXPECT_EQ(root->HitTest(160, 160, true), root) << "a window without its visible bit";
}

TEST_F(HitTestTest, IncludeSelf) {
    // With false, w never returns itself: a point covered only by w gives null, while a point on c
    // still gives c.
    EXPECT_EQ(w->HitTest(250, 160, false), nullptr);
    EXPECT_EQ(w->HitTest(160, 160, false), c);
    w->SetBit(STATUS_IsClipChildren);
    // Under clipping, a margin point that only w could take also gives null.
    EXPECT_EQ(w->HitTest(105, 105, false), nullptr);
}

TEST_F(HitTestTest, AWindowWithoutSizeTakesEveryPoint) {
    // Left equals right and top equals bottom, so the rect is empty, and such a window is hit at
    // any point, even far outside root.
    CYOXWindow* z = Child(root, "z", {500, 500, 500, 500});
    EXPECT_TRUE(z->GetRect().IsEmpty());
    EXPECT_EQ(root->HitTest(900, 20, true), z);
    EXPECT_EQ(root->HitTest(-50, 3000, true), z);
}

TEST_F(HitTestTest, TheEditorsPick) {
    // HitTest0 sees hidden and disabled windows and the children of hidden parents.
    w->Hide();
    w->SetBit(STATUS_IsDisable);
    w->SetBit(STATUS_IsHideChildren);
    w->SetBit(STATUS_IsDisableChildren);
    EXPECT_EQ(root->HitTest(160, 160, true), root);
    // HitTest0 ignores the hidden, disabled, hide-children and disable-children bits that make
    // HitTest fall back to root.
    EXPECT_EQ(root->HitTest0(160, 160, true), c);
    // Clipping still applies, hidden children or not.
    w->SetBit(STATUS_IsClipChildren);
    EXPECT_EQ(root->HitTest0(320, 320, true), root);
    EXPECT_EQ(root->HitTest0(105, 105, true), w);
    // Locked windows are skipped, with their subtree.
    w->SetBit(STATUS_IsLocked);
    EXPECT_EQ(root->HitTest0(160, 160, true), root);
    c->SetBit(STATUS_IsLocked);
    w->DelBit(STATUS_IsLocked);
    // A locked c is skipped, but w, no longer locked, still answers at c's point.
    EXPECT_EQ(root->HitTest0(160, 160, true), w);
}

}  // namespace
