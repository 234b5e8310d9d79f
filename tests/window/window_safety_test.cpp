// Deletion while messages are being delivered. Run under AddressSanitizer: any touch of
// freed memory fails the test program.
#include <cstring>
#include <random>

#include "common/CYOXMessage.h"
#include "common/YOXDebug.h"
#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindowMgr.h"
#include "window/CYOXWindowPool.h"
#include "window_test_helpers.h"

namespace {

// Each test starts from one root. Windows made with NewWindow are attached to it, so deletions can
// cascade through real parent links.
class SafetyTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        root = NewRoot("root");
    }
    // Fills the pool, so every window flushed from now on is destroyed.
    void FillPool() {
        std::vector<CYOXWindow*> ws;
        // Creates and deletes kMaxPooled windows. After the flush the pool must be full, so no
        // later deletion can be absorbed by the pool.
        for (size_t i = 0; i < CYOXWindowPool::kMaxPooled; ++i)
            ws.push_back(CYOXWindow::Create());
        for (CYOXWindow* w : ws)
            w->Delete();
        ctx->FlushDeletedWindows();
        ASSERT_EQ(ctx->GetWindowPool().GetPooledCount(), CYOXWindowPool::kMaxPooled);
    }
    static bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
    // The {1, 2} payload is arbitrary; these tests only look at who is reached and when.
    void Send(CYOXWindow* w, const char* name, CYOXWindow* sender = nullptr) {
        CYOXMessage msg = IntMessage({1, 2});
        w->ProcMessage(name, msg, sender);
    }

    CYOXWindow* root = nullptr;
};

// r1 deletes its own window and flushes while its handler is running. r2 never gets the click;
// both objects get OnDelete instead.
TEST_F(SafetyTest, RenderObjectDeletesItsWindowAndFlushesWithThePoolFull) {
    FillPool();
    CYOXWindow* w = NewWindow("w");
    root->AddChild(w);

    RecordingRender* r1 = AddRecorder(w, "r1", &log, &destroyed);
    AddRecorder(w, "r2", &log, &destroyed);
    const uint32_t h = w->GetWindowHandle();
    r1->action = [this, w](RecordingRender& self, const char* name, CYOXWindow*, CYOXMessage&,
                           CYOXWindow*) {
        if (!Is(name, "OnLClickDown")) return;
        w->Delete();
        ctx->FlushDeletedWindows();
        self.label += "!";  // the object is still there
    };
    log.clear();
    Send(w, "OnLClickDown");
    EXPECT_EQ(log, (EventLog{"r1:OnLClickDown", "r1:OnDelete", "r2:OnDelete"}));
    // Still busy during that flush: kept for the next one.
    EXPECT_EQ(CYOXWindow::FromHandle(h), w);
    EXPECT_TRUE(w->IsDeleted());
    EXPECT_EQ(destroyed, 0);
    ctx->FlushDeletedWindows();
    EXPECT_EQ(CYOXWindow::FromHandle(h), nullptr);
    EXPECT_EQ(destroyed, 2) << "both objects released exactly once";
}

// l1's handler deletes the target and flushes while the target is walking its booking list. l2's
// "B" must not run, and the target's object is destroyed only on the later flush.
TEST_F(SafetyTest, ListenerDeletesTargetAndFlushes) {
    FillPool();
    CYOXWindow* target = NewWindow("t");
    CYOXWindow* l1 = NewWindow("l1");
    CYOXWindow* l2 = NewWindow("l2");
    for (CYOXWindow* w : {target, l1, l2})
        root->AddChild(w);

    AddRecorder(target, "t", &log, &destroyed);
    RecordingRender* k = AddRecorder(l1, "l1", &log);
    AddRecorder(l2, "l2", &log);
    l1->BookMsg("OnLClickUp", "A", target);
    l2->BookMsg("OnLClickUp", "B", target);
    k->action = [this, target](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                               CYOXWindow*) {
        if (!Is(name, "A")) return;
        target->Delete();
        ctx->FlushDeletedWindows();
    };
    log.clear();
    Send(target, "OnLClickUp");
    EXPECT_EQ(log, (EventLog{"l1:A", "t:OnDelete"}));
    ctx->FlushDeletedWindows();
    EXPECT_EQ(destroyed, 1);
    // l1 stays booked nowhere harmful: the table went with the target.
    Send(l1, "OnLClickUp");
}

