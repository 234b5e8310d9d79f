/*
 * Drives the edit state's context-menu commands by their menu text on the fixture's tree, where
 * root holds a, b and c and a holds a1. Each test calls Build, selects with SelectOnly or
 * Ctrl-clicks, and runs RunMenuCommand, which returns false when nothing runs. It then checks the
 * tree, selection, geometry and undo stack, stepping back through core's Undo and Redo. Rects
 * compare as YOXRect(left, right, top, bottom), so a starts at (10, 110, 10, 60), b at (150, 250,
 * 10, 60) and c at (10, 70, 100, 140).
 */
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "window/CYOXLayout.h"

namespace {

using EditMenuTest = EditorTest;

TEST_F(EditMenuTest, AddChildAndDeleteChildUndoToTheSameTree) {
    Build();
    State().SelectOnly(a);
    ASSERT_TRUE(State().RunMenuCommand("add child"));
    ASSERT_EQ(ChildNames(a), (std::vector<std::string>{"a1", "child1"}));
    // The new child lands at (10, 10) inside a and is handed to the host through host.shown.
    EXPECT_EQ(a->GetChildByIndex(1)->GetPos(), (YOXPoint{10, 10}));
    EXPECT_EQ(host.shown, a->GetChildByIndex(1));
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"a1"});
    ASSERT_TRUE(core->Redo());
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"a1", "child1"}));

    State().SelectOnly(b);
    ASSERT_TRUE(State().RunMenuCommand("delete child"));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});  // the parent's first child
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
    // Undo puts b back at index 1 between a and c with its original rect, not at the end of the
    // list.
    EXPECT_EQ(R(root->GetChildByIndex(1)), YOXRect(150, 250, 10, 60));
    // The second undo takes back the earlier add child, which Redo had reapplied, so both commands
    // share one stack in order.
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"a1"});
}

TEST_F(EditMenuTest, DeletingTheOnlyChildSelectsTheParent) {
    Build();
    State().SelectOnly(a1);
    ASSERT_TRUE(State().RunMenuCommand("delete child"));
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(State().GetCurrentWindow(), a);
    State().SelectOnly(root);
    ASSERT_TRUE(State().RunMenuCommand("delete all childs"));
    EXPECT_EQ(root->GetChildCount(), 0);
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(core->Undo());
    // The second undo takes back the delete of a1, so a1 returns under the first child.
    EXPECT_EQ(ChildNames(root->GetChildByIndex(0)), std::vector<std::string>{"a1"});
}

