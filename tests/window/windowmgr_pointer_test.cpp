// Pointer input through the manager's entry points: clicks, moves, drags, drops, long
// clicks, modal windows and the hovered list, with exact messages, order and senders.
#include "common/CYOXMessage.h"
#include "input_test_helpers.h"
#include "services/YOXCoreCfg.h"
#include "window/YOXMessageNames.h"

namespace {

// Fixture tree as {left, right, top, bottom}: panel spans 100..500 on both axes with button at
// 200..300 inside it, and bin at 600..800 sits beside panel, so (250,250) hits button and
// (700,700) hits bin.
class PointerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        panel = Child(root, "panel", {100, 500, 100, 500});
        button = Child(panel, "button", {200, 300, 200, 300});
        bin = Child(root, "bin", {600, 800, 600, 800});
        // Take after Monitor drains the setup messages, so each test's first Take holds only its
        // own input.
        Monitor();
        Take();
    }
    CYOXWindow* panel = nullptr;
    CYOXWindow* button = nullptr;
    CYOXWindow* bin = nullptr;
};

TEST_F(PointerTest, ClickDownRecordsThePointerEntersCapturesAndAnnounces) {
    // The fake clock value is what the press must store as nClickDownTime.
    now = 1234;
    EXPECT_EQ(mgr().InputLClickDown(250, 260), 0);
    // Enter messages go from the hit window outward (button, panel, root), then capture, the IME
    // notice to root, the click itself and finally the monitor's announcement.
    EXPECT_EQ(Take(), (Log{
                          "button.OnMouseEnter(250,260)<button",
                          "panel.OnMouseEnter(250,260)<panel",
                          "root.OnMouseEnter(250,260)<root",
                          "button.OnCapture()<button",
                          "root.OnSysIME(1)<root",
                          "button.OnLClickDown(250,260)<button",
                          "mon.OnSysLClickDown(250,260,0)<root",
                      }));
    YOXCoreCfg& cfg = ctx->GetCfg();
    EXPECT_TRUE(cfg.GetBool("IsClickDown"));
    EXPECT_EQ(cfg.GetInt("nClickDownX"), 250);
    EXPECT_EQ(cfg.GetInt("nClickDownY"), 260);
    EXPECT_EQ(cfg.GetInt("nCurrentX"), 250);
    EXPECT_EQ(cfg.GetInt("nCurrentY"), 260);
    EXPECT_EQ(cfg.GetInt("nUserSaveX"), -1);
    EXPECT_EQ(cfg.GetInt("nUserSaveY"), -1);
    // A press restarts the travel count at zero.
    EXPECT_EQ(cfg.GetInt("nMoveSum"), 0);
    EXPECT_EQ(cfg.GetUint("nClickDownTime"), 1234u);
    EXPECT_EQ(mgr().GetPressed(), button);
    EXPECT_TRUE(button->IsCapture());
    EXPECT_TRUE(mgr().IsClickPending());
    const std::vector<uint32_t> hovered{root->GetWindowHandle(), panel->GetWindowHandle(),
                                        button->GetWindowHandle()};
    // The hovered list is ordered root first, the reverse of the order in which the enter messages
    // were sent.
    EXPECT_EQ(mgr().GetHovered(), hovered) << "ancestors first";
}