// l1 unbooks and deletes itself while the target is walking the list. l2 and the target's object
// are still served in that same delivery, and the next send no longer reaches l1.
TEST_F(SafetyTest, ListenerDeletesItselfWhileTheTargetGoesOn) {
    CYOXWindow* target = NewWindow("t");
    CYOXWindow* l1 = NewWindow("l1");
    CYOXWindow* l2 = NewWindow("l2");
    for (CYOXWindow* w : {target, l1, l2})
        root->AddChild(w);
    AddRecorder(target, "t", &log);
    RecordingRender* k = AddRecorder(l1, "l1", &log);
    AddRecorder(l2, "l2", &log);
    l1->BookMsg("OnX", "A", target);
    l2->BookMsg("OnX", "B", target);
    k->action = [this, l1, target](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                                   CYOXWindow*) {
        if (!Is(name, "A")) return;
        l1->UnbookMsg("OnX", "A", target);  // unbooked while the list is walked
        l1->Delete();
        ctx->FlushDeletedWindows();
    };
    log.clear();
    Send(target, "OnX");
    EXPECT_EQ(log, (EventLog{"l1:A", "l1:OnDelete", "l2:B", "t:OnX"}));
    log.clear();
    Send(target, "OnX");
    EXPECT_EQ(log, (EventLog{"l2:B", "t:OnX"}));
}

// r1 removes itself and the later r3 during the delivery. r3 is not offered the message but r4
// still is, and both removed objects are destroyed once the delivery ends.
TEST_F(SafetyTest, RenderObjectRemovesItselfAndOthers) {
    CYOXWindow* w = NewWindow("w");
    root->AddChild(w);

    RecordingRender* r1 = AddRecorder(w, "r1", &log, &destroyed);
    RecordingRender* r2 = AddRecorder(w, "r2", &log, &destroyed);
    RecordingRender* r3 = AddRecorder(w, "r3", &log, &destroyed);
    AddRecorder(w, "r4", &log, &destroyed);
    r1->action = [w, r3](RecordingRender& self, const char* name, CYOXWindow*, CYOXMessage&,
                         CYOXWindow*) {
        if (!Is(name, "OnPing")) return;
        EXPECT_TRUE(w->DelRender(&self));
        EXPECT_TRUE(w->DelRender(r3));  // a later one: it must not be offered the message
        self.label += "?";              // still alive until the window is idle
    };
    (void)r2;
    log.clear();
    Send(w, "OnPing");
    EXPECT_EQ(log, (EventLog{"r1:OnPing", "r2:OnPing", "r4:OnPing"}));
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(w->GetRenderCount(), 2);
    // r2 moves to index 0 once r1 is removed.
    EXPECT_EQ(w->GetRenderByIndex(0), r2);
}

// The sender is deleted and flushed by r1, yet r2 can still read its name and deleted flag in the
// same delivery. The handle only becomes invalid after the next flush.
TEST_F(SafetyTest, DeletingTheSenderKeepsItReadableForTheRestOfTheDelivery) {
    FillPool();
    CYOXWindow* sender = NewWindow("sender");
    CYOXWindow* w = NewWindow("w");
    root->AddChild(sender);
    root->AddChild(w);
    RecordingRender* r1 = AddRecorder(w, "r1", &log);
    RecordingRender* r2 = AddRecorder(w, "r2", &log);
    const uint32_t hs = sender->GetWindowHandle();
    r1->action = [this, sender](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                                CYOXWindow*) {
        if (!Is(name, "OnDrop")) return;
        sender->Delete();
        ctx->FlushDeletedWindows();
    };
    std::string seenName;
    r2->action = [&seenName](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                             CYOXWindow* from) {
        if (Is(name, "OnDrop")) seenName = from->GetName().str() + (from->IsDeleted() ? "/x" : "");
    };
    Send(w, "OnDrop", sender);
    EXPECT_EQ(seenName, "sender/x");
    ctx->FlushDeletedWindows();
    EXPECT_EQ(CYOXWindow::FromHandle(hs), nullptr);
}

// g's handler deletes its grandparent p. OnDelete reaches c's object before g's, and g2 never gets
// OnPing. After the final flush all three objects are destroyed and root is empty.
TEST_F(SafetyTest, ChildDeletesItsParentDuringDelivery) {
    FillPool();
    CYOXWindow* p = NewWindow("p");
    CYOXWindow* c = NewWindow("c");
    CYOXWindow* g = NewWindow("g");
    root->AddChild(p);
    p->AddChild(c);
    c->AddChild(g);

    RecordingRender* rg = AddRecorder(g, "g1", &log, &destroyed);
    AddRecorder(g, "g2", &log, &destroyed);
    AddRecorder(c, "c", &log, &destroyed);
    rg->action = [this, p](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                           CYOXWindow*) {
        if (!Is(name, "OnPing")) return;
        p->Delete();
        ctx->FlushDeletedWindows();
    };
    log.clear();
    Send(g, "OnPing");
    EXPECT_EQ(log, (EventLog{"g1:OnPing", "c:OnDelete", "g1:OnDelete", "g2:OnDelete"}));
    EXPECT_TRUE(g->IsDeleted()) << "went with its parent, memory kept while busy";
    ctx->FlushDeletedWindows();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(root->GetChildCount(), 0);
}

