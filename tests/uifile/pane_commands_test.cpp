/*
 * Tests the editing commands of a window's render-list, window and layout panes. The fixture gives
 * window w three TestRender objects with nValue 0, 1 and 2, so Values() shows the list order as
 * those numbers. Copy writes a clipboard file into dir and Paste reads it back; a Paste with
 * nothing copied does nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "property/CYOXEditHook.h"
#include "render/test_context.h"
#include "window/CYOXWindow.h"

namespace {

class PaneCommandsTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        w = NewWindow("w");
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_unique<TestRender>();
            t->nValue = i;
            w->AddRender(std::move(t));
        }
    }
    // Reads nValue in list order; every entry is cast to TestRender, so only TestRender objects
    // may be in the list.
    std::vector<int> Values() const {
        std::vector<int> v;
        for (IRender* r : w->GetRenderList())
            v.push_back(static_cast<TestRender*>(r)->nValue);
        return v;
    }
    IRender* At(int i) const { return w->GetRenderByIndex(i); }
    CYOXWindow* w = nullptr;
};

TEST_F(PaneCommandsTest, RenderListOrder) {
    struct Case {
        const char* command;
        int entry;
        std::vector<int> after;
    };
    // The cases run one after another on the same list. Up and Top move an entry toward the end,
    // and Down and Bottom move it toward the start. For example, from {1,0,2}, LayerDown on index
    // 2 (value 2) gives {1,2,0}; an entry already at the end or the start stays where it is.
    const Case cases[] = {
        {"LayerUp", 0, {1, 0, 2}},     {"LayerUp", 2, {1, 0, 2}},   {"LayerDown", 2, {1, 2, 0}},
        {"LayerTop", 0, {2, 0, 1}},    {"LayerTop", 2, {2, 0, 1}},  {"LayerBottom", 2, {1, 2, 0}},
        {"LayerBottom", 0, {1, 2, 0}}, {"DeleteRender", 1, {1, 0}},
    };
    for (const Case& c : cases) {
        w->DoRenderListCommand(c.command, At(c.entry));
        EXPECT_EQ(Values(), c.after) << c.command << " " << c.entry;
    }
}

TEST_F(PaneCommandsTest, CreateCopyPasteAndReplace) {
    // A render class name creates a new object at the end of the list, owned by w and with its
    // property table built. "Animate" and unknown names add nothing.
    w->DoRenderListCommand("TestRender", nullptr);  // a class name creates an object
    ASSERT_EQ(w->GetRenderCount(), 4);
    EXPECT_EQ(At(3)->GetOwner(), w);
    EXPECT_FALSE(At(3)->GetPropertySink()->IsEmpty()) << "its table is built";
    w->DoRenderListCommand("Animate", nullptr);  // not built yet: nothing
    w->DoRenderListCommand("Nope", nullptr);
    EXPECT_EQ(w->GetRenderCount(), 4);

    invalidated.clear();
    // invalidated stays empty, so a failed paste requests no redraw.
    w->DoRenderListCommand("Paste", nullptr);  // no clipboard object yet: nothing at all
    EXPECT_EQ(w->GetRenderCount(), 4);
    EXPECT_TRUE(invalidated.empty());

    static_cast<TestRender*>(At(1))->strText = "copied";
    // Copy leaves the clipboard as a file named Render in dir.
    w->DoRenderListCommand("Copy", At(1));
    EXPECT_TRUE(std::filesystem::exists(dir + "Render"));
    w->DoRenderListCommand("Paste", nullptr);
    ASSERT_EQ(w->GetRenderCount(), 5);
    EXPECT_EQ(static_cast<TestRender*>(At(4))->strText, "copied");
    EXPECT_EQ(At(4)->GetOwner(), w);
    EXPECT_FALSE(invalidated.empty());

    // ReplaceByPaste swaps the entry at index 0 for a pasted copy. Its nValue is 1 because the
    // copied object was the one holding value 1.
    w->DoRenderListCommand("ReplaceByPaste", At(0));
    ASSERT_EQ(w->GetRenderCount(), 5);
    EXPECT_EQ(static_cast<TestRender*>(At(0))->strText, "copied");
    EXPECT_EQ(static_cast<TestRender*>(At(0))->nValue, 1);
    EXPECT_EQ(At(0)->GetOwner(), w);
}

// Pasting a window copies the copied window's name, add string, render objects and children into
// the target, but the target keeps its parent and position.
TEST_F(PaneCommandsTest, WindowCopyAndPasteKeepThePosition) {
    CYOXWindow* parent = NewWindow("parent");
    CYOXWindow* target = NewWindow("target");
    parent->AddChild(target);
    parent->AddChild(w);
    target->SetPos({7, 9});
    w->AddChild(NewWindow("inside"));
    w->SetAddString("payload");

    target->DoWindowCommand("Paste");  // nothing copied yet
    EXPECT_EQ(target->GetName(), "target");

    w->DoWindowCommand("Copy");
    target->DoWindowCommand("Paste");
    EXPECT_EQ(target->GetName(), "w");
    EXPECT_EQ(target->GetAddString(), "payload");
    EXPECT_EQ(target->GetRenderCount(), 3);
    ASSERT_EQ(target->GetChildCount(), 1);
    EXPECT_EQ(target->GetFirstChild()->GetName(), "inside");
    EXPECT_EQ(target->GetParent(), parent);
    EXPECT_EQ(target->GetPos(), YOXPoint(7, 9));
}

// A layout paste copies sides, offsets and limits and marks the window dirty.
TEST_F(PaneCommandsTest, LayoutCopyAndPaste) {
    CYOXWindow* other = NewWindow("other");
    w->GetLayout().nRightSide = 1;
    w->GetLayout().nRight = -3;
    w->GetLayout().limitTop = {1, 2, 1};
    w->DoLayoutCommand("Copy");
    other->GetRect();
    other->DoLayoutCommand("Paste");
    EXPECT_EQ(other->GetLayout().nRightSide, 1);
    EXPECT_EQ(other->GetLayout().nRight, -3);
    EXPECT_EQ(other->GetLayout().limitTop.bValid, 1);
    EXPECT_TRUE(other->IsDirty());

    CYOXWindow* parent = NewWindow("parent");
    parent->NormalAligned({0, 200, 0, 100});
    parent->AddChild(other);
    other->DoLayoutCommand("fill");
    // The parent spans 0 to 200 by 0 to 100. After fill, the pasted top limit keeps the top at 1
    // instead of 0.
    EXPECT_EQ(other->GetRect(), YOXRect(0, 200, 1, 100)) << "the pasted top limit holds";
}

}  // namespace
