/*
 * Exercises the window-editing state through simulated pointer, key and wheel input on the
 * fixture's tree. The tests cover hit testing and selection, dragging, edge resizing, cloning,
 * nudging, zoom and scroll, and the lock, disable and visibility toggles. Click, Down, Move, Up
 * and Drag give view coordinates, which the state maps through its scale and vertical offset
 * before hit testing. Modifiers come from host.mods, and the host records what the state reports
 * back: the shown window, status text, cursor and popup menu. Edits are checked as undo steps that
 * core's Undo and Redo replay.
 */
#include <gtest/gtest.h>

#include "core/CEditUndoStack.h"
#include "core/EditCoords.h"
#include "edit_fixture.h"
#include "window/CYOXLayout.h"

namespace {

using EditWndStateTest = EditorTest;

TEST_F(EditWndStateTest, FirstSizeMakesOneRootAndLaterSizesOnlyResize) {
    // The root already exists here, named Root at (350, 250) with no children. OnSize only resizes
    // the drawing surface to 640 by 480 and keeps the same root.
    CYOXWindow* r = YOXCore_GetRoot();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetName(), "Root");
    EXPECT_EQ(r->GetPos(), (YOXPoint{350, 250}));
    EXPECT_EQ(r->GetChildCount(), 0);
    ASSERT_TRUE(core->OnSize(640, 480));
    EXPECT_EQ(YOXCore_GetRoot(), r);
    EXPECT_EQ(core->GetDC()->GetWidth(), 640);
    EXPECT_EQ(State().GetName(), "CEditWndState");
    EXPECT_EQ(core->GetCurrentState(), &State());
}

TEST_F(EditWndStateTest, ViewPointsMapThroughScaleAndVerticalOffset) {
    struct Case {
        EditView v;
        int x, y;
        YOXPoint expect;
    } cases[] = {
        {{800, 600, 1.0f, 0}, 10, 20, {10, 20}},       {{800, 600, 2.0f, 0}, 600, 400, {500, 350}},
        {{800, 600, 0.5f, 0}, 300, 200, {200, 100}},   {{800, 600, 1.0f, 30}, 10, 20, {10, -10}},
        {{800, 600, 2.0f, 100}, 400, 500, {400, 350}},
    };
    for (const Case& k : cases) {
        // Points map about the view's centre. At scale 2, the 800 by 600 view maps (600, 400) to
        // (400 + 200 / 2, 300 + 100 / 2) = (500, 350). At scale 0.5, (300, 200) maps to (400 − 100
        // × 2, 300 − 100 × 2) = (200, 100). With offset 30 at scale 1, y 20 becomes −10.
        EXPECT_EQ(EditViewToEngine(k.v, k.x, k.y), k.expect) << k.x << "," << k.y;
        const YOXPoint back = EditEngineToView(k.v, k.expect.x, k.expect.y);
        // Mapping back may round, so the return trip may be one pixel off.
        EXPECT_NEAR(back.x, k.x, 1);
        EXPECT_NEAR(back.y, k.y, 1);
    }
}

TEST_F(EditWndStateTest, ClickSelectsTheWindowUnderThePointer) {
    Build();
    // (60, 40) lies inside a but outside a1, so a becomes selected, current and shown, and the
    // status carries its name.
    Click(60, 40);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(State().GetCurrentWindow(), a);
    EXPECT_EQ(host.shown, a);
    EXPECT_EQ(host.status, "a");
    Click(20, 20);  // the child inside a
    // The deepest window under the pointer wins, and the status names a and a1 joined by a colon.
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a1"});
    EXPECT_EQ(host.status, "a:a1");
    // Outside the root nothing changes.
    Click(700, 500);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a1"});
    EXPECT_FALSE(State().IsButtonHeld());
}

TEST_F(EditWndStateTest, LockedWindowsAreSkippedByTheEditingHitTestOnly) {
    Build();
    a->SetBit(STATUS_IsLocked);
    // HitEdit passes over the locked a to root behind it, yet still hits a window that is only
    // disabled.
    EXPECT_EQ(State().HitEdit(60, 40), root);
    b->SetBit(STATUS_IsDisable);
    EXPECT_EQ(State().HitEdit(200, 30), b);
    // The runtime hit test skips the disabled b and lands on root.
    EXPECT_EQ(State().HitRuntime(200, 30), root);
    core->RunCommand(32776);  // the runtime rule picks now
    Click(200, 30);
    // With the runtime rule picked, ordinary clicks use it, so Root is selected instead of b.
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Root"});
}