TEST_F(PointerTest, PressDragDropRelease) {
    panel->SetBit(STATUS_EnableDrag);
    mgr().InputLClickDown(250, 250);
    Take();

    // The first unconsumed move with the button down starts the drag at the nearest
    // draggable ancestor; there is no distance threshold.
    EXPECT_EQ(mgr().InputMouseMove(251, 250), 0);
    EXPECT_EQ(Take(), (Log{
                          "button.OnMouseMove(251,250)<button",
                          "panel.OnDrag(251,250)<panel",
                          "panel.OnDragging(251,250)<panel",
                          "mon.OnSysMouseMove(251,250,0)<root",
                      }));
    EXPECT_EQ(mgr().GetDrag(), panel);

    // Off the pressed window: it keeps getting the moves; the hovered chain changes.
    mgr().InputMouseMove(700, 700);
    EXPECT_EQ(Take(), (Log{
                          "button.OnMouseLeave(700,700)<button",
                          "panel.OnMouseLeave(700,700)<panel",
                          "bin.OnMouseEnter(700,700)<bin",
                          "button.OnMouseMove(700,700)<button",
                          "panel.OnDragging(700,700)<panel",
                          "mon.OnSysMouseMove(700,700,0)<root",
                      }));
    // nMoveSum adds |dx| + |dy| of every move: 250→251 gives 1, then 251→700 gives 449 on x and
    // 250→700 gives 450 on y.
    EXPECT_EQ(ctx->GetCfg().GetInt("nMoveSum"), 1 + 449 + 450);

    // The release goes to the pressed window, then the drop to the window under the
    // pointer (sender: the drag source) and "OnDragged" to the source.
    EXPECT_EQ(mgr().InputLClickUp(700, 700), 0);
    // After the release the pressed window and the drag are cleared, as the next checks show.
    EXPECT_EQ(Take(), (Log{
                          "button.OnLClickUp(700,700)<button",
                          "bin.OnDrop(700,700)<panel",
                          "panel.OnDragged(700,700)<panel",
                          "mon.OnSysLClickUp(700,700,0)<root",
                      }));
    EXPECT_EQ(mgr().GetPressed(), nullptr);
    EXPECT_EQ(mgr().GetDrag(), nullptr);
    EXPECT_FALSE(ctx->GetCfg().GetBool("IsClickDown"));
    EXPECT_FALSE(mgr().IsClickPending());
}

