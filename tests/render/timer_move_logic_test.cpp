// "TimerLogic" and "MoveLogic": timers started by load or trigger and stopped by cancel,
// moves along path lines frame by frame with key points, pause and end; stored forms.
#include <gtest/gtest.h>

#include "render/CRenderObject_MoveLogic.h"
#include "render/CRenderObject_TimerLogic.h"
#include "render/logic_test_helpers.h"
#include "services/CYOXAStarFinder.h"
#include "services/CYOXTimerSystem.h"

namespace {

using TimerMoveTest = LogicTest;

void Send(CYOXWindow* w, const char* name) {
    // An empty message is delivered with the window as its own sender.
    CYOXMessage m;
    w->ProcMessage(name, m, w);
}

TEST_F(TimerMoveTest, TimerStartedAtLoadSendsItsMessageCountTimes) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    Observe(w);
    auto* t = Attach<CRenderObject_TimerLogic>(w);
    t->TriggerMsg = "OnLoad";
    t->TransMsg = "OnTick";
    t->Interval = 100;
    t->Count = 3;
    Send(w, "OnLoad");
    // A nonzero timer ID shows that the trigger message started a timer.
    ASSERT_NE(t->GetTimerID(), 0u);
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    for (int i = 0; i < 10; ++i)
        timers->Tick(50);
    // Ten 50 ms ticks make 500 ms, enough for five 100 ms intervals, but Count caps the sends at
    // 3.
    EXPECT_EQ(Names({"OnTick"}).size(), 3u);
}

TEST_F(TimerMoveTest, TriggerAndCancelMessages) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    Observe(w);
    auto* t = Attach<CRenderObject_TimerLogic>(w);
    t->TriggerMsg = "Go";
    t->CancelMsg = "Halt";
    t->TransMsg = "OnTick";
    t->Interval = 100;
    // Count -1 keeps the timer repeating until CancelMsg arrives. Delay 50 puts the first tick 50
    // ms after the trigger.
    t->Count = -1;
    t->Delay = 50;
    Send(w, "OnLoad");
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    // Only OnLoad has been sent, not the trigger "Go", so 500 ms pass with no tick.
    timers->Tick(500);
    EXPECT_TRUE(Names({"OnTick"}).empty());  // not triggered yet
    Send(w, "Go");
    for (int i = 0; i < 5; ++i)
        timers->Tick(50);  // 250 ms: at 50, 150 and 250
    EXPECT_EQ(Names({"OnTick"}).size(), 3u);
    Send(w, "Halt");
    for (int i = 0; i < 5; ++i)
        timers->Tick(100);
    // After Halt, another 500 ms produce no further OnTick.
    EXPECT_EQ(Names({"OnTick"}).size(), 3u);
}

TEST_F(TimerMoveTest, TimerWithoutMessageNeverStarts) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    auto* t = Attach<CRenderObject_TimerLogic>(w);
    t->TriggerMsg = "OnLoad";
    t->Count = 3;
    // Without a TransMsg the trigger starts nothing. The second attempt shows that an Interval of
    // 0 does not start a timer either.
    Send(w, "OnLoad");
    EXPECT_EQ(t->GetTimerID(), 0u);
    t->TransMsg = "X";
    t->Interval = 0;
    Send(w, "OnLoad");
    EXPECT_EQ(t->GetTimerID(), 0u);
}

TEST_F(TimerMoveTest, TimerStoredForm) {
    CRenderObject_TimerLogic t;
    t.Delay = 7;
    t.Interval = 20;
    t.Count = 3;
    t.TransMsg = "T";
    t.TriggerMsg = "G";
    t.CancelMsg = "C";
    Bytes want;
    // Stored as Delay (uint32), Interval, Count, then the strings TransMsg, TriggerMsg and
    // CancelMsg. Loading those bytes and storing again gives the same bytes.
    want.u32(7).i32(20).i32(3).str("T").str("G").str("C");
    EXPECT_EQ(Stored(t), want.vec());
    CRenderObject_TimerLogic back;
    CYOXMessage m = Reader(want);
    back.Serial(m);
    EXPECT_EQ(Stored(back), want.vec());
    EXPECT_EQ(Attr(&back, "TimerLogic:Interval"), "20");
    // A timer logic object is not a drawing object.
    EXPECT_EQ(back.IsRender(), 0);
}

TEST(PathFollower, AdvancesAlongSegmentsAndStopsAtTheEnd) {
    YOXPathFollower f;
    f.points = {{0, 0}, {10, 0}, {10, 20}};
    // The distance per call is the speed times the time divided by 1000. Here 500 × 10 / 1000 = 5.
    // The first call only places the follower on the first point.
    EXPECT_EQ(f.Advance(100, 10), YOXPathFollower::kStopped);  // placed at the first point
    EXPECT_EQ(f.Advance(500, 10), YOXPathFollower::kMoved);    // 5 along the first segment
    EXPECT_FLOAT_EQ(f.fPosX, 5);
    // 10 more from x = 5 takes 5 to reach the corner at (10, 0) and 5 down the second segment,
    // ending at (10, 5).
    EXPECT_EQ(f.Advance(1000, 10), YOXPathFollower::kMoved);  // 10 more: round the corner
    EXPECT_FLOAT_EQ(f.fPosX, 10);
    EXPECT_FLOAT_EQ(f.fPosY, 5);
    EXPECT_EQ(f.Advance(10000, 10), YOXPathFollower::kStopped);  // to the end
    EXPECT_FLOAT_EQ(f.fPosY, 20);
    // Once stopped at the end, further calls report kNone.
    EXPECT_EQ(f.Advance(100, 10), YOXPathFollower::kNone);
    // Stopping at every point.
    YOXPathFollower g;
    g.points = {{0, 0}, {10, 0}, {20, 0}};
    g.bMustStopAtKeyPt = 1;
    g.Advance(0, 1);
    // With bMustStopAtKeyPt set, even a distance of 100 stops at the first key point (10, 0)
    // instead of passing it.
    EXPECT_EQ(g.Advance(100000, 1), YOXPathFollower::kStopped);
    EXPECT_FLOAT_EQ(g.fPosX, 10);
    YOXPathFollower empty;
    EXPECT_EQ(empty.Advance(100, 10), YOXPathFollower::kNone);
}

