/*
 * Checks the per-context model: a current-context holder that is filled on first use and switched
 * by SetCurrent and by scopes, contexts that own their members and a handle table each, and Free,
 * which tears down every window the context still holds. Probe is a render object that reports
 * back through two pointers owned by the test: a counter bumped in its destructor and a log of
 * "window:message" entries fed by its message hook. The tests put the previous current context
 * back before they end, because the holder outlives each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/CYOXWindowPool.h"

namespace {

// Counts its destruction and logs the messages it sees.
class Probe : public IRender {
public:
    // The hook is a captureless lambda, so it reaches the probe's log by casting the render
    // pointer back; the log and the counter must outlive every probe.
    Probe(std::vector<std::string>* log, int* destroyed) : m_log(log), m_destroyed(destroyed) {
        SetMessageHook(
            [](IRender* self, const char* name, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
                static_cast<Probe*>(self)->m_log->push_back(w->GetName().str() + ":" + name);
            });
    }
    ~Probe() override { ++*m_destroyed; }
    const char* GetID() const override { return "Probe"; }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook*) override {}
    void Render(CYOXDC*, const YOXRect&) override {}

private:
    std::vector<std::string>* m_log;
    int* m_destroyed;
};

// With the threadsafe style the child re-executes the test binary, so GetCurrent is the first call
// in that process; it must return the same non-null context twice and allow a window to be
// created.
TEST(CYOXContextDeathTest, FirstUseCreatesTheFirstContext) {
    // Runs in a fresh process, where nothing has touched the holder yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CYOXContext* first = CYOXContext::GetCurrent();
            const bool ok = first != nullptr && CYOXContext::GetCurrent() == first &&
                            CYOXWindow::Create() != nullptr;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The scope switches to b and puts a back when it ends. Freeing a while it is current leaves no
// context at all, so start is restored by hand before b is freed, to end where the test began.
TEST(CYOXContext, SetCurrentReturnsPreviousAndScopeRestores) {
    CYOXContext* start = CYOXContext::GetCurrent();
    CYOXContext* a = CYOXContext::Create();
    CYOXContext* b = CYOXContext::Create();
    EXPECT_NE(a, b);
    EXPECT_EQ(CYOXContext::GetCurrent(), start) << "creating does not switch";

    EXPECT_EQ(CYOXContext::SetCurrent(a), start);
    {
        CYOXContextScope scope(b);
        EXPECT_EQ(CYOXContext::GetCurrent(), b);
    }
    EXPECT_EQ(CYOXContext::GetCurrent(), a);

    CYOXContext::Free(a);
    EXPECT_EQ(CYOXContext::GetCurrent(), nullptr) << "freeing the current context clears it";
    EXPECT_EQ(CYOXWindow::Create(), nullptr) << "no window without a current context";
    CYOXContext::SetCurrent(start);
    CYOXContext::Free(b);
    EXPECT_EQ(CYOXContext::GetCurrent(), start);
}

TEST(CYOXContext, MembersAreCreatedOnceAndOwned) {
    CYOXContext* c = CYOXContext::Create();
    EXPECT_EQ(&c->GetWindowMgr(), &c->GetWindowMgr());
    EXPECT_EQ(&c->GetHandleTable(), &c->GetHandleTable());
    EXPECT_EQ(&c->GetWindowPool(), &c->GetWindowPool());
    EXPECT_EQ(&c->GetSystemBridge(), &c->GetSystemBridge());
    EXPECT_NE(&c->GetInputMessage(), &c->GetSecondMessage());
    EXPECT_EQ(&c->GetWindowMgr().GetContext(), c);
    CYOXContext::Free(c);
}

// Each context allocates from its own handle table, so both first windows get generation 1 at
// index 0, and the same handle value resolves to a different window in each context.
TEST(CYOXContext, WindowsBelongToTheirContext) {
    CYOXContext* a = CYOXContext::Create();
    CYOXContext* b = CYOXContext::Create();
    CYOXWindow* wa;
    CYOXWindow* wb;
    {
        CYOXContextScope scope(a);
        wa = CYOXWindow::Create();
    }
    {
        CYOXContextScope scope(b);
        wb = CYOXWindow::Create();
    }
    EXPECT_EQ(wa->GetContext(), a);
    EXPECT_EQ(wb->GetContext(), b);
    // Both are the first window of their table.
    EXPECT_EQ(wa->GetWindowHandle(), 0x01000000u);
    EXPECT_EQ(wb->GetWindowHandle(), 0x01000000u);
    EXPECT_EQ(a->FromHandle(0x01000000u), wa);
    EXPECT_EQ(b->FromHandle(0x01000000u), wb);
    EXPECT_GT(wb->GetID(), wa->GetID()) << "creation numbers are process-wide";
    CYOXContext::Free(a);
    CYOXContext::Free(b);
}

// Four windows carry probes: root in the tree, child below it, an orphan outside it, and one
// already deleted. The log is cleared after setup, so only shutdown messages are compared. Free
// must send OnDelete to root, child and orphan only, in that order, send three OnWindowDelete
// notifications, and destroy all four probes, the pending one included.
TEST(CYOXContext, FreeingDeletesTreeOrphansAndPendingWindows) {
    std::vector<std::string> log;
    int destroyed = 0;
    CYOXContext* c = CYOXContext::Create();
    {
        CYOXContextScope scope(c);
        CYOXWindow* root = CYOXWindow::Create();
        root->SetName("root");
        c->GetWindowMgr().SetRoot(root);
        CYOXWindow* child = CYOXWindow::Create();
        child->SetName("child");
        root->AddChild(child);
        CYOXWindow* orphan = CYOXWindow::Create();
        orphan->SetName("orphan");
        CYOXWindow* pending = CYOXWindow::Create();
        pending->SetName("pending");
        for (CYOXWindow* w : {root, child, orphan, pending})
            w->AddRender(std::make_unique<Probe>(&log, &destroyed));
        pending->Delete();  // waits for a flush that the shut-down runs
        log.clear();
    }
    int windowDeletes = 0;
    // The hook is installed outside the scope but before Free, so it counts only the notifications
    // that shutdown sends.
    c->GetSystemBridge().SetNotifyHook(0, [&](std::string_view name, std::string_view) {
        windowDeletes += name == "OnWindowDelete";
    });
    CYOXContext::Free(c);
    EXPECT_EQ(destroyed, 4) << "every render object released exactly once";
    EXPECT_EQ(windowDeletes, 3);
    const std::vector<std::string> expected = {"root:OnDelete", "child:OnDelete",
                                               "orphan:OnDelete"};
    EXPECT_EQ(log, expected);
}

}  // namespace
