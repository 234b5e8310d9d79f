/*
 * Tests window tree structure and lifetime: handles, the creation state of new and pooled windows,
 * child layout, names and path lookup, links, add/delete notifications with host hooks, the pool
 * and text caches. Deletion takes two steps. Delete marks a subtree and sends notifications, and
 * FlushDeletedWindows later makes handles unresolvable and returns the windows to the pool, which
 * Create reuses.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "common/CYOXMessage.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXBookingTable.h"
#include "window/CYOXWindowMgr.h"
#include "window/CYOXWindowPool.h"
#include "window/IYOXCharCache.h"
#include "window_test_helpers.h"

namespace {

using TreeTest = WindowTest;

// The typed window pointer of "OnAddChild"/"OnDeleteChild": int32 32, a 32-byte type
// name block, then the pointer as int64.
CYOXWindow* ReadWindowPtr(const std::vector<uint8_t>& bytes) {
    // Exact size: a 4-byte length, the 32-byte type block and an 8-byte pointer.
    if (bytes.size() != 4 + 32 + 8) return nullptr;
    int32_t n;
    std::memcpy(&n, bytes.data(), 4);
    // The extra zeroed byte terminates the copy even when all 32 bytes are filled.
    char name[33] = {};
    std::memcpy(name, bytes.data() + 4, 32);
    if (n != 32 || std::strcmp(name, "CYOXWindow") != 0) return nullptr;
    // strcmp stops at the first zero, so the bytes after "CYOXWindow", from index 10 on, are
    // checked separately as zero padding.
    for (int i = 10; i < 32; ++i)
        if (name[i] != 0) return nullptr;
    int64_t p;
    // The pointer starts at offset 36 = 4 + 32.
    std::memcpy(&p, bytes.data() + 36, 8);
    return reinterpret_cast<CYOXWindow*>(p);
}

// The expected values follow the handle table's sequence. After the first flush, slot 0 reports
// generation 2, and the third window gets a handle different from the first. The stale first
// handle resolves to null while the new one resolves to third.
TEST_F(TreeTest, HandlesFollowTheTableSequence) {
    CYOXWindow* first = CYOXWindow::Create();
    EXPECT_EQ(first->GetWindowHandle(), 0x01000000u);
    first->Delete();
    ctx->FlushDeletedWindows();
    EXPECT_EQ(ctx->GetHandleTable().GetGeneration(0), 2);

    CYOXWindow* second = CYOXWindow::Create();
    EXPECT_EQ(second->GetWindowHandle(), 0x01000001u);
    second->Delete();
    ctx->FlushDeletedWindows();

    CYOXWindow* third = CYOXWindow::Create();
    EXPECT_EQ(third->GetWindowHandle(), 0x02000000u);
    EXPECT_EQ(CYOXWindow::FromHandle(0x01000000u), nullptr);
    EXPECT_EQ(CYOXWindow::FromHandle(0x02000000u), third);
}

// Used for both freshly constructed and recycled windows. SCOPED_TRACE tags each failure with the
// window's ID.
void ExpectCreationState(CYOXWindow* w) {
    SCOPED_TRACE(w->GetID());
    EXPECT_EQ(w->GetParent(), nullptr);
    EXPECT_EQ(w->GetFirstChild(), nullptr);
    EXPECT_EQ(w->GetLastChild(), nullptr);
    EXPECT_EQ(w->GetPrevSibling(), nullptr);
    EXPECT_EQ(w->GetNextSibling(), nullptr);
    EXPECT_TRUE(w->GetName().empty());
    EXPECT_TRUE(w->GetClassName().empty());
    EXPECT_TRUE(w->GetAddString().empty());
    EXPECT_EQ(w->GetScaleX(), 1.0f);
    EXPECT_EQ(w->GetScaleY(), 1.0f);
    EXPECT_EQ(w->GetOldState(), 255);
    EXPECT_EQ(w->GetSubState(), 255);
    EXPECT_EQ(w->GetAddData(), 0xFFFFFFFFu);
    EXPECT_EQ(w->GetStatus(), 1u);
    EXPECT_EQ(w->GetState(), 0);
    EXPECT_EQ(w->GetLayer(), 0);
    EXPECT_EQ(w->GetMaxLayer(), 0);
    EXPECT_EQ(w->GetHotAlign(), ALIGN_CENTER);
    EXPECT_EQ(w->GetHotOffsetX(), 0);
    EXPECT_EQ(w->GetHotOffsetY(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->GetMask()[i], 255);
    EXPECT_EQ(w->GetBookings(), nullptr);
    EXPECT_FALSE(w->HasMessageHook());
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_FALSE(w->IsDeleted());
    EXPECT_NE(w->GetWindowHandle(), 0u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->GetClipOffset()[i], 0);
    EXPECT_EQ(w->GetExtX(), 0);
    EXPECT_EQ(w->GetExtY(), 0);
    EXPECT_EQ(w->GetExtW(), 0);
    EXPECT_EQ(w->GetExtH(), 0);
    EXPECT_EQ(w->GetRenderCount(), 0);
    EXPECT_EQ(w->GetCharCache(), nullptr);
    // The default -5 comes back only when the store holds no "n".
    EXPECT_EQ(w->GetCfg()->GetInt("n", nullptr, nullptr, -5), -5) << "a fresh store";
    const CYOXLayout& l = w->GetLayout();
    EXPECT_FALSE(l.HasSideAligned());
    EXPECT_EQ(l.nLeft, 20);
    EXPECT_EQ(l.nRight, 70);
    EXPECT_EQ(l.nTop, 20);
    EXPECT_EQ(l.nBottom, 70);
    EXPECT_EQ(l.bPercent, 0);
    EXPECT_EQ(l.nLayoutFrom, 0);
    EXPECT_EQ(l.limitLeft.bValid + l.limitRight.bValid + l.limitTop.bValid + l.limitBottom.bValid,
              0);
}

class FakeCache : public IYOXCharCache {};

// Changes nearly every field and links the window to another through a booking and a parent, then
// deletes and flushes it. The next Create must return the same object with a larger ID and every
// field back at the creation state.
TEST_F(TreeTest, NewAndRecycledWindowsStartFromTheCreationState) {
    CYOXWindow* w = NewWindow("");
    ExpectCreationState(w);
    const int id = w->GetID();

    // Change everything, then recycle it through delete and flush.
    CYOXWindow* other = NewWindow("other");
    w->SetName("n");
    w->SetClassName("c");
    w->SetAddString("s");
    w->SetScale(2, 3);
    w->SetState(4, 1);
    w->SetSubState(3);
    w->SetAddData(7);
    w->SetBit(STATUS_IsActive);
    w->SetLayer(3);
    w->SetMaxLayer(4);
    w->SetHotAlign(5);
    w->SetHotOffset(1, 2);
    w->SetMask(1, 2, 3, 4);
    w->SetMessageHook(RecordingHook(&log));
    w->SetClipOffset(1, 2, 3, 4);
    w->SetExtX(1);
    w->SetExtW(2);
    w->GetLayout().bPercent = 1;
    w->GetLayout().nLeftSide = 1;
    w->SetLuaObjRef(42);
    w->SetCharCache(std::make_unique<FakeCache>());
    YOXCoreCfg* cfg = w->GetCfg();
    EXPECT_EQ(cfg, w->GetCfg()) << "created once";
    cfg->SetInt("n", nullptr, 9);
    ASSERT_EQ(cfg->GetInt("n", nullptr, nullptr, -5), 9);
    other->BookMsg("OnX", "OnY", w);
    AddRecorder(w, "r", &log);
    other->AddChild(w);
    w->Delete();
    ctx->FlushDeletedWindows();

    CYOXWindow* again = CYOXWindow::Create();
    EXPECT_EQ(again, w) << "the pooled window is reused";
    EXPECT_GT(again->GetID(), id);
    ExpectCreationState(again);
    EXPECT_EQ(again->GetLuaObjRef(), 42) << "a pooled window keeps its script reference";
    EXPECT_EQ(again->GetContext(), ctx);
}

// The parent spans 100..300 and 50..150. The child's default offsets, 20 and 70 on each axis, are
// added to 100 and 50, giving 120..170 and 70..120: a 50 by 50 child at (20, 20).
TEST_F(TreeTest, NewChildIs50By50At20_20InItsParent) {
    CYOXWindow* parent = NewRoot("root", {100, 300, 50, 150});
    CYOXWindow* child = NewWindow("c");
    ASSERT_TRUE(parent->AddChild(child));
    EXPECT_EQ(parent->GetRect(), YOXRect(100, 300, 50, 150));
    EXPECT_EQ(child->GetRect(), YOXRect(120, 170, 70, 120));
    EXPECT_EQ(child->GetPos(), YOXPoint(20, 20));
    EXPECT_EQ(child->GetWidth(), 50);
    EXPECT_EQ(child->GetHeight(), 50);
}

// The long name joins names below the root with ':'. Path lookup takes one child name per segment,
// and a duplicate name resolves to the first child; empty, leading-colon, doubled-colon or
// trailing-colon paths give null.
TEST_F(TreeTest, LongNamesAndPaths) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* b2 = NewWindow("b");
    root->AddChild(a);
    a->AddChild(b);
    a->AddChild(b2);
    EXPECT_EQ(b->GetLongName().str(), "a:b");
    EXPECT_EQ(a->GetLongName().str(), "a");
    EXPECT_EQ(root->GetLongName().str(), "root");

    struct Case {
        const char* path;
        CYOXWindow* expected;
    };
    const Case cases[] = {
        {"a:b", b},  // the first child of that name
        {"a", a},          {"", nullptr},     {"a:x", nullptr}, {"x:b", nullptr},
        {"a::b", nullptr}, {"a:b:", nullptr}, {":a", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->GetYOXWindow(c.path), c.expected) << c.path;
}

// Twelve 100-character names joined by eleven colons make 1211 characters, cut to 1023.
TEST_F(TreeTest, LongNameIsCappedAt1023Characters) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* w = root;
    const std::string part(100, 'x');
    for (int i = 0; i < 12; ++i) {
        CYOXWindow* c = NewWindow(part.c_str());
        w->AddChild(c);
        w = c;
    }
    EXPECT_EQ(w->GetLongName().size(), 1023u);
}

// Passing false prepends the child. Out-of-range and negative indices give null, a parentless
// window reports index -1, and depth counts steps from the root.
TEST_F(TreeTest, LinksLookupsAndIndices) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* c = NewWindow("c");
    CYOXWindow* g = NewWindow("g");
    root->AddChild(b);
    root->AddChild(c);
    root->AddChild(a, false);  // prepend
    b->AddChild(g);

    EXPECT_EQ(root->GetChildCount(), 3);
    EXPECT_EQ(root->GetFirstChild(), a);
    EXPECT_EQ(root->GetLastChild(), c);
    EXPECT_EQ(a->GetNextSibling(), b);
    EXPECT_EQ(b->GetPrevSibling(), a);
    const CYOXWindow* byIndex[] = {a, b, c, nullptr};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(root->GetChildByIndex(i), byIndex[i]) << i;
    EXPECT_EQ(root->GetChildByIndex(-1), nullptr);
    EXPECT_EQ(c->GetChildIndex(), 2);
    EXPECT_EQ(root->GetChildIndex(), -1);
    EXPECT_EQ(root->GetChild("c"), c);
    EXPECT_EQ(root->GetChild("g"), nullptr) << "direct children only";
    EXPECT_EQ(g->GetParent("root"), root);
    EXPECT_EQ(g->GetParent("g"), nullptr) << "ancestors only";
    EXPECT_EQ(g->GetParent(), b);
    EXPECT_EQ(g->GetRoot(), root);
    EXPECT_EQ(g->GetDepth(), 2);
    EXPECT_TRUE(root->IsChild(b));
    EXPECT_FALSE(root->IsChild(g));
}

// The child is loaded before the parent hears OnAddChild, whose sender is the parent and whose
// payload is the child pointer. The host hook runs last, and moving a loaded window sends no
// second OnLoad.
TEST_F(TreeTest, AddChildLoadsOnceAnnouncesAndCallsTheHost) {
    CYOXWindow* parent = NewRoot("p");
    CYOXWindow* child = NewWindow("c");
    RecordingRender* pr = AddRecorder(parent, "p", &log);
    AddRecorder(child, "c", &log);
    std::vector<std::pair<CYOXWindow*, CYOXWindow*>> added;
    ctx->GetSystemBridge().addChildHook = [&](CYOXWindow* p, CYOXWindow* c) {
        log.push_back("host:add");
        added.emplace_back(p, c);
    };

    ASSERT_TRUE(parent->AddChild(child));
    const EventLog expected = {"c:OnLoad", "p:OnAddChild", "host:add"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(pr->seen.size(), 1u);
    EXPECT_EQ(pr->seen[0].sender, parent);
    EXPECT_EQ(ReadWindowPtr(pr->seen[0].bytes), child);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], std::make_pair(parent, child));
    EXPECT_TRUE(child->IsLoaded());

    // Moving it elsewhere does not load it again.
    CYOXWindow* other = NewWindow("o");
    parent->AddChild(other);
    log.clear();
    ASSERT_TRUE(other->AddChild(child));
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnLoad"), 0);
}

// The old parent hears OnDeleteChild before the new one hears OnAddChild. The moved window is not
// marked deleted, and its old siblings are joined around the gap.
TEST_F(TreeTest, AddChildDetachesFromTheOldParentFirst) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* oldParent = NewWindow("old");
    CYOXWindow* newParent = NewWindow("new");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* c = NewWindow("c");
    root->AddChild(oldParent);
    root->AddChild(newParent);
    for (CYOXWindow* w : {a, b, c})
        oldParent->AddChild(w);
    AddRecorder(oldParent, "old", &log);
    AddRecorder(newParent, "new", &log);
    log.clear();

    ASSERT_TRUE(newParent->AddChild(b));
    const EventLog expected = {"old:OnDeleteChild", "new:OnAddChild"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(b->GetParent(), newParent);
    EXPECT_FALSE(b->IsDeleted());
    EXPECT_EQ(oldParent->GetChildCount(), 2);
    EXPECT_EQ(a->GetNextSibling(), c);
    EXPECT_EQ(c->GetPrevSibling(), a);
    EXPECT_EQ(b->GetPrevSibling(), nullptr);
    EXPECT_EQ(b->GetNextSibling(), nullptr);
}

// Each refusal returns false and leaves every link unchanged.
TEST_F(TreeTest, AddChildRefusals) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* g = NewWindow("g");
    CYOXWindow* dead = NewWindow("dead");
    root->AddChild(a);
    a->AddChild(g);
    dead->Delete();

    EXPECT_FALSE(a->AddChild(nullptr));
    EXPECT_FALSE(a->AddChild(a)) << "itself";
    EXPECT_FALSE(g->AddChild(root)) << "an ancestor would make a cycle";
    EXPECT_FALSE(a->AddChild(dead)) << "deleted child";
    EXPECT_FALSE(dead->AddChild(NewWindow("x"))) << "deleted parent";
    EXPECT_EQ(g->GetParent(), a);
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(a->GetChildCount(), 1);
}

// A non-child is refused with no message. Otherwise the parent hears OnDeleteChild with the child
// as sender and payload, the host hook runs, and the child is unlinked and its old rectangle
// invalidated. The flag decides whether the child is also deleted.
TEST_F(TreeTest, DeleteChildUnlinksAnnouncesAndFreesOnRequest) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    root->AddChild(a);
    root->AddChild(b);
    RecordingRender* rr = AddRecorder(root, "root", &log);
    std::vector<std::pair<CYOXWindow*, CYOXWindow*>> removed;
    ctx->GetSystemBridge().deleteChildHook = [&](CYOXWindow* p, CYOXWindow* c) {
        removed.emplace_back(p, c);
    };
    const YOXRect aRect = a->GetRect();
    invalidated.clear();

    EXPECT_FALSE(a->DeleteChild(b)) << "not a child of a";
    EXPECT_TRUE(rr->seen.empty());

    ASSERT_TRUE(root->DeleteChild(a, false));
    ASSERT_EQ(rr->seen.size(), 1u);
    EXPECT_EQ(rr->seen[0].name, "OnDeleteChild");
    EXPECT_EQ(rr->seen[0].sender, a);
    EXPECT_EQ(ReadWindowPtr(rr->seen[0].bytes), a);
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_FALSE(a->IsDeleted()) << "kept without free";
    ASSERT_FALSE(invalidated.empty());
    EXPECT_EQ(invalidated.back(), aRect);

    ASSERT_TRUE(root->DeleteChild(b, true));
    EXPECT_TRUE(b->IsDeleted());
    EXPECT_EQ(root->GetChildCount(), 0);
}

// The host hook's order shows children deleted first to last.
TEST_F(TreeTest, ClearChildsDeletesEveryChildInOrder) {
    CYOXWindow* root = NewRoot("root");
    std::vector<CYOXWindow*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(NewWindow(n));
        root->AddChild(kids.back());
    }
    std::vector<std::string> order;
    ctx->GetSystemBridge().deleteChildHook = [&](CYOXWindow*, CYOXWindow* c) {
        order.push_back(c->GetName().str());
    };
    root->ClearChilds();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetLastChild(), nullptr);
    for (CYOXWindow* k : kids)
        EXPECT_TRUE(k->IsDeleted());
}

// The parent hears OnDeleteChild first, then OnDelete runs depth-first through the subtree (p, c1,
// g, c2), and notify hook 0 gets "OnWindowDelete=<handle>" in the same order. Input-state handles
// into the subtree are zeroed and dropped from the hover list.
TEST_F(TreeTest, DeletionOrderNotificationsAndDeferredFlush) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* p = NewWindow("p");
    CYOXWindow* c1 = NewWindow("c1");
    CYOXWindow* c2 = NewWindow("c2");
    CYOXWindow* g = NewWindow("g");
    root->AddChild(p);
    p->AddChild(c1);
    p->AddChild(c2);
    c1->AddChild(g);
    for (CYOXWindow* w : {p, c1, c2, g})
        AddRecorder(w, w->GetName().str(), &log);
    AddRecorder(root, "root", &log);
    std::vector<std::string> notes;
    ctx->GetSystemBridge().SetNotifyHook(0, [&](std::string_view name, std::string_view data) {
        notes.push_back(std::string(name) + "=" + std::string(data));
    });
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    CYOXInputState& in = mgr.GetInputState();
    in.hModal = c2->GetWindowHandle();
    in.hCapture = g->GetWindowHandle();
    in.hFocus = p->GetWindowHandle();
    in.hovered = {root->GetWindowHandle(), p->GetWindowHandle(), c1->GetWindowHandle()};
    const uint32_t handles[] = {p->GetWindowHandle(), c1->GetWindowHandle(), g->GetWindowHandle(),
                                c2->GetWindowHandle()};
    log.clear();

    p->Delete();
    const EventLog expected = {"root:OnDeleteChild", "p:OnDelete", "c1:OnDelete", "g:OnDelete",
                               "c2:OnDelete"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(notes.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(notes[i], "OnWindowDelete=" + std::to_string(handles[i]));
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(in.hModal, 0u);
    EXPECT_EQ(in.hCapture, 0u);
    EXPECT_EQ(in.hFocus, 0u);
    EXPECT_EQ(in.hovered, std::vector<uint32_t>{root->GetWindowHandle()});

    // Deleted but not flushed: still resolvable, marked, deaf.
    for (uint32_t h : handles) {
        CYOXWindow* w = CYOXWindow::FromHandle(h);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsDeleted());
    }
    log.clear();
    CYOXMessage msg = IntMessage({1});
    // A deleted window takes no messages, so its recorder logs nothing.
    p->ProcMessage("OnPing", msg, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ctx->GetWindowPool().GetDeletedCount(), 4u);
    p->Delete();  // a second delete changes nothing
    EXPECT_EQ(ctx->GetWindowPool().GetDeletedCount(), 4u);

    // The flush makes every handle unresolvable and moves all four windows into the pool.
    ctx->FlushDeletedWindows();
    for (uint32_t h : handles)
        EXPECT_EQ(CYOXWindow::FromHandle(h), nullptr);
    EXPECT_EQ(ctx->GetWindowPool().GetDeletedCount(), 0u);
    EXPECT_EQ(ctx->GetWindowPool().GetPooledCount(), 4u);
}

// Of 150 flushed windows, the pool keeps 100 and drops 50. The next 100 Creates construct nothing,
// and only the 101st constructs a new window.
TEST_F(TreeTest, PoolKeepsAtMost100Windows) {
    CYOXWindowPool& pool = ctx->GetWindowPool();
    std::vector<CYOXWindow*> ws;
    for (int i = 0; i < 150; ++i)
        ws.push_back(CYOXWindow::Create());
    EXPECT_EQ(pool.GetConstructedCount(), 150u);
    for (CYOXWindow* w : ws)
        w->Delete();
    ctx->FlushDeletedWindows();
    EXPECT_EQ(pool.GetPooledCount(), 100u);
    for (int i = 0; i < 100; ++i)
        CYOXWindow::Create();
    EXPECT_EQ(pool.GetConstructedCount(), 150u) << "all 100 came from the pool";
    EXPECT_EQ(pool.GetPooledCount(), 0u);
    CYOXWindow::Create();
    EXPECT_EQ(pool.GetConstructedCount(), 151u);
}

// Once ReleasePooled empties the pool, Create constructs a new window, which starts with an empty
// name.
TEST_F(TreeTest, ReleasedPoolBuildsNewWindows) {
    CYOXWindowPool& pool = ctx->GetWindowPool();
    CYOXWindow* w = CYOXWindow::Create();
    w->SetName("old life");
    w->Delete();
    ctx->FlushDeletedWindows();
    ASSERT_EQ(pool.GetPooledCount(), 1u);
    const size_t constructed = pool.GetConstructedCount();
    pool.ReleasePooled();
    EXPECT_EQ(pool.GetPooledCount(), 0u);
    CYOXWindow* fresh = CYOXWindow::Create();
    EXPECT_EQ(pool.GetConstructedCount(), constructed + 1);
    EXPECT_EQ(fresh->GetName().view(), "");
}

TEST_F(TreeTest, DeletingTheRootClearsItInTheManager) {
    CYOXWindow* root = NewRoot("root");
    EXPECT_EQ(ctx->GetWindowMgr().GetRoot(), root);
    root->Delete();
    EXPECT_EQ(ctx->GetWindowMgr().GetRoot(), nullptr);
}

class CountingCache : public IYOXCharCache {
public:
    explicit CountingCache(int* n) : m_n(n) {}
    ~CountingCache() override { ++*m_n; }

private:
    int* m_n;
};

// ClearCharCache drops caches from the calling window upward and stops at the first ancestor
// flagged STATUS_IsCharCache, dropping that one's cache too. Windows above it keep theirs.
TEST_F(TreeTest, ClearingTextCachesClimbsToTheFirstOwnCache) {
    CYOXWindow* root = NewRoot("root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* c = NewWindow("c");
    root->AddChild(a);
    a->AddChild(b);
    b->AddChild(c);
    a->SetBit(STATUS_IsCharCache);
    int dropped = 0;
    for (CYOXWindow* w : {root, a, b, c})
        w->SetCharCache(std::make_unique<CountingCache>(&dropped));
    c->ClearCharCache();
    EXPECT_EQ(dropped, 3) << "c, b and a, which keeps its own cache";
    EXPECT_NE(root->GetCharCache(), nullptr);
    EXPECT_EQ(a->GetCharCache(), nullptr);
    // The root's cache counts into a local of this test: drop it before the local goes.
    root->SetCharCache(nullptr);
    EXPECT_EQ(dropped, 4);
}

}  // namespace