TEST_F(EditWndStateTest, DragMovesTheSelectionAsOneUndoStep) {
    Build();
    Drag(60, 40, 90, 55);
    // Moving the pointer by (30, 15) shifts a from (10, 10) to (40, 25) at the same size.
    EXPECT_EQ(R(a), YOXRect(40, 140, 25, 75));
    EXPECT_EQ(R(a1), YOXRect(45, 65, 30, 50));  // the child goes along
    // Press, move and release form one undo step, and the title gains a '*' while the design
    // differs from its saved state.
    EXPECT_EQ(core->GetUndo().GetCount(), 1u);
    EXPECT_TRUE(core->IsModified());
    EXPECT_NE(core->GetTitle().find('*'), std::string::npos);
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(R(a), YOXRect(10, 110, 10, 60));
    // Undoing back to the saved point clears the modified flag.
    EXPECT_FALSE(core->IsModified());
    ASSERT_TRUE(core->Redo());
    EXPECT_EQ(R(a), YOXRect(40, 140, 25, 75));
    // The engine's own position undo still works, and marks the design changed.
    ASSERT_TRUE(core->SaveDesign(dir + "d.ui"));
    EXPECT_FALSE(core->IsModified());
    // Saving clears modified but keeps this history, so the command stays enabled and puts a back
    // at (10, 10).
    EXPECT_TRUE(core->IsCommandEnabled(32804));
    ASSERT_TRUE(core->RunCommand(32804));
    EXPECT_EQ(R(a), YOXRect(10, 110, 10, 60));
    EXPECT_TRUE(core->IsModified());
}

TEST_F(EditWndStateTest, AClickWithoutMovingRecordsNoStep) {
    Build();
    Click(60, 40);
    // A press and release at one point changes nothing, so it records neither a step nor a
    // modification.
    EXPECT_EQ(core->GetUndo().GetCount(), 0u);
    EXPECT_FALSE(core->IsModified());
}

TEST_F(EditWndStateTest, EachEdgeResizesAndUndoes) {
    Build();
    struct Case {
        int x, y;  // press on a's edge
        int mode;
        YOXRect expect;  // after a move by (+7, +5)
    } cases[] = {
        {10, 35, kDragLeft, YOXRect(17, 110, 10, 60)},
        {110, 35, kDragRight, YOXRect(10, 117, 10, 60)},
        {60, 10, kDragTop, YOXRect(10, 110, 15, 60)},
        {60, 60, kDragBottom, YOXRect(10, 110, 10, 65)},
        {7, 35, kDragLeft, YOXRect(17, 110, 10, 60)},  // 3 pixels outside still counts
    };
    // Each case selects a alone, presses on one edge and drags by (7, 5). Only that edge moves:
    // the left goes from 10 to 17, the bottom from 60 to 65, and the opposite edges stay put.
    for (const Case& k : cases) {
        Click(60, 40);  // a alone
        Down(k.x, k.y);
        // Pressing on an edge picks the matching resize mode and a non-arrow cursor before any
        // move.
        EXPECT_EQ(State().GetDragMode(), k.mode) << k.x << "," << k.y;
        EXPECT_NE(host.cursor, EditCursor::Arrow);
        Move(k.x + 7, k.y + 5);
        Up(k.x + 7, k.y + 5);
        // Releasing ends the drag, and Undo restores a before the next case runs.
        EXPECT_EQ(State().GetDragMode(), kDragNone);
        EXPECT_EQ(R(a), k.expect) << k.x << "," << k.y;
        ASSERT_TRUE(core->Undo());
        EXPECT_EQ(R(a), YOXRect(10, 110, 10, 60));
    }
}

TEST_F(EditWndStateTest, HoveringAnEdgeShowsTheResizeCursor) {
    Build();
    Click(60, 40);
    struct Case {
        int x, y;
        EditCursor cursor;
    } cases[] = {{11, 30, EditCursor::SizeHorizontal}, {108, 30, EditCursor::SizeHorizontal},
                 {50, 9, EditCursor::SizeVertical},    {50, 62, EditCursor::SizeVertical},
                 {60, 40, EditCursor::Arrow},          {300, 200, EditCursor::Arrow}};
    // x 11 and 108 lie just inside a's left and right edges, and y 9 and 62 just outside its top
    // and bottom; all of them still count as edges.
    for (const Case& k : cases) {
        Move(k.x, k.y);
        EXPECT_EQ(host.cursor, k.cursor) << k.x << "," << k.y;
    }
    // With Ctrl held the cursor stays as it is.
    Move(11, 30);
    host.mods = kModCtrl;
    // With Ctrl held the hover does not update, so the size cursor from (11, 30) stays even over
    // a's middle.
    Move(60, 40);
    EXPECT_EQ(host.cursor, EditCursor::SizeHorizontal);
}