// In the first phase, d1 deletes its sibling d3 while handling OnParentSize. a gets OnDeleteChild
// and d3 gets OnDelete; the downward walk then goes on to d2 and skips d3, and the upward
// OnChildSize still reaches root.
TEST_F(SafetyTest, DeletionDuringBroadcasts) {
    // root > a > (d1 > d2, d3); d1 deletes d3 on "OnParentSize"; d2 deletes a on it.
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* d1 = NewWindow("d1");
    CYOXWindow* d2 = NewWindow("d2");
    CYOXWindow* d3 = NewWindow("d3");
    root->AddChild(a);
    a->AddChild(d1);
    d1->AddChild(d2);
    a->AddChild(d3);
    RecordingRender* r1 = AddRecorder(d1, "d1", &log);
    RecordingRender* r2 = AddRecorder(d2, "d2", &log);
    AddRecorder(d3, "d3", &log);
    AddRecorder(a, "a", &log);
    AddRecorder(root, "root", &log);
    r1->action = [this, d3](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                            CYOXWindow*) {
        if (Is(name, "OnParentSize")) {
            d3->Delete();
            ctx->FlushDeletedWindows();
        }
    };
    log.clear();
    a->SetWidth(90);
    EXPECT_EQ(log, (EventLog{"a:OnSized", "d1:OnParentSize", "a:OnDeleteChild", "d3:OnDelete",
                             "d2:OnParentSize", "root:OnChildSize"}));

    r2->action = [this, a](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                           CYOXWindow*) {
        if (Is(name, "OnChildSize")) {
            a->Delete();
            ctx->FlushDeletedWindows();
        }
    };
    // d4 has no recorder, so its own OnSized is not logged. Once d2 deletes a, the climb stops:
    // d1, a and root never see OnChildSize, and OnDelete goes to a and then its remaining
    // descendants.
    CYOXWindow* d4 = NewWindow("d4");
    d2->AddChild(d4);
    log.clear();
    d4->SetWidth(10);  // "OnChildSize" climbs d2, d1, a, root: d2 deletes a on the way
    EXPECT_EQ(log, (EventLog{"d2:OnChildSize", "root:OnDeleteChild", "a:OnDelete", "d1:OnDelete",
                             "d2:OnDelete"}));
    ctx->FlushDeletedWindows();
    EXPECT_EQ(root->GetChildCount(), 0);
}

// Calling Delete or DeleteChild again from inside the window's own OnDelete must not restart the
// deletion. OnDelete runs once and the pool lists the window once.
TEST_F(SafetyTest, DeleteFromInsideOnDeleteHappensOnce) {
    CYOXWindow* w = NewWindow("w");
    root->AddChild(w);
    RecordingRender* r = AddRecorder(w, "w", &log);
    int deletes = 0;
    r->action = [w, &deletes](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                              CYOXWindow*) {
        if (!Is(name, "OnDelete")) return;
        ++deletes;
        w->Delete();
        w->GetParent() ? w->GetParent()->DeleteChild(w) : false;
    };
    w->Delete();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(ctx->GetWindowPool().GetDeletedCount(), 1u);
    ctx->FlushDeletedWindows();
}

// The hook removes itself and deletes the window before anything else runs. The listener and the
// target's object only see the target's OnDelete.
TEST_F(SafetyTest, HookThatDeletesTheWindowStopsEverything) {
    CYOXWindow* target = NewWindow("t");
    CYOXWindow* l = NewWindow("l");
    root->AddChild(target);
    root->AddChild(l);
    AddRecorder(target, "t", &log);
    AddRecorder(l, "l", &log);
    l->BookMsg("OnPing", "A", target);
    target->SetMessageHook(
        [this](CYOXWindow* w, const char* name, const uint8_t*, int, CYOXWindow*) {
            if (!Is(name, "OnPing")) return;
            w->SetMessageHook(nullptr);  // replacing the running hook is fine too
            w->Delete();
            ctx->FlushDeletedWindows();
        });
    log.clear();
    Send(target, "OnPing");
    EXPECT_EQ(log, EventLog{"t:OnDelete"});
}

