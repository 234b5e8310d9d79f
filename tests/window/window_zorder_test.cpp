/*
 * Tests sibling order and render-list order on one window tree. The fixture builds a root with
 * four children a, b, c, d, added in that order. Order() reads the child chain twice, forwards
 * through next-sibling links and backwards through previous-sibling links, so a broken back link
 * shows up instead of passing silently. The ordering cases reset the chain before every step. The
 * render tests attach recording renders to child a and use the helpers' invalidated and destroyed
 * records as evidence.
 */
#include <string>

#include "window_test_helpers.h"

namespace {

class ZOrderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        root = NewRoot("root", {0, 400, 0, 400});
        // Children are appended in this order, so the chain starts as abcd and kids[0..3] hold
        // a..d.
        for (const char* n : {"a", "b", "c", "d"}) {
            kids.push_back(NewWindow(n));
            root->AddChild(kids.back());
        }
    }
    std::string Order() const {
        std::string s;
        for (CYOXWindow* c = root->GetFirstChild(); c; c = c->GetNextSibling())
            s += c->GetName().str();
        std::string back;  // the backward links must agree
        for (CYOXWindow* c = root->GetLastChild(); c; c = c->GetPrevSibling())
            back.insert(0, c->GetName().str());
        // When the two readings disagree, both are returned joined by '|' (for example
        // "abcd|abdc"), so no four-letter expectation can match.
        return s == back ? s : s + "|" + back;
    }
    // Only 'a' through 'd' are valid, mapping to indices 0 to 3.
    CYOXWindow* Kid(char n) const { return kids[n - 'a']; }

    CYOXWindow* root = nullptr;
    std::vector<CYOXWindow*> kids;
};

TEST_F(ZOrderTest, ChildOrderOperations) {
    enum Op { Up, Down, Top, Bottom };
    struct Case {
        Op op;
        char who;
        const char* expected;
    };
    // Up and Top move a child toward the end of the chain, Down and Bottom toward the front: Up on
    // b gives acbd, and Up on d, already last, leaves abcd.
    const Case cases[] = {
        {Up, 'b', "acbd"},  {Up, 'd', "abcd"},  {Down, 'c', "acbd"},   {Down, 'a', "abcd"},
        {Top, 'a', "bcda"}, {Top, 'd', "abcd"}, {Bottom, 'c', "cabd"}, {Bottom, 'a', "abcd"},
    };
    for (const Case& c : cases) {
        // Restore a, b, c, d.
        for (CYOXWindow* k : kids)
            root->LayerTop(k);
        // Calling LayerTop on a, b, c, d in turn rebuilds abcd whatever the previous case left,
        // and every expectation below assumes that start.
        ASSERT_EQ(Order(), "abcd");
        CYOXWindow* k = Kid(c.who);
        switch (c.op) {
            case Up:
                root->LayerUp(k);
                break;
            case Down:
                root->LayerDown(k);
                break;
            case Top:
                root->LayerTop(k);
                break;
            case Bottom:
                root->LayerBottom(k);
                break;
        }
        // Printing op and who identifies the failing row.
        EXPECT_EQ(Order(), c.expected) << c.op << " " << c.who;
    }
    // TopMost is called on the child itself and moves it to the end of its parent's chain: abcd
    // becomes acdb.
    Kid('b')->TopMost();
    EXPECT_EQ(Order(), "acdb");
}

TEST_F(ZOrderTest, OperationsOnStrangersChangeNothing) {
    CYOXWindow* other = NewWindow("x");
    // Both a window that never joined root and a null pointer must leave the chain untouched under
    // all four operations.
    for (CYOXWindow* who : {other, static_cast<CYOXWindow*>(nullptr)}) {
        root->LayerUp(who);
        root->LayerDown(who);
        root->LayerTop(who);
        root->LayerBottom(who);
    }
    // Not a child of a.
    Kid('a')->LayerUp(Kid('b'));
    Kid('a')->LayerDown(Kid('b'));
    Kid('a')->LayerTop(Kid('b'));
    Kid('a')->LayerBottom(Kid('b'));
    EXPECT_EQ(Order(), "abcd");
    other->TopMost();  // no parent
    // TopMost on a parentless window must not attach it anywhere.
    EXPECT_EQ(other->GetParent(), nullptr);
}

TEST_F(ZOrderTest, MovingInvalidatesTheChild) {
    invalidated.clear();
    root->LayerTop(Kid('a'));
    ASSERT_FALSE(invalidated.empty());
    // Only the last invalidation is checked, since the move may record others before it.
    EXPECT_EQ(invalidated.back(), Kid('a')->GetRect());
}