TEST_F(PointerTest, AMoveAtTheSamePointDoesNothing) {
    mgr().InputLClickDown(250, 250);
    Take();
    // The pointer has not moved, so no message is sent and no travel is added.
    EXPECT_EQ(mgr().InputMouseMove(250, 250), 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerTest, AConsumedMoveStartsNoDrag) {
    panel->SetBit(STATUS_EnableDrag);
    // A consumed OnMouseMove on the pressed window stops the drag walk and leaves GetDrag empty,
    // but the monitor still hears the move.
    Consume(button, YOXMsg::OnMouseMove);
    mgr().InputLClickDown(250, 250);
    Take();
    mgr().InputMouseMove(260, 250);
    EXPECT_EQ(Take(),
              (Log{"button.OnMouseMove(260,250)<button", "mon.OnSysMouseMove(260,250,0)<root"}));
    EXPECT_EQ(mgr().GetDrag(), nullptr);
}

TEST_F(PointerTest, AConsumedDragEndsTheMoveWithoutAnnouncement) {
    panel->SetBit(STATUS_EnableDrag);
    Consume(panel, YOXMsg::OnDrag);
    mgr().InputLClickDown(250, 250);
    Take();
    // A consumed OnDrag makes the entry point return 1 and suppresses both OnDragging and the
    // monitor, yet the drag stays set on panel.
    EXPECT_EQ(mgr().InputMouseMove(260, 250), 1);
    EXPECT_EQ(Take(), (Log{"button.OnMouseMove(260,250)<button", "panel.OnDrag(260,250)<panel"}));
    EXPECT_EQ(mgr().GetDrag(), panel);
}

TEST_F(PointerTest, ADragSourceThatGivesUpPassesTheDragToItsParent) {
    panel->SetBit(STATUS_EnableDrag);
    button->SetBit(STATUS_EnableDrag);
    RecordingRender* r = AddRecorder(button, "refuse", nullptr);
    // The handler clears the drag while button handles OnDrag, so the walk moves on to panel,
    // which then drags.
    r->action = [this](RecordingRender&, const char* n, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
        if (std::string(n) == YOXMsg::OnDrag) mgr().SetDrag(nullptr);
    };
    mgr().InputLClickDown(250, 250);
    Take();
    mgr().InputMouseMove(255, 250);
    EXPECT_EQ(Take(), (Log{
                          "button.OnMouseMove(255,250)<button",
                          "button.OnDrag(255,250)<button",
                          "panel.OnDrag(255,250)<panel",
                          "panel.OnDragging(255,250)<panel",
                          "mon.OnSysMouseMove(255,250,0)<root",
                      }));
}

TEST_F(PointerTest, FocusableOrDisabledWindowsStopTheDragWalk) {
    // Each pass marks panel with one stopper; the trace labels failures with the bit value.
    for (int stopper : {STATUS_IsCanFocus, STATUS_IsDisable}) {
        SCOPED_TRACE(stopper);
        root->SetBit(STATUS_EnableDrag);
        panel->SetBit(STATUS_EnableDrag);
        panel->SetBit(stopper);
        // Pressing the button (still hit: only the panel is marked).
        mgr().InputLClickDown(250, 250);
        // A disabled panel is not hit at all: the root takes the press, and the root
        // itself may drag. A focusable panel takes the button's drag walk to its end.
        CYOXWindow* const pressed = stopper == STATUS_IsDisable ? root : button;
        // With a focusable panel the walk from button ends at panel without reaching the draggable
        // root, so no drag starts.
        CYOXWindow* const drag = stopper == STATUS_IsDisable ? root : nullptr;
        EXPECT_EQ(mgr().GetPressed(), pressed);
        mgr().InputMouseMove(256, 250);
        EXPECT_EQ(mgr().GetDrag(), drag);
        mgr().InputLClickUp(256, 250);
        // The bit is cleared and the log drained so the next pass starts from the fixture's state.
        panel->DelBit(stopper);
        Take();
    }
}

TEST_F(PointerTest, AConsumedClickUpSendsNoDrop) {
    panel->SetBit(STATUS_EnableDrag);
    // Consuming the click-up on the pressed window suppresses both OnDrop and OnDragged.
    Consume(button, YOXMsg::OnLClickUp);
    mgr().InputLClickDown(250, 250);
    mgr().InputMouseMove(700, 700);
    Take();
    mgr().InputLClickUp(700, 700);
    EXPECT_EQ(Take(),
              (Log{"button.OnLClickUp(700,700)<button", "mon.OnSysLClickUp(700,700,0)<root"}));
}

TEST_F(PointerTest, DropOnlyWhenTheSourceStillLives) {
    panel->SetBit(STATUS_EnableDrag);
    mgr().InputLClickDown(250, 250);
    mgr().InputMouseMove(700, 700);
    panel->Delete();  // takes the pressed button with it
    Take();
    mgr().InputLClickUp(700, 700);
    // With the source deleted, neither OnDrop nor OnDragged is sent.
    EXPECT_EQ(Take(), (Log{"bin.OnLClickUp(700,700)<bin", "mon.OnSysLClickUp(700,700,0)<root"}))
        << "the pressed window is gone: the window under the pointer takes the release";
}

TEST_F(PointerTest, LongClick) {
    button->SetBit(STATUS_IsLongClick);
    now = 5000;
    mgr().InputLClickDown(250, 250);
    mgr().InputMouseMove(251, 251);  // 2 pixels of travel still count as holding still
    Take();
    // Elapsed time here is 6000 - 5000 = 1000 ms, the threshold itself.
    now = 6000;
    mgr().Update(33);
    EXPECT_TRUE(Take().empty()) << "exactly nLongClickTime is not enough";
    now = 6001;
    mgr().Update(33);
    // At 1001 ms the message fires; its argument is 1000, not the 1001 ms elapsed.
    EXPECT_EQ(Take(), (Log{"button.OnLongClick(1000)<button"}));
    EXPECT_FALSE(mgr().IsClickPending());
    now = 9000;
    mgr().Update(33);
    EXPECT_TRUE(Take().empty()) << "once per press";
    mgr().InputLClickUp(251, 251);
    // Only the monitor hears this release, even though button was pressed.
    EXPECT_EQ(Take(), (Log{"mon.OnSysLClickUp(251,251,0)<root"}))
        << "no click-up, drop or dragged after a long click";
}

TEST_F(PointerTest, LongClickNeedsStillnessAndTheBit) {
    // Each case sets the long-click bit, moves the pointer along y = 250 from x = 250, and says
    // whether OnLongClick is expected.
    struct Case {
        bool bit;
        std::vector<int> moves;  // x of each move along y = 250
        bool fires;
    } cases[] = {
        {true, {252}, true},       {true, {253}, false}, {true, {251, 250}, true},  // travel 2
        {true, {252, 250}, false},  // travel counts, not distance: 4
        {false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bit << " " << c.moves.size());
        if (c.bit)
            button->SetBit(STATUS_IsLongClick);
        else
            button->DelBit(STATUS_IsLongClick);
        now = 10000;
        mgr().InputLClickDown(250, 250);
        // x follows the last move, so the release happens where the pointer is and ends the press
        // before the next case.
        int x = 250;
        for (int m : c.moves)
            mgr().InputMouseMove(x = m, 250);
        Take();
        // 12000 - 10000 = 2000 ms, well past the threshold, so only stillness and the bit decide.
        now = 12000;
        mgr().Update(33);
        EXPECT_EQ(Take(), c.fires ? Log{"button.OnLongClick(1000)<button"} : Log{});
        mgr().InputLClickUp(x, 250);
    }
}

TEST_F(PointerTest, UpdateSendsOnUpdateToActiveWindowsUnlessNotUpdate) {
    panel->SetBit(STATUS_IsActive);
    button->SetBit(STATUS_IsActive);
    panel->Hide();  // hidden windows are updated too
    Take();
    mgr().Update(40);
    // Only windows with STATUS_IsActive are updated, in tree order, each receiving the elapsed
    // time it was given.
    EXPECT_EQ(Take(), (Log{"panel.OnUpdate(40)<panel", "button.OnUpdate(40)<button"}));
    // With IsNotUpdate set, Update sends nothing at all.
    ctx->GetCfg().SetBool("IsNotUpdate", nullptr, true);
    mgr().Update(40);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerTest, ModalWindows) {
    // The dialog spans x 600..900 and y 100..300, so (250,250) lies outside it and (660,160) hits
    // ok.
    CYOXWindow* dialog = Child(root, "dialog", {600, 900, 100, 300});
    CYOXWindow* ok = Child(dialog, "ok", {650, 700, 150, 200});
    mgr().SetModal(dialog);
    Take();

    // Outside the modal window: nothing is pressed; the modal window hears "OnClickOther".
    mgr().InputLClickDown(250, 250);
    Log log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "button.OnLClickDown(250,250)<button"), 0);
    EXPECT_EQ(log.back(), "mon.OnSysLClickDown(250,250,0)<root");
    // OnClickOther has no sender and comes just before the monitor's announcement.
    EXPECT_EQ(log[log.size() - 2], "dialog.OnClickOther()<-");
    EXPECT_EQ(mgr().GetPressed(), nullptr);
    mgr().InputLClickUp(250, 250);

    // Inside it, its children are hit as usual.
    Take();
    mgr().InputLClickDown(660, 160);
    log = Take();
    // The click inside the modal window reaches its child as usual.
    EXPECT_EQ(log[log.size() - 2], "ok.OnLClickDown(660,160)<ok");
    mgr().InputLClickUp(660, 160);

    // A hidden modal window no longer holds the input.
    dialog->Hide();
    mgr().SetModal(dialog);  // even when set again while hidden
    Take();
    // The hidden dialog is not kept as modal, so the same point hits button again.
    EXPECT_EQ(mgr().GetWindowUnderPointer(250, 250), button);
    EXPECT_EQ(mgr().GetModal(), nullptr);
    (void)ok;
}