// c's OnLoad deletes and flushes the new parent during AddChild. AddChild then reports false, c is
// deleted along with p, and the bridge's addChildHook is never called.
TEST_F(SafetyTest, AddChildWhoseLoadDeletesTheNewParent) {
    FillPool();
    CYOXWindow* p = NewWindow("p");
    root->AddChild(p);
    CYOXWindow* c = NewWindow("c");
    RecordingRender* r = AddRecorder(c, "c", &log);
    r->action = [this, p](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&,
                          CYOXWindow*) {
        if (!Is(name, "OnLoad")) return;
        p->Delete();
        ctx->FlushDeletedWindows();
    };
    std::vector<CYOXWindow*> hostSaw;
    ctx->GetSystemBridge().addChildHook = [&](CYOXWindow*, CYOXWindow* w) { hostSaw.push_back(w); };
    EXPECT_FALSE(p->AddChild(c)) << "it did not stay";
    EXPECT_TRUE(c->IsDeleted()) << "deleted with its new parent";
    EXPECT_TRUE(hostSaw.empty()) << "the host is not told about a child that is gone";
    ctx->FlushDeletedWindows();
    EXPECT_EQ(root->GetChildCount(), 0);
}

// a's OnShow deletes its sibling b. The Show walk must still reach c, while b only logs its
// OnDelete.
TEST_F(SafetyTest, ShowWalkSurvivesSiblingsDeletingEachOther) {
    CYOXWindow* p = NewWindow("p");
    root->AddChild(p);
    std::vector<CYOXWindow*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(NewWindow(n));
        p->AddChild(kids.back());
        AddRecorder(kids.back(), n, &log);
    }
    static_cast<RecordingRender*>(kids[0]->GetRenderByIndex(0))->action =
        [this, &kids](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
            if (!Is(name, "OnShow")) return;
            kids[1]->Delete();
            ctx->FlushDeletedWindows();
        };
    p->Hide();
    log.clear();
    p->Show();
    EXPECT_EQ(log, (EventLog{"a:OnShow", "b:OnDelete", "c:OnShow"}));
}

// After deletion and a flush the stale handle resolves to null. A new window receives a different
// handle even if its object is reused, so the old handle stays null.
TEST_F(SafetyTest, HandlesRevalidateWindowsHeldAcrossCalls) {
    CYOXWindow* w = NewWindow("w");
    root->AddChild(w);
    const uint32_t h = w->GetWindowHandle();
    RecordingRender* r = AddRecorder(w, "w", &log);
    r->action = [w](RecordingRender&, const char* name, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
        if (Is(name, "OnPing")) w->Delete();
    };
    Send(w, "OnPing");
    ctx->FlushDeletedWindows();
    CYOXWindow* again = CYOXWindow::FromHandle(h);
    EXPECT_EQ(again, nullptr);
    CYOXWindow* reused = CYOXWindow::Create();  // may reuse the same object
    EXPECT_NE(reused->GetWindowHandle(), h);
    EXPECT_EQ(CYOXWindow::FromHandle(h), nullptr);
}