TEST_F(ZOrderTest, ReorderingRelaysOutWindowsLaidOutFromTheirPreviousSibling) {
    Kid('a')->SetPos({0, 0});
    Kid('b')->SetPos({200, 200});
    Kid('c')->SetLayoutFrom(LAYOUT_FROM_PREVIEW);  // hangs on b
    const YOXRect onB = Kid('c')->GetRect();
    root->LayerDown(Kid('b'));  // b, a, c: c now hangs on a
    EXPECT_EQ(Order(), "bacd");
    // a sits at x 0 and b at x 200, so re-anchoring c from b to a shifts its left edge by exactly
    // 200.
    EXPECT_EQ(Kid('c')->GetRect().left, onB.left - 200);
    root->LayerUp(Kid('a'));  // b, c, a: c hangs on b again
    EXPECT_EQ(Kid('c')->GetRect(), onB);
}

TEST_F(ZOrderTest, RenderListOrder) {
    CYOXWindow* w = Kid('a');
    // Renders are appended, so the list starts as 123.
    RecordingRender* r1 = AddRecorder(w, "1", &log);
    RecordingRender* r2 = AddRecorder(w, "2", &log);
    RecordingRender* r3 = AddRecorder(w, "3", &log);
    auto names = [w] {
        std::string s;
        for (IRender* r : w->GetRenderList())
            s += r->GetName().str();
        return s;
    };
    // RenderLayerUp swaps a render with the one after it: 123 becomes 213.
    w->RenderLayerUp(r1);
    EXPECT_EQ(names(), "213");
    w->RenderLayerUp(r3);
    EXPECT_EQ(names(), "213") << "already last";
    // RenderLayerDown swaps a render with the one before it: 213 becomes 231.
    w->RenderLayerDown(r3);
    EXPECT_EQ(names(), "231");
    w->RenderLayerDown(r2);
    EXPECT_EQ(names(), "231") << "already first";
    RecordingRender stranger("s", nullptr);
    // A render that is not in the list is ignored.
    w->RenderLayerUp(&stranger);
    EXPECT_EQ(names(), "231");
    // Indices are zero-based, so 2 is the last one; 3 (one past the end) and -1 both give null.
    EXPECT_EQ(w->GetRenderByIndex(2), r1);
    EXPECT_EQ(w->GetRenderByIndex(3), nullptr);
    EXPECT_EQ(w->GetRenderByIndex(-1), nullptr);
}

TEST_F(ZOrderTest, RenderLookupByNameOrTypeName) {
    CYOXWindow* w = Kid('a');
    RecordingRender* first = AddRecorder(w, "first", &log);
    first->SetID("Picture");
    RecordingRender* edit = AddRecorder(w, "Picture", &log);
    edit->SetID("EditBox");
    // GetRender walks the list in order and matches either a render's name or its ID, so first,
    // whose ID is Picture, is found before edit, whose name is Picture.
    EXPECT_EQ(w->GetRender("Picture"), first) << "type name of an earlier object wins";
    EXPECT_EQ(w->GetRender("EditBox"), edit);
    EXPECT_EQ(w->GetRender("first"), first);
    EXPECT_EQ(w->GetRender("none"), nullptr);
}

TEST_F(ZOrderTest, DelRenderDestroysAndInvalidatesTheCoveredArea) {
    CYOXWindow* w = Kid('a');

    RecordingRender* whole = AddRecorder(w, "whole", &log, &destroyed);
    RecordingRender* part = AddRecorder(w, "part", &log, &destroyed);
    // The layout spans left 5, right 15, top 5, bottom 25 relative to the window; the invalidated
    // rect is that span offset by the window's left and top.
    part->LayoutRect.NormalAligned({5, 15, 5, 25});
    invalidated.clear();
    EXPECT_TRUE(w->DelRender(part));
    EXPECT_EQ(destroyed, 1);
    const YOXRect r = w->GetRect();
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0], YOXRect(r.left + 5, r.left + 15, r.top + 5, r.top + 25));
    EXPECT_TRUE(w->DelRender(whole));
    EXPECT_EQ(invalidated.back(), r) << "an empty layout covers the whole window";
    // Deleting a render that is no longer in the list returns false and destroys nothing more.
    EXPECT_FALSE(w->DelRender(whole));
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(w->GetRenderCount(), 0);
}

}  // namespace