TEST_F(PointerTest, CapturingInsideAFrameWindowRaisesItAndMakesItModal) {
    CYOXWindow* frame = Child(root, "frame", {600, 900, 100, 300});
    CYOXWindow* field = Child(frame, "field", {650, 700, 150, 200});
    frame->SetBit(STATUS_IsFrameWindow);
    // LayerBottom puts the frame first among root's children; capturing inside it must move it to
    // the end.
    root->LayerBottom(frame);
    ASSERT_EQ(root->GetFirstChild(), frame);
    mgr().InputLClickDown(660, 160);
    EXPECT_EQ(root->GetLastChild(), frame);
    EXPECT_EQ(mgr().GetModal(), frame);
    // The press at (660,160) captures field, the frame's child, and that is what raises the frame
    // and makes it modal.
    EXPECT_EQ(mgr().GetCapture(), field);
}

TEST_F(PointerTest, HoveredListKeepsAncestorsFirstAndDropsDeletedWindows) {
    mgr().InputMouseMove(250, 250);
    ASSERT_EQ(mgr().GetHovered().size(), 3u);
    button->Delete();
    // Deleting button drops it from the list at once, not at the next move.
    EXPECT_EQ(mgr().GetHovered().size(), 2u) << "deletion removes the window at once";
    Take();
    mgr().InputMouseMove(700, 700);
    // The deleted button gets no OnMouseLeave; only panel leaves and bin enters.
    EXPECT_EQ(Take(), (Log{"panel.OnMouseLeave(700,700)<panel", "bin.OnMouseEnter(700,700)<bin",
                           "bin.OnMouseMove(700,700)<bin", "mon.OnSysMouseMove(700,700,0)<root"}));
    const std::vector<uint32_t> hovered{root->GetWindowHandle(), bin->GetWindowHandle()};
    EXPECT_EQ(mgr().GetHovered(), hovered);
}