// Random trees, random deleting handlers, random flushes. Every step must keep the tree
// consistent; ASan watches the memory.
TEST_F(SafetyTest, RandomDeletionsDuringDelivery) {
    // The fixed seed makes every run take the same random path, so a failure can be reproduced.
    std::mt19937 rng(1234);
    std::vector<uint32_t> handles;
    int created = 0;
    // Picks a recorded handle at random and resolves it. The result is null once that window has
    // been released, which callers must check.
    auto pick = [&]() -> CYOXWindow* {
        if (handles.empty()) return nullptr;
        return CYOXWindow::FromHandle(handles[rng() % handles.size()]);
    };
    const char* names[] = {"OnA", "OnB", "OnC"};
    for (int round = 0; round < 400; ++round) {
        // Grow.
        for (int i = 0; i < 3; ++i) {
            CYOXWindow* w = CYOXWindow::Create();
            CYOXWindow* parent = pick();
            if (!parent || parent->IsDeleted()) parent = root;
            parent->AddChild(w);
            handles.push_back(w->GetWindowHandle());
            RecordingRender* r = AddRecorder(w, "r", nullptr, &destroyed);
            ++created;
            // AddRecorder returns null when w was deleted while it was being added, in which case
            // there is no object left to give an action to.
            if (!r) continue;  // a handler deleted w while it was added: r is gone already
            const uint32_t victim = handles[rng() % handles.size()];
            const int mode = static_cast<int>(rng() % 4);
            // Mode 0 deletes the victim, mode 1 deletes the handler's own window, and mode 2 books
            // "OnB" on self with handler name "OnC", which can chain further deliveries. Mode 3
            // does nothing. Handlers ignore OnDelete and OnLoad, so they never act while their
            // window is being torn down or added.
            r->action = [this, victim, mode](RecordingRender&, const char* name, CYOXWindow* self,
                                             CYOXMessage&, CYOXWindow*) {
                if (Is(name, "OnDelete") || Is(name, "OnLoad")) return;
                CYOXWindow* v = ctx->FromHandle(victim);
                if (mode == 0 && v) v->Delete();
                if (mode == 1) self->Delete();
                if (mode == 2 && v && !v->IsDeleted()) v->BookMsg("OnB", "OnC", self);
                if (victim % 3 == 0) ctx->FlushDeletedWindows();
            };
            if (CYOXWindow* l = pick(); l && !l->IsDeleted()) l->BookMsg("OnA", "OnB", w);
        }
        // Deliver.
        for (int i = 0; i < 3; ++i) {
            if (CYOXWindow* w = pick()) {
                CYOXMessage msg = IntMessage({round});
                w->ProcMessage(names[rng() % 3], msg, pick());
            }
        }
        if (round % 7 == 0) {
            CYOXMessage msg;
            root->BroadcastDown("OnA", msg, true);
        }
        if (round % 5 == 0) ctx->FlushDeletedWindows();
        // The tree stays consistent.
        std::function<int(CYOXWindow*)> check = [&](CYOXWindow* w) {
            int n = 1;
            CYOXWindow* prev = nullptr;
            for (CYOXWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling()) {
                EXPECT_EQ(c->GetParent(), w);
                EXPECT_EQ(c->GetPrevSibling(), prev);
                EXPECT_FALSE(c->IsDeleted());
                prev = c;
                n += check(c);
            }
            EXPECT_EQ(w->GetLastChild(), prev);
            return n;
        };
        check(root);
    }
    ctx->FlushDeletedWindows();
    // Everything not in the tree any more was released once; the rest goes at tear-down.
    int live = 0;
    for (uint32_t h : handles)
        live += ctx->FromHandle(h) != nullptr;
    // Each window carries one recorder whose destruction is counted, so every created window must
    // be either still resolvable or destroyed exactly once. Both bounds show that deletions
    // actually happened and that some windows survived.
    EXPECT_EQ(destroyed + live, created);
    EXPECT_GT(destroyed, created / 4) << "the handlers really deleted windows";
    EXPECT_GT(live, 0);
}

}  // namespace

namespace {

// a books OnPing on itself under the same name, and a and b book OnPong on each other, so each
// delivery triggers another until the nesting limit drops it. a's object sees every level of the
// self loop (256) and every other level of the two-window loop (128).
TEST_F(SafetyTest, BookingLoopsEndAtTheNestingLimit) {
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    root->AddChild(a);
    root->AddChild(b);
    RecordingRender* ra = AddRecorder(a, "a", nullptr);
    a->BookMsg("OnPing", "OnPing", a);  // a listens to itself under the same name
    b->BookMsg("OnPong", "OnPong", a);  // and a and b listen to each other
    a->BookMsg("OnPong", "OnPong", b);
    std::string debug;
    // Debug output is captured to check that both dropped names are reported. The previous sink is
    // restored afterwards so the capture cannot leak into later tests.
    yox::DebugSink previous =
        yox::SetDebugSink([&debug](std::string_view text) { debug.append(text); });
    Send(a, "OnPing");
    Send(a, "OnPong");
    yox::SetDebugSink(previous);
    EXPECT_EQ(ra->seen.size(), 256u + 128u) << "every level up to the limit delivered once";
    EXPECT_NE(debug.find("\"OnPing\" dropped"), std::string::npos);
    EXPECT_NE(debug.find("\"OnPong\" dropped"), std::string::npos);
    // Delivery works normally afterwards.
    ra->seen.clear();
    // A fresh window still gets a single delivery, so the nesting depth was unwound after the
    // limit was hit.
    CYOXWindow* c = NewWindow("c");
    root->AddChild(c);
    RecordingRender* rc = AddRecorder(c, "c", nullptr);
    Send(c, "OnPing");
    EXPECT_EQ(rc->seen.size(), 1u);
}

}  // namespace