TEST_F(EditWndStateTest, FourPixelsOutsideTheEdgeSelectsNormally) {
    Build();
    Click(60, 40);
    Down(6, 35);  // left of a, on the root
    // x 6 is 4 pixels left of a's edge at 10, past the 3-pixel reach, so no resize starts and the
    // release selects root.
    EXPECT_EQ(State().GetDragMode(), kDragNone);
    Up(6, 35);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Root"});
}

TEST_F(EditWndStateTest, EdgesAreOnlyTestedForOneSelectionWithoutModifiers) {
    Build();
    Click(60, 40);
    host.mods = kModCtrl;
    Down(10, 35);
    // Ctrl skips the edge test, so the same press that would resize a starts a move.
    EXPECT_EQ(State().GetDragMode(), kDragMove);
    Up(10, 35);
}

TEST_F(EditWndStateTest, CtrlClickAddsWindowsOfTheSameDepthOnly) {
    Build();
    Click(60, 40);
    host.mods = kModCtrl;
    Click(200, 30);
    Click(40, 120);
    Click(20, 20);  // a1 is one level deeper
    // Ctrl-click adds b and c, which share a's parent, in click order and ignores a1.
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b", "c"}));
    host.mods = 0;
    Click(200, 30);
    // A click without modifiers replaces the whole selection.
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"b"});
}

TEST_F(EditWndStateTest, ShiftDragLeavesClonesInPlaceAndMovesTheOriginals) {
    Build();
    Click(60, 40);
    host.mods = kModCtrl;
    Click(200, 30);
    host.mods = kModShift;
    Down(200, 30);
    // Shift on a press over the selection arms a clone drag. Nothing is copied until the first
    // move, even a move to the same point, which then switches the mode to move.
    EXPECT_EQ(State().GetDragMode(), kDragClone);
    Move(200, 30);  // the first move clones
    EXPECT_EQ(State().GetDragMode(), kDragMove);
    Move(210, 50);
    Up(210, 50);
    host.mods = 0;
    // The move by (10, 20) carries the originals a and b, while the copies, appended as root's
    // fourth and fifth children, stay at the old rects.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c", "a", "b"}));
    EXPECT_EQ(R(root->GetChildByIndex(3)), YOXRect(10, 110, 10, 60));
    EXPECT_EQ(R(root->GetChildByIndex(4)), YOXRect(150, 250, 10, 60));
    EXPECT_EQ(R(a), YOXRect(20, 120, 30, 80));
    EXPECT_EQ(R(b), YOXRect(160, 260, 30, 80));
    EXPECT_EQ(root->GetChildByIndex(3)->GetChildCount(), 1);  // the clone has a1 too
    // Cloning and moving make one step: Undo removes both copies and returns a and b to their
    // rects, and Redo brings all of it back.
    EXPECT_EQ(core->GetUndo().GetCount(), 1u);
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(R(root->GetChildByIndex(0)), YOXRect(10, 110, 10, 60));
    EXPECT_EQ(R(root->GetChildByIndex(1)), YOXRect(150, 250, 10, 60));
    ASSERT_TRUE(core->Redo());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c", "a", "b"}));
    EXPECT_EQ(R(root->GetChildByIndex(0)), YOXRect(20, 120, 30, 80));
    EXPECT_EQ(R(root->GetChildByIndex(3)), YOXRect(10, 110, 10, 60));
}

TEST_F(EditWndStateTest, PositionLockedWindowsResizeButDoNotMove) {
    Build();
    a->SetBit(STATUS_IsLockPos);
    // STATUS_IsLockPos stops the drag from moving a, but a press on its right edge at 110 still
    // widens it to 120.
    Drag(60, 40, 80, 50);
    EXPECT_EQ(R(a), YOXRect(10, 110, 10, 60));
    Down(110, 35);
    Move(120, 35);
    Up(120, 35);
    EXPECT_EQ(R(a), YOXRect(10, 120, 10, 60));
}

TEST_F(EditWndStateTest, ArrowKeysNudgeUnlockedWindowsAndUndo) {
    Build();
    Click(60, 40);
    host.mods = kModCtrl;
    Click(200, 30);
    Click(40, 120);
    host.mods = 0;
    b->SetBit(STATUS_IsLockPos);
    c->SetBit(STATUS_IsLocked);
    const uint32_t kRight = 0x27, kDown = 0x28, kLeft = 0x25, kUp = 0x26;
    for (uint32_t vk : {kRight, kRight, kDown, kLeft, kUp, kUp})
        core->SendKeyDown(vk);
    // Right twice, down, left and up twice net (+1, −1), so a ends at (11, 9). b has its position
    // locked and c is fully locked, so neither moves.
    EXPECT_EQ(R(a), YOXRect(11, 111, 9, 59));
    EXPECT_EQ(R(b), YOXRect(150, 250, 10, 60));
    EXPECT_EQ(R(c), YOXRect(10, 70, 100, 140));
    // Each of the six presses records its own step.
    EXPECT_EQ(core->GetUndo().GetCount(), 6u);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(core->Undo());
    EXPECT_EQ(R(a), YOXRect(10, 110, 10, 60));
    EXPECT_FALSE(core->Undo());
}

