/*
 * Tests how a window delivers a named message: first its hook, then the windows that booked the
 * name on it, then its own render objects. It also covers the manager's broadcast list, blocked
 * names, deleted windows, and broadcasts up and down the tree. The fixture builds a root with one
 * child, "target", for every test. Recorders append "label:name" lines to the shared log and keep
 * each delivery's bytes, read position, window and sender. The tests compare those against exact
 * expected sequences.
 */
#include <algorithm>
#include <cstring>

#include "common/CYOXMessage.h"
#include "window/CYOXBookingTable.h"
#include "window/CYOXWindowMgr.h"
#include "window_test_helpers.h"

namespace {

class DispatchTest : public WindowTest {
protected:
    // Runs the base setup first so that the context and the helpers exist before any window is
    // made.
    void SetUp() override {
        WindowTest::SetUp();
        root = NewRoot("root");
        target = NewWindow("target");
        root->AddChild(target);
        // Clears the log after the tree is built, so each expectation lists only the events that
        // the test's own calls trigger.
        log.clear();
    }
    // Counts exact matches anywhere in the log, for checks where presence or absence matters but
    // order does not.
    int Count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    CYOXWindow* root = nullptr;
    CYOXWindow* target = nullptr;
};

// Pins the full order: hook, then listeners in booking order, then render objects in the order
// they were added. Every recipient must see the same rewound payload and the same sender.
TEST_F(DispatchTest, OrderIsHookThenListenersThenRenderObjects) {
    CYOXWindow* l1 = NewWindow("l1");
    CYOXWindow* l2 = NewWindow("l2");
    root->AddChild(l1);
    root->AddChild(l2);
    target->SetMessageHook(RecordingHook(&log));
    RecordingRender* ra = AddRecorder(l1, "l1", &log);
    RecordingRender* rb = AddRecorder(l2, "l2", &log);
    RecordingRender* r1 = AddRecorder(target, "r1", &log);
    RecordingRender* r2 = AddRecorder(target, "r2", &log);
    // BookMsg returns 1 for a new booking. Because l1 books before l2, its handler "A" must run
    // before "B".
    ASSERT_EQ(l1->BookMsg("OnLClickDown", "A", target), 1);
    ASSERT_EQ(l2->BookMsg("OnLClickDown", "B", target), 1);
    log.clear();

    // IntMessage leaves the cursor past the two ints. Recipients still read from position 0, so
    // dispatch has to rewind for each of them.
    CYOXMessage msg = IntMessage({7, 9});  // still in store mode, cursor after the values
    EXPECT_EQ(target->ProcMessage("OnLClickDown", msg, root), 0);

    const EventLog expected = {"hook:target:OnLClickDown", "l1:A", "l2:B", "r1:OnLClickDown",
                               "r2:OnLClickDown"};
    EXPECT_EQ(log, expected);
    for (RecordingRender* r : {ra, rb, r1, r2}) {
        ASSERT_EQ(r->seen.size(), 1u) << r->label;
        EXPECT_EQ(r->seen[0].position, 0) << r->label << " reads from position 0";
        EXPECT_EQ(ReadInts(r->seen[0].bytes), (std::vector<int32_t>{7, 9})) << r->label;
        EXPECT_EQ(r->seen[0].sender, root) << r->label;
    }
    // A listener is handed its own window, not the target, although the sender stays root.
    EXPECT_EQ(ra->seen[0].window, l1) << "the listener receives it as its own message";
    EXPECT_EQ(r1->seen[0].window, target);
}

// Three recorders each read two ints and record x * 100 + y. With payload 3, 4 every one gets 304,
// which shows the read position is reset per recipient and not left where the previous reader
// stopped.
TEST_F(DispatchTest, EveryRecipientReadsFromTheStartEvenAfterOthersRead) {
    // Each recorder consumes the arguments; the next one must still see them.
    std::vector<int32_t> got;
    for (const char* label : {"a", "b", "c"}) {
        RecordingRender* r = AddRecorder(target, label, &log);
        r->action = [&got](RecordingRender&, const char*, CYOXWindow*, CYOXMessage& m,
                           CYOXWindow*) {
            int32_t x = 0, y = 0;
            m.SerialInt(x);
            m.SerialInt(y);
            got.push_back(x * 100 + y);
        };
    }
    CYOXMessage msg = IntMessage({3, 4});
    target->ProcMessage("OnMouseMove", msg, nullptr);
    EXPECT_EQ(got, (std::vector<int32_t>{304, 304, 304}));
}

// A repeated (name, handler, target) booking is refused with 0. A different handler name on the
// same target counts as a separate listener, so l is called twice, in booking order.
TEST_F(DispatchTest, DuplicateBookingsAndHandlerNames) {
    CYOXWindow* l = NewWindow("l");
    root->AddChild(l);
    AddRecorder(l, "l", &log);
    EXPECT_EQ(l->BookMsg("OnLClickDown", "A", target), 1);
    EXPECT_EQ(l->BookMsg("OnLClickDown", "A", target), 0) << "same pair refused";
    EXPECT_EQ(l->BookMsg("OnLClickDown", "B", target), 1) << "another handler name";
    EXPECT_EQ(target->GetBookings()->CountListeners("OnLClickDown"), 2);
    log.clear();
    CYOXMessage msg;
    target->ProcMessage("OnLClickDown", msg, nullptr);
    EXPECT_EQ(log, (EventLog{"l:A", "l:B"}));
}

// Covers both booking paths. The window's BookMsg route delivers under the handler name "H". The
// manager route delivers to l's objects under the message's own name, "OnSys".
TEST_F(DispatchTest, UnbookAndRebookOnWindowAndManager) {
    CYOXWindow* l = NewWindow("l");
    root->AddChild(l);
    AddRecorder(l, "l", &log);
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    CYOXMessage msg;
    // Each delivery clears the log and sends one message through each path, so the returned log
    // holds exactly one round.
    auto deliver = [&] {
        log.clear();
        target->ProcMessage("OnX", msg, nullptr);
        mgr.ProcessMessage("OnSys", msg, root);
        return log;
    };

    ASSERT_EQ(l->BookMsg("OnX", "H", target), 1);
    ASSERT_EQ(mgr.BookMessage(l, "OnSys"), 1);
    EXPECT_EQ(mgr.BookMessage(l, "OnSys"), 0) << "already booked on the manager";
    EXPECT_EQ(deliver(), (EventLog{"l:H", "l:OnSys"}));

    EXPECT_EQ(l->UnbookMsg("OnX", "H", target), 1);
    // After a successful booking, the manager's unbook is expected to return 0, while the window's
    // UnbookMsg above returns 1.
    EXPECT_EQ(mgr.UnBookMessage(l, "OnSys"), 0);
    EXPECT_EQ(deliver(), EventLog{}) << "an emptied list is like a name never booked";
    EXPECT_EQ(l->UnbookMsg("OnX", "H", target), 0) << "nothing left to unbook";

    // Rebooking after both lists were emptied must behave like a first booking.
    EXPECT_EQ(l->BookMsg("OnX", "H", target), 1);
    EXPECT_EQ(mgr.BookMessage(l, "OnSys"), 1);
    EXPECT_EQ(deliver(), (EventLog{"l:H", "l:OnSys"}));
}

// The manager delivers in booking order (c, a, b), not tree order. Window a is deleted and flushed
// before the broadcast, so only c and b remain.
TEST_F(DispatchTest, ManagerBroadcastKeepsBookingOrderAndSkipsDeletedListeners) {
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    std::vector<CYOXWindow*> ws;
    for (const char* n : {"a", "b", "c"}) {
        ws.push_back(NewWindow(n));
        root->AddChild(ws.back());
        AddRecorder(ws.back(), n, &log);
    }
    mgr.BookMessage(ws[2], "OnSysKeyDown");
    mgr.BookMessage(ws[0], "OnSysKeyDown");
    mgr.BookMessage(ws[1], "OnSysKeyDown");
    ws[0]->Delete();
    ctx->FlushDeletedWindows();
    log.clear();
    CYOXMessage msg = IntMessage({65, 0, 0});
    mgr.ProcessMessage("OnSysKeyDown", msg, root);
    EXPECT_EQ(log, (EventLog{"c:OnSysKeyDown", "b:OnSysKeyDown"}));
}

// The object "any" keeps its default State and is reached in every case. s2 only matches when the
// window's state is 2. The invisible object is skipped unless the delivery is unconditional, and
// an unconditional delivery also ignores a state mismatch, as the state 5 case shows.
TEST_F(DispatchTest, RenderObjectFilters) {
    RecordingRender* any = AddRecorder(target, "any", &log);
    RecordingRender* s2 = AddRecorder(target, "s2", &log);
    RecordingRender* hidden = AddRecorder(target, "hidden", &log);
    s2->State = 2;
    hidden->IsVisible = 0;
    (void)any;

    struct Case {
        int state;
        bool unconditional;
        EventLog expected;
    };
    const Case cases[] = {
        {0, false, {"any:OnPing"}},
        {2, false, {"any:OnPing", "s2:OnPing"}},
        {0, true, {"any:OnPing", "s2:OnPing", "hidden:OnPing"}},
        {5, true, {"any:OnPing", "s2:OnPing", "hidden:OnPing"}},
    };
    for (const Case& c : cases) {
        // The state is changed on the window each round, so the render objects' own fields stay
        // fixed while the window's state varies.
        target->SetState(c.state, 0);
        log.clear();
        CYOXMessage msg;
        target->ProcMessage("OnPing", msg, nullptr, c.unconditional);
        EXPECT_EQ(log, c.expected) << "state " << c.state << " unconditional " << c.unconditional;
    }
}

// An invisible object misses an ordinary click but still gets OnZoom from Zoom. The first four
// bytes of that payload hold the float factor, 2.0.
TEST_F(DispatchTest, InvisibleRenderObjectSeesZoomOnly) {
    RecordingRender* hidden = AddRecorder(target, "hidden", &log);
    hidden->IsVisible = 0;
    log.clear();
    CYOXMessage msg;
    target->ProcMessage("OnLClickDown", msg, nullptr);
    target->Zoom(2.0f);
    ASSERT_EQ(log, EventLog{"hidden:OnZoom"});
    float f = 0;
    std::memcpy(&f, hidden->seen[0].bytes.data(), 4);
    EXPECT_EQ(f, 2.0f);
}

// A blocked name still reaches the target's hook but no listener and no render object. Other names
// pass as usual.
TEST_F(DispatchTest, BlockedNamesReachOnlyTheHook) {
    CYOXWindow* l = NewWindow("l");
    root->AddChild(l);
    AddRecorder(l, "l", &log);
    AddRecorder(target, "r", &log);
    l->BookMsg("OnLClickUp", "H", target);
    target->SetMessageHook(RecordingHook(&log));
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    mgr.BlockMessage("OnLClickUp");
    // Blocking the same name twice must leave a single entry.
    mgr.BlockMessage("OnLClickUp");
    EXPECT_EQ(mgr.GetBlockedNames().size(), 1u) << "no duplicates";
    log.clear();

    CYOXMessage msg;
    target->ProcMessage("OnLClickUp", msg, nullptr);
    target->ProcMessage("OnLClickDown", msg, nullptr);
    EXPECT_EQ(log,
              (EventLog{"hook:target:OnLClickUp", "hook:target:OnLClickDown", "r:OnLClickDown"}));

    // Once unblocked, the name takes the full path again: hook, listener l under "H", then the
    // render object.
    mgr.UnblockMessage("OnLClickUp");
    log.clear();
    target->ProcMessage("OnLClickUp", msg, nullptr);
    EXPECT_EQ(log, (EventLog{"hook:target:OnLClickUp", "l:H", "r:OnLClickUp"}));
}

// A deleted window drops messages: it returns 0 and logs nothing, even for an unconditional
// delivery with a hook set. The clear after Delete removes the deletion's own OnDelete entries.
TEST_F(DispatchTest, MessagesToDeletedWindowsAreDropped) {
    target->SetMessageHook(RecordingHook(&log));
    AddRecorder(target, "r", &log);
    target->Delete();
    log.clear();
    CYOXMessage msg;
    EXPECT_EQ(target->ProcMessage("OnPing", msg, nullptr, true), 0);
    EXPECT_TRUE(log.empty());
}

// l1's handler deletes the target partway through the listener list. l2 never gets "B" and the
// target's object never gets OnLClickUp; only the OnDelete that the deletion sends is logged.
TEST_F(DispatchTest, ListenerThatDeletesTheTargetStopsTheDelivery) {
    CYOXWindow* l1 = NewWindow("l1");
    CYOXWindow* l2 = NewWindow("l2");
    root->AddChild(l1);
    root->AddChild(l2);
    RecordingRender* killer = AddRecorder(l1, "l1", &log);
    AddRecorder(l2, "l2", &log);
    AddRecorder(target, "r", &log);
    killer->action = [this](RecordingRender&, const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
        target->Delete();
    };
    l1->BookMsg("OnLClickUp", "A", target);
    l2->BookMsg("OnLClickUp", "B", target);
    log.clear();
    CYOXMessage msg;
    target->ProcMessage("OnLClickUp", msg, nullptr);
    // The deletion itself is announced; nothing else of "OnLClickUp" is delivered.
    EXPECT_EQ(log, (EventLog{"l1:A", "r:OnDelete"}));
    EXPECT_TRUE(target->IsDeleted());
}

// A render object can map a message name to a bound member handler. The first registration wins:
// registering a second handler for the same name returns false and leaves the first in place.
TEST_F(DispatchTest, RenderObjectHandlersGetTheRewoundMessage) {
    struct Handled : public RecordingRender {
        Handled(EventLog* log) : RecordingRender("h", log) {
            SetMessageHook(nullptr);
            EXPECT_TRUE(RegisterHandler("OnKeyDown", IRender::Bind<&Handled::OnKey>()));
            EXPECT_FALSE(RegisterHandler("OnKeyDown", &Handled::Other)) << "first one stays";
        }
        void OnKey(const char* name, CYOXWindow* w, CYOXMessage& msg, CYOXWindow* sender) {
            uint32_t key = 0;
            msg.SerialUInt32(key);
            keys.push_back(key);
            // Captures the owner from inside the handler, to show that the object already knows
            // its window by the time it is called.
            owner = GetOwner();
        }
        static void Other(IRender*, const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
            ADD_FAILURE() << "second registration must be ignored";
        }
        std::vector<uint32_t> keys;
        CYOXWindow* owner = nullptr;
    };
    auto h = std::make_unique<Handled>(&log);
    Handled* raw = h.get();
    target->AddRender(std::move(h));
    EXPECT_EQ(raw->GetOwner(), target);

    CYOXMessage msg;
    uint32_t key = 13;
    // The cursor is left past the key. The handler still reads 13, so the message is rewound
    // before it reaches a registered handler.
    msg.SerialUInt32(key);  // cursor left after the value
    target->ProcMessage("OnKeyDown", msg, nullptr);
    // OnKeyUp has no registered handler, so keys must stay at one entry.
    target->ProcMessage("OnKeyUp", msg, nullptr);  // no handler for it
    EXPECT_EQ(raw->keys, std::vector<uint32_t>{13});
    EXPECT_EQ(raw->owner, target);
    EXPECT_TRUE(raw->HasHandler("OnKeyDown"));
    EXPECT_FALSE(raw->HasHandler("OnKeyUp"));
}

// SetWidth on a3 sends OnSized to a3 itself, then OnParentSize depth-first down its subtree (d1,
// d2, d3), then OnChildSize up its ancestors (a2, a1, root). Each recipient appears once.
TEST_F(DispatchTest, BroadcastsReachEachWindowOnceWithTheRightSender) {
    // root > a1 > a2 > a3(target of the resize) > d1 > d2, and a3 > d3
    CYOXWindow* a1 = NewWindow("a1");
    CYOXWindow* a2 = NewWindow("a2");
    CYOXWindow* a3 = NewWindow("a3");
    CYOXWindow* d1 = NewWindow("d1");
    CYOXWindow* d2 = NewWindow("d2");
    CYOXWindow* d3 = NewWindow("d3");
    root->AddChild(a1);
    a1->AddChild(a2);
    a2->AddChild(a3);
    a3->AddChild(d1);
    d1->AddChild(d2);
    a3->AddChild(d3);
    std::vector<RecordingRender*> rs;
    for (CYOXWindow* w : {root, a1, a2, a3, d1, d2, d3})
        rs.push_back(AddRecorder(w, w->GetName().str(), &log));
    // The root's object is invisible, yet it still appears in the expected log, so the ancestor
    // broadcast is delivered unconditionally.
    rs[0]->IsVisible = 0;  // unconditional: reaches hidden objects too
    log.clear();

    a3->SetWidth(80);
    const EventLog expected = {"a3:OnSized",      "d1:OnParentSize", "d2:OnParentSize",
                               "d3:OnParentSize", "a2:OnChildSize",  "a1:OnChildSize",
                               "root:OnChildSize"};
    EXPECT_EQ(log, expected);
    // Sender is the window the message came from one step earlier. Going down, d1 and d3 get a3
    // and d2 gets d1. Going up, a2 gets a3, a1 gets a2 and root gets a1. Indices follow the order
    // of the loop above: 0 root, 1 a1, 2 a2, 3 a3, 4 d1, 5 d2, 6 d3.
    auto senderOf = [&](RecordingRender* r) { return r->seen.at(0).sender; };
    EXPECT_EQ(senderOf(rs[4]), a3);
    EXPECT_EQ(senderOf(rs[5]), d1);
    EXPECT_EQ(senderOf(rs[6]), a3);
    EXPECT_EQ(senderOf(rs[2]), a3);
    EXPECT_EQ(senderOf(rs[1]), a2);
    EXPECT_EQ(senderOf(rs[0]), a1);
    // Same bytes everywhere: bool false, width 80, height 50.
    for (RecordingRender* r : rs) {
        ASSERT_EQ(r->seen.size(), 1u) << r->label;
        EXPECT_EQ(ReadInts(r->seen[0].bytes), (std::vector<int32_t>{0, 80, 50})) << r->label;
        EXPECT_EQ(r->seen[0].position, 0);
    }
}

// Each child receives its own copy of the broadcast. c1 switches its copy to write mode,
// overwrites the first int with -1 and bumps the execute count. c2 must still read 5, and the
// caller's message must keep 5 and an execute count of 0.
TEST_F(DispatchTest, BroadcastCopiesAreFreshPerRecipient) {
    CYOXWindow* c1 = NewWindow("c1");
    CYOXWindow* c2 = NewWindow("c2");
    target->AddChild(c1);
    target->AddChild(c2);
    RecordingRender* r1 = AddRecorder(c1, "c1", &log);
    RecordingRender* r2 = AddRecorder(c2, "c2", &log);
    // The first recipient scribbles over its copy.
    r1->action = [](RecordingRender&, const char*, CYOXWindow*, CYOXMessage& m, CYOXWindow*) {
        m.setMode(SM_WRITE);
        int32_t junk = -1;
        m.SerialInt(junk);
        m.IncExecuteCount();
    };
    CYOXMessage msg = IntMessage({5});
    target->BroadcastDown("OnTest", msg, false);
    ASSERT_EQ(r2->seen.size(), 1u);
    EXPECT_EQ(ReadInts(r2->seen[0].bytes), std::vector<int32_t>{5});
    EXPECT_EQ(ReadInts(std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize())),
              std::vector<int32_t>{5})
        << "the sent message is untouched";
    EXPECT_EQ(msg.getExecuteCount(), 0);
    EXPECT_EQ(r1->seen.size(), 1u);
}