TEST_F(PointerTest, CursorWindowFollowsThePointer) {
    CYOXWindow* cursor = NewWindow("cursor");
    Watch(cursor);
    // A top-left hot point puts the cursor window's top-left corner on the pointer.
    cursor->SetHotAlign(ALIGN_TOPLEFT);
    EXPECT_EQ(mgr().SetCursor(cursor), nullptr);
    Take();
    mgr().InputMouseMove(250, 250);
    const Log log = Take();
    // The cursor window's message is sent with the window under the pointer, button, as sender.
    EXPECT_NE(std::find(log.begin(), log.end(), "cursor.OnCursorMove(250,250)<button"), log.end());
    EXPECT_EQ(cursor->GetRect().TopLeft(), (YOXPoint{250, 250}));
    EXPECT_EQ(mgr().GetCursor(), cursor);
    // SetCursor returns the previous cursor window: nullptr when first set, cursor when cleared.
    EXPECT_EQ(mgr().SetCursor(nullptr), cursor);
}

TEST_F(PointerTest, DoubleClicksAndTheRightButton) {
    // Each case calls an entry point through a member pointer and checks its return value and its
    // exact log.
    struct Case {
        int (CYOXWindowMgr::*entry)(int, int);
        int result;
        Log log;
    } cases[] = {
        {&CYOXWindowMgr::InputLDBClick,
         0,
         {"button.OnLDBClick(250,250)<button", "mon.OnSysLDBClick(250,250,0)<root"}},
        {&CYOXWindowMgr::InputRClickDown,
         1,
         {"mon.OnSysRClickDown(250,250,0)<root", "button.OnRClickDown(250,250)<button"}},
        {&CYOXWindowMgr::InputRClickUp,
         0,
         {"mon.OnSysRClickUp(250,250,0)<root", "button.OnRClickUp(250,250)<button"}},
        {&CYOXWindowMgr::InputRDBClick,
         1,
         {"mon.OnSysRDBClick(250,250,0)<root", "button.OnRDClick(250,250)<button"}},
    };
    mgr().InputMouseMove(250, 250);  // enter first, so the logs hold only the buttons
    for (const Case& c : cases) {
        Take();
        EXPECT_EQ((mgr().*c.entry)(250, 250), c.result);
        EXPECT_EQ(Take(), c.log);
        EXPECT_EQ(mgr().GetPressed(), nullptr) << "double clicks do not press";
        EXPECT_EQ(mgr().GetCapture(), nullptr) << "nor capture";
    }
    // With root invisible nothing is hit and both right-button entry points return 0.
    root->DelBit(STATUS_IsVisible);  // nothing hit
    EXPECT_EQ(mgr().InputRClickDown(250, 250), 0);
    EXPECT_EQ(mgr().InputRDBClick(250, 250), 0);
}