TEST_F(EditMenuTest, LayerCommandsAndTheirUndo) {
    Build();
    struct Case {
        const char* text;
        std::vector<std::string> order;
    } cases[] = {
        {"bring layer top", {"b", "c", "a"}},
        {"bring layer bottom", {"a", "b", "c"}},
        {"bring layer up", {"b", "a", "c"}},
        {"bring layer down", {"a", "b", "c"}},
    };
    // a stays selected through every case, so each command moves it from where the previous case
    // left it: top sends it last (b, c, a), bottom first (a, b, c), up one place (b, a, c) and
    // down back (a, b, c).
    CYOXWindow* anchor = a;
    for (const Case& k : cases) {
        State().SelectOnly(anchor);
        ASSERT_TRUE(State().RunMenuCommand(k.text)) << k.text;
        EXPECT_EQ(ChildNames(root), k.order) << k.text;
    }
    // Four layer steps are on the stack, and undoing down returns to the order after up.
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_TRUE(core->Undo());
    // Two more undos take back up and bottom, leaving the order after top.
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(EditMenuTest, CentringAndSideModesKeepTheWindowWhereItIs) {
    Build();
    State().SelectOnly(a);
    // Each centring command moves a along one axis only: x goes to 150 while y stays 10, then
    // vertical center sets y to 125, and each is its own undo step.
    ASSERT_TRUE(State().RunMenuCommand("horizontal center"));
    EXPECT_EQ(a->GetPos(), (YOXPoint{150, 10}));
    ASSERT_TRUE(State().RunMenuCommand("vertical center"));
    EXPECT_EQ(a->GetPos(), (YOXPoint{150, 125}));
    ASSERT_TRUE(core->Undo());
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(a->GetPos(), (YOXPoint{10, 10}));

    struct Case {
        const char* text;
        int left, right, top, bottom;
    } cases[] = {
        {"right right", 1, 1, 0, 0},   {"left right", 0, 1, 0, 0}, {"left left", 0, 0, 0, 0},
        {"bottom bottom", 0, 0, 1, 1}, {"top bottom", 0, 0, 0, 1}, {"top top", 0, 0, 0, 0},
    };
    // The cases run in sequence, so "left right" clears the left flag that "right right" set.
    // After every one, a's rect must still be (10, 110, 10, 60), so side modes never move the
    // window.
    for (const Case& k : cases) {
        ASSERT_TRUE(State().RunMenuCommand(k.text));
        const CYOXLayout& l = a->GetLayout();
        EXPECT_EQ(l.nLeftSide, k.left) << k.text;
        EXPECT_EQ(l.nRightSide, k.right) << k.text;
        EXPECT_EQ(l.nTopSide, k.top) << k.text;
        EXPECT_EQ(l.nBottomSide, k.bottom) << k.text;
        EXPECT_EQ(R(a), YOXRect(10, 110, 10, 60)) << k.text;
    }
    ASSERT_TRUE(State().RunMenuCommand("fill"));
    EXPECT_EQ(R(a), R(root));
    // Undoing fill restores both the rect and the side flags that fill changed.
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(R(a), YOXRect(10, 110, 10, 60));
    EXPECT_EQ(a->GetLayout().nRightSide, 0);
}

TEST_F(EditMenuTest, ArrayJoinsSizesAndAlignments) {
    Build();
    State().SelectOnly(a);
    // Ctrl-clicking b and then c adds them after a, and the join, size and align commands measure
    // against a, the first selected window.
    host.mods = kModCtrl;
    Click(200, 30);
    Click(40, 120);
    host.mods = 0;
    ASSERT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(State().RunMenuCommand("array join by x"));
    // Join by x places each window right of the previous one at a's top: b starts at a's right 110
    // and stays 100 wide, and c starts at b's right 210 with its 60 by 40 size.
    EXPECT_EQ(R(b), YOXRect(110, 210, 10, 60));
    EXPECT_EQ(R(c), YOXRect(210, 270, 10, 50));
    ASSERT_TRUE(State().RunMenuCommand("array join by y"));
    // Join by y stacks them below the previous one at a's left: b runs from a's bottom 60 to 110,
    // and c from 110 to 150.
    EXPECT_EQ(R(b), YOXRect(10, 110, 60, 110));
    EXPECT_EQ(R(c), YOXRect(10, 70, 110, 150));
    ASSERT_TRUE(State().RunMenuCommand("fix width"));
    // The width and height commands copy a's 100 by 50 size to the other selected windows.
    EXPECT_EQ(c->GetWidth(), 100);
    ASSERT_TRUE(State().RunMenuCommand("fix height"));
    EXPECT_EQ(c->GetHeight(), 50);
    // Set directly on the window, so this change records no undo step.
    c->SetWidth(60);
    ASSERT_TRUE(State().RunMenuCommand("aligned right"));
    // Aligned right moves c so its right edge meets a's 110 while keeping its width of 60; aligned
    // left then brings its left edge to 10.
    EXPECT_EQ(R(c).right, 110);
    ASSERT_TRUE(State().RunMenuCommand("aligned left"));
    EXPECT_EQ(R(c).left, 10);
    ASSERT_TRUE(State().RunMenuCommand("aligned top"));
    EXPECT_EQ(R(b).top, 10);
    ASSERT_TRUE(State().RunMenuCommand("aligned bottom"));
    EXPECT_EQ(R(b).bottom, 60);
    // "aligned bottom" changed nothing (b's bottom was the anchor's already): no step.
    EXPECT_EQ(core->GetUndo().GetCount(), 7u);
    // Seven steps: two joins, two size commands and three alignments. Undoing all of them restores
    // the built rects, and an eighth undo fails.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(core->Undo()) << i;
    EXPECT_FALSE(core->Undo());
    EXPECT_EQ(R(b), YOXRect(150, 250, 10, 60));
    EXPECT_EQ(R(c), YOXRect(10, 70, 100, 140));
}

TEST_F(EditMenuTest, ArrayJoinOnOneWindowUsesItsChildren) {
    Build();
    State().SelectOnly(a);
    ASSERT_TRUE(State().RunMenuCommand("array join by x"));  // a single child
    // With one window selected, the join acts on its children, here only a1, and the selection
    // stays on a.
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});
    State().SelectOnly(root);
    // For root, its children a, b and c become the selection and are stacked as in the
    // multi-selection join.
    ASSERT_TRUE(State().RunMenuCommand("array join by y"));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(R(b), YOXRect(10, 110, 60, 110));
}

TEST_F(EditMenuTest, UnknownTextsAndMissingClassesRunNothing) {
    Build();
    EXPECT_FALSE(State().RunMenuCommand("fill"));  // nothing selected
    State().SelectOnly(a);
    EXPECT_FALSE(State().RunMenuCommand("no such command"));
    // "as class" also returns false here, like an unknown text.
    EXPECT_FALSE(State().RunMenuCommand("as class"));
    // None of the failed commands leaves a step on the undo stack.
    EXPECT_EQ(core->GetUndo().GetCount(), 0u);
}

}  // namespace