TEST_F(EditWndStateTest, WheelZoomsWithCtrlAndScrollsOtherwiseWithinLimits) {
    Build();
    host.mods = kModCtrl;
    for (int i = 0; i < 80; ++i)
        core->SendWheel(0, 0, -120);
    // Each Ctrl notch of 120 changes the scale by 0.01: one notch up from 0.5 gives 0.51. The
    // scale stops at 0.5 going down and at 2.0 going up.
    EXPECT_FLOAT_EQ(State().GetScale(), 0.5f);
    EXPECT_TRUE(core->IsCommandChecked(32774));
    core->SendWheel(0, 0, 120);
    EXPECT_NEAR(State().GetScale(), 0.51f, 1e-5);
    for (int i = 0; i < 200; ++i)
        core->SendWheel(0, 0, 120);
    EXPECT_FLOAT_EQ(State().GetScale(), 2.0f);
    ASSERT_TRUE(core->RunCommand(32774));
    EXPECT_FLOAT_EQ(State().GetScale(), 1.0f);
    // Command 32774 is checked at a zoomed scale and unchecked once running it has reset the scale
    // to 1.
    EXPECT_FALSE(core->IsCommandChecked(32774));
    host.mods = 0;
    // Without Ctrl the wheel scrolls, moving the offset by the wheel delta and keeping it within
    // −1024 to 1024.
    for (int i = 0; i < 10; ++i)
        core->SendWheel(0, 0, 120);
    EXPECT_EQ(State().GetOffsetY(), 1024);
    for (int i = 0; i < 20; ++i)
        core->SendWheel(0, 0, -120);
    EXPECT_EQ(State().GetOffsetY(), -1024);
    // Clicks follow the scroll: with the view scrolled down by 100, a lies 100 lower.
    for (int i = 0; i < 1124 / 4; ++i)
        core->SendWheel(0, 0, 4);
    // From −1024, 281 steps of 4 add 1124, giving an offset of 100.
    EXPECT_EQ(State().GetOffsetY(), 100);
    // With offset 100, the view point (60, 140) maps to engine (60, 40), inside a.
    Click(60, 140);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});
}

TEST_F(EditWndStateTest, ShellTogglesWithTheirChecksAndUndo) {
    Build();
    Click(200, 30);
    struct Case {
        int id;
        int bit;
    } cases[] = {{32795, STATUS_IsLocked}, {32806, STATUS_IsDisable}};
    // Lock and disable each toggle one bit on b, show as checked while set and undo as one step. b
    // is selected again after each undo, before the next case.
    for (const Case& k : cases) {
        EXPECT_FALSE(core->IsCommandChecked(k.id));
        ASSERT_TRUE(core->RunCommand(k.id));
        EXPECT_TRUE(b->IsBitSet(k.bit));
        EXPECT_TRUE(core->IsCommandChecked(k.id));
        ASSERT_TRUE(core->Undo());
        EXPECT_FALSE(b->IsBitSet(k.bit));
        State().SelectOnly(b);
    }
    // Command 32799 is checked while b is visible, and running it hides b.
    EXPECT_TRUE(core->IsCommandChecked(32799));
    ASSERT_TRUE(core->RunCommand(32799));
    EXPECT_FALSE(b->IsVisible());
    EXPECT_FALSE(core->IsCommandChecked(32799));
    ASSERT_TRUE(core->Undo());
    EXPECT_TRUE(b->IsVisible());
}

TEST_F(EditWndStateTest, RightClickOffersTheMenuForOneOrSeveralWindows) {
    Build();
    // A right click on an unselected window selects it and offers the menu texts for one window.
    core->SendPoint("OnRClickDown", 60, 40);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(host.menu, CEditWndState::MenuTexts(false));
    host.mods = kModCtrl;
    Click(200, 30);
    host.mods = 0;
    // Right-clicking b, already in the two-window selection, keeps the selection and offers the
    // menu for several windows.
    core->SendPoint("OnRClickDown", 200, 30);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(host.menu, CEditWndState::MenuTexts(true));
    core->SendPoint("OnRClickDown", 700, 500);  // nothing there: the selection goes
    EXPECT_TRUE(State().GetSelection().empty());
}

}  // namespace