// SendUpdate starts below target and reaches only windows with STATUS_IsActive. The walk still
// descends through inactive b to reach c. Being hidden does not stop a, but c's object is skipped
// while it is invisible.
TEST_F(DispatchTest, SubtreeMessages) {
    // target > a(active, hidden) > b(inactive) > c(active); target > d(active)
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* c = NewWindow("c");
    CYOXWindow* d = NewWindow("d");
    target->AddChild(a);
    a->AddChild(b);
    b->AddChild(c);
    target->AddChild(d);
    for (CYOXWindow* w : {a, c, d})
        w->SetBit(STATUS_IsActive);
    a->Hide();
    std::vector<RecordingRender*> rs;
    for (CYOXWindow* w : {target, a, b, c, d})
        rs.push_back(AddRecorder(w, w->GetName().str(), &log));
    rs[3]->IsVisible = 0;
    log.clear();

    target->SendUpdate(33);
    EXPECT_EQ(log, (EventLog{"a:OnUpdate", "d:OnUpdate"}))
        << "c's object is hidden, the walk still reaches c";
    ASSERT_EQ(rs[1]->seen.size(), 1u);
    // The update's first int carries the value given to SendUpdate, here 33.
    EXPECT_EQ(ReadInts(rs[1]->seen[0].bytes).at(0), 33);

    rs[3]->IsVisible = 1;
    log.clear();
    target->SendUpdate(33);
    EXPECT_EQ(log, (EventLog{"a:OnUpdate", "c:OnUpdate", "d:OnUpdate"}));

    rs[3]->IsVisible = 0;
    log.clear();
    // SendLanguage includes target itself and reaches every window below it, whether active,
    // inactive, hidden, or with an invisible object.
    target->SendLanguage();
    EXPECT_EQ(log, (EventLog{"target:OnLanguage", "a:OnLanguage", "b:OnLanguage", "c:OnLanguage",
                             "d:OnLanguage"}))
        << "unconditional, into hidden windows";

    log.clear();
    // OnUnload includes target and ignores the active flag, but it is not unconditional, so c's
    // invisible object is left out.
    target->OnUnload();
    EXPECT_EQ(log, (EventLog{"target:OnUnload", "a:OnUnload", "b:OnUnload", "d:OnUnload"}))
        << "c's object is hidden and the message is not unconditional";
}

// a deletes itself while handling its update. Its child b must not be updated afterwards, but the
// sibling c and target itself still are. Counts are used because the test fixes who is reached,
// not the order.
TEST_F(DispatchTest, UpdateWalkEndsBelowADeletedWindow) {
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* c = NewWindow("c");
    target->AddChild(a);
    a->AddChild(b);
    target->AddChild(c);
    for (CYOXWindow* w : {target, a, b, c}) {
        w->SetBit(STATUS_IsActive);
        AddRecorder(w, w->GetName().str(), &log);
    }
    // a deletes itself on its update: its child b must not be updated.
    a->GetRenderByIndex(0)->SetName("a");
    static_cast<RecordingRender*>(a->GetRenderByIndex(0))->action =
        [a](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
            if (std::strcmp(name, "OnUpdate") == 0) a->Delete();
        };
    log.clear();
    target->SendUpdate(10);
    EXPECT_EQ(Count("a:OnUpdate"), 1);
    EXPECT_EQ(Count("b:OnUpdate"), 0);
    EXPECT_EQ(Count("c:OnUpdate"), 1);
    EXPECT_EQ(Count("target:OnUpdate"), 1);
}

}  // namespace