TEST_F(PointerTest, WithoutARootOnlyTheStateIsKept) {
    mgr().SetRoot(nullptr);
    now = 77;
    // Without a root, every left-button entry point returns 0 and sends nothing, but the press
    // position, position, travel and time are still stored.
    EXPECT_EQ(mgr().InputLClickDown(30, 40), 0);
    EXPECT_EQ(mgr().InputMouseMove(35, 40), 0);
    EXPECT_EQ(mgr().InputLClickUp(35, 40), 0);
    EXPECT_EQ(mgr().InputLDBClick(35, 40), 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ctx->GetCfg().GetInt("nClickDownX"), 30);
    EXPECT_EQ(ctx->GetCfg().GetInt("nCurrentX"), 35);
    // Travel is 35 - 30 = 5 from the single move.
    EXPECT_EQ(ctx->GetCfg().GetInt("nMoveSum"), 5);
    EXPECT_EQ(ctx->GetCfg().GetUint("nClickDownTime"), 77u);
    // Right button, wheel and keys are still announced, with no sender.
    mgr().InputRClickDown(1, 2);
    mgr().InputRClickUp(1, 2);
    mgr().InputMouseWheel(1, 2, -120);
    mgr().InputKeyDown(5);
    EXPECT_EQ(Take(), (Log{"mon.OnSysRClickDown(1,2,0)<-", "mon.OnSysRClickUp(1,2,0)<-",
                           "mon.OnSysMouseWheel(1,2,-120)<-", "mon.OnSysKeyDown(5,0,0)<-"}));
}

TEST_F(PointerTest, TheWheelGoesToTheNearestDraggableWindowAboveTheCapture) {
    panel->SetBit(STATUS_EnableDrag);
    button->SetCapture();
    Take();
    // The wheel goes to panel, the draggable ancestor of the capture button, even though (10,20)
    // lies outside both windows.
    mgr().InputMouseWheel(10, 20, 120);
    EXPECT_EQ(Take(),
              (Log{"panel.OnMouseWheel(10,20,120)<panel", "mon.OnSysMouseWheel(10,20,120)<root"}));
    panel->DelBit(STATUS_EnableDrag);
    mgr().InputMouseWheel(10, 20, 120);
    // Without a draggable ancestor only the monitor hears the wheel.
    EXPECT_EQ(Take(), (Log{"mon.OnSysMouseWheel(10,20,120)<root"}));
}

TEST_F(PointerTest, AHandlerThatDeletesThePressedWindowIsSafe) {
    RecordingRender* r = AddRecorder(button, "killer", nullptr);
    r->action = [](RecordingRender&, const char* n, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
        // Deleting the parent also takes away the pressed button from inside its own click-down
        // handler.
        if (std::string(n) == YOXMsg::OnLClickDown) w->GetParent()->Delete();
    };
    panel->SetBit(STATUS_EnableDrag);
    mgr().InputLClickDown(250, 250);
    mgr().InputMouseMove(260, 250);
    mgr().Update(33);
    // Flushing makes the deletions final before the next move, so later calls must not touch the
    // freed windows.
    ctx->FlushDeletedWindows();
    mgr().InputMouseMove(270, 250);
    Take();
    mgr().InputLClickUp(270, 250);
    // With panel gone, root is under the pointer at (270,250) and takes the release.
    EXPECT_EQ(Take(), (Log{"root.OnLClickUp(270,250)<root", "mon.OnSysLClickUp(270,250,0)<root"}));
}

}  // namespace