TEST_F(TimerMoveTest, MoveLogicFollowsAPathFrameByFrame) {
    YOXPathLine line;
    line.nPathID = 9001;
    for (YOXPoint p : {YOXPoint{0, 0}, YOXPoint{100, 0}, YOXPoint{100, 50}})
        line.vecPt.push(p);
    CYOXPathLineMgr::Instance()->AddPathLine(&line);
    CYOXWindow* w = Child(root, "w", 20, 30, 10, 10);
    w->SetBit(STATUS_IsActive);
    Observe(w);
    auto* m = Attach<CRenderObject_MoveLogic>(w);
    m->PathID = 9001;
    // 1000 pixels per second over a 33 ms frame is 1000 × 33 / 1000 = 33 pixels.
    m->Speed = 1000;                                          // 33 pixels a 33 ms frame
    m->flags = CRenderObject_MoveLogic::kTriggerMovingEvent;  // relative to the start
    Send(w, "OnStartMove");
    std::string path;
    for (int i = 0; i < 8; ++i) {
        Frame();
        path += std::to_string(w->GetPos().x) + "," + std::to_string(w->GetPos().y) + " ";
    }
    // From (20, 30): 53, 86, 119, then 1 pixel to the corner at x = 120 and 32 down to y = 62.
    // Then 33 more passes the end, so the window stops at (120, 80).
    EXPECT_EQ(path, "20,30 53,30 86,30 119,30 120,62 120,80 120,80 120,80 ");
    EXPECT_EQ(Names({"OnMoveToKeyPt", "OnMoveEnd"}),
              (std::vector<std::string>{"w:OnMoveToKeyPt", "w:OnMoveToKeyPt", "w:OnMoveEnd"}));
    EXPECT_EQ(Names({"OnMoving"}).size(), 6u);
    EXPECT_EQ(m->IsMoving, CRenderObject_MoveLogic::kStop);
}

TEST_F(TimerMoveTest, MoveLogicPauseResumeAndAcceleration) {
    YOXPathLine line;
    line.nPathID = 9002;
    line.vecPt.push({0, 0});
    line.vecPt.push({1000, 0});
    CYOXPathLineMgr::Instance()->AddPathLine(&line);
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    w->SetBit(STATUS_IsActive);
    auto* m = Attach<CRenderObject_MoveLogic>(w);
    m->PathID = 9002;
    m->Speed = 0;
    // After resuming, the speed is 300, not 400, so the frame spent paused adds no acceleration.
    m->AccSpeed = 1000;  // +1000 per second: +100 per 100 ms frame
    Send(w, "OnStartMove");
    Frame(100);  // speed 100: placed at the start
    Frame(100);  // speed 200: 20 pixels
    EXPECT_EQ(w->GetPos().x, 20);
    Send(w, "OnPauseMove");
    Frame(100);
    EXPECT_EQ(w->GetPos().x, 20);
    Send(w, "OnResumeMove");
    Frame(100);  // speed 300: 30 pixels
    EXPECT_EQ(w->GetPos().x, 50);
    Send(w, "OnStopMove");
    Frame(100);
    EXPECT_EQ(w->GetPos().x, 50);
}

TEST_F(TimerMoveTest, MoveStoredForm) {
    CRenderObject_MoveLogic m;
    m.Speed = 2.5f;
    m.flags = 3;
    m.PathID = 4;
    m.IsMoving = 1;
    m.Move.bMustStopAtKeyPt = 1;
    m.AccSpeed = -1;
    Bytes want;
    // Stored as Speed (float), flags (uint32), PathID, IsMoving, bMustStopAtKeyPt, then AccSpeed
    // (float).
    F32(want, 2.5f).u32(3).i32(4).i32(1).i32(1);
    F32(want, -1);
    EXPECT_EQ(Stored(m), want.vec());
    CRenderObject_MoveLogic back;
    CYOXMessage r = Reader(want);
    back.Serial(r);
    EXPECT_EQ(Stored(back), want.vec());
    EXPECT_EQ(Attr(&back, "MoveLogic:Move:bMustStopAtKeyPt"), "true");
    // Flags value 3 reads back as IsAbs true.
    EXPECT_EQ(Attr(&back, "MoveLogic:IsAbs"), "true");
    EXPECT_EQ(Attr(&back, "MoveLogic:PathID"), "4");
}

}  // namespace
