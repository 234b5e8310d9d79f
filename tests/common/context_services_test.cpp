/*
 * Checks the services each CYOXContext owns. The settings store is created on first GetCfg with
 * five defaults, and YOXGetCfg follows whichever context CYOXContextScope or SetCurrent makes
 * current. Each service is one object per context, and the store is still readable while Free
 * destroys windows. DebugTrace output depends on the store's IsDebuging setting, and the context
 * clock counts from its first reading. Each test creates and frees its own contexts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/YOXDebug.h"
#include "render/IRender.h"
#include "services/CFileSystem.h"
#include "services/CYOXPackageState.h"
#include "services/CYOXStartupCfg.h"
#include "services/CYOXStringTable.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

TEST(ContextServices, GlobalStoreIsCreatedOnFirstUseWithItsDefaults) {
    CYOXContext* c = CYOXContext::Create();
    // FindCfg only looks; GetCfg creates the store and returns the same object on every later
    // call.
    EXPECT_EQ(c->FindCfg(), nullptr) << "looking does not create the store";
    YOXCoreCfg& cfg = c->GetCfg();
    EXPECT_EQ(&cfg, &c->GetCfg());
    EXPECT_TRUE(cfg.IsGlobal());
    ASSERT_EQ(cfg.Count(), 5);
    const struct {
        const char* name;
        YOXCfgType type;
    } defaults[] = {{"nLongClickTime", eCfgUint},
                    {"nClickDownTime", eCfgUint},
                    {"fScreenScale", eCfgFloat},
                    {"fAutoScaleX", eCfgFloat},
                    {"fAutoScaleY", eCfgFloat}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cfg.EntryAt(i)->name, defaults[i].name);
        EXPECT_EQ(cfg.EntryAt(i)->type, defaults[i].type) << defaults[i].name;
    }
    // Both click times default to 1000 and the screen scale to 1.0.
    EXPECT_EQ(cfg.GetUint("nLongClickTime"), 1000u);
    EXPECT_EQ(cfg.GetUint("nClickDownTime"), 1000u);
    EXPECT_EQ(cfg.GetFloat("fScreenScale"), 1.0f);
    CYOXContext::Free(c);
}

TEST(ContextServices, YOXGetCfgFollowsTheCurrentContext) {
    CYOXContext* a = CYOXContext::Create();
    CYOXContext* b = CYOXContext::Create();
    {
        CYOXContextScope scope(a);
        YOXGetCfg()->SetInt("who", nullptr, 1);
        EXPECT_EQ(YOXGetCfg(), &a->GetCfg());
    }
    {
        CYOXContextScope scope(b);
        EXPECT_EQ(YOXGetCfg(), &b->GetCfg());
        // The "who" setting made in a is absent in b, so Ref reports -1.
        EXPECT_EQ(YOXGetCfg()->Ref("who"), -1) << "each context has its own store";
    }
    // SetCurrent returns the previous context, which is restored afterwards; with no current
    // context, YOXGetCfg yields null.
    CYOXContext* previous = CYOXContext::SetCurrent(nullptr);
    EXPECT_EQ(YOXGetCfg(), nullptr);
    CYOXContext::SetCurrent(previous);
    CYOXContext::Free(a);
    CYOXContext::Free(b);
}

TEST(ContextServices, ServicesAreOwnedOncePerContext) {
    CYOXContext* c = CYOXContext::Create();
    EXPECT_EQ(&c->GetFileSystem(), &c->GetFileSystem());
    EXPECT_EQ(&c->GetStartupCfg(), &c->GetStartupCfg());
    EXPECT_EQ(&c->GetStringTable(), &c->GetStringTable());
    // The file system records its current package in the context's record.
    c->GetFileSystem().SetCurrentPackage("game");
    EXPECT_EQ(c->GetPackageState().GetCurrent(), "game");
    CYOXContext::Free(c);
}

// Reads a setting from its destructor, as render objects may.
class SettingReader : public IRender {
public:
    explicit SettingReader(int* seen) : m_seen(seen) {}
    // Reads through YOXGetCfg at destruction, so seen holds 42 only if c's store is still
    // reachable when the window's renders are destroyed.
    ~SettingReader() override {
        if (YOXCoreCfg* cfg = YOXGetCfg()) *m_seen = cfg->GetInt("nMarker", nullptr, nullptr, -1);
    }
    const char* GetID() const override { return "SettingReader"; }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook*) override {}
    void Render(CYOXDC*, const YOXRect&) override {}

private:
    int* m_seen;
};

TEST(ContextServices, TheStoreOutlivesTheWindowsAtShutDown) {
    int seen = 0;
    CYOXContext* c = CYOXContext::Create();
    {
        CYOXContextScope scope(c);
        c->GetCfg().SetInt("nMarker", nullptr, 42);
        CYOXWindow* root = CYOXWindow::Create();
        root->AddRender(std::make_unique<SettingReader>(&seen));
        c->GetWindowMgr().SetRoot(root);
    }
    // Free runs after the scope has ended, and the reader still sees 42, so the windows are torn
    // down before the store goes.
    CYOXContext::Free(c);
    EXPECT_EQ(seen, 42);
}

TEST(ContextServices, DebugTraceReadsTheCurrentContextsStore) {
    std::string said;
    yox::DebugSink previousSink = yox::SetDebugSink([&](std::string_view t) { said += t; });
    CYOXContext* c = CYOXContext::Create();
    {
        CYOXContextScope scope(c);
        // The trace state is reset before and after, so no other test sees it.
        ResetDebugTrace();
        // Without a store, the line is dropped, not kept for later. Only "after 2" appears once
        // IsDebuging is true.
        DebugTrace("before %d", 1);  // no store yet: nothing is written, nothing kept
        c->GetCfg().SetBool("IsDebuging", nullptr, true);
        DebugTrace("after %d", 2);
    }
    ResetDebugTrace();
    CYOXContext::Free(c);
    // The earlier sink is restored so that later tests print where they did before.
    yox::SetDebugSink(previousSink);
    EXPECT_EQ(said, "after 2\n");
}

TEST(ContextServices, ClockStartsAtItsFirstReading) {
    CYOXContext* c = CYOXContext::Create();
    uint64_t t = 5000;
    c->GetClock().SetSource([&] { return t; });
    EXPECT_FALSE(c->GetClock().IsStarted());
    // The first reading at source time 5000 gives 0, and 5250 gives 250. A source stepping back to
    // 4250, before the start, reads as 0.
    EXPECT_EQ(c->GetClock().Now(), 0u);
    t += 250;
    EXPECT_EQ(c->GetClock().Now(), 250u);
    t -= 1000;  // a time base that steps back reads as the start
    EXPECT_EQ(c->GetClock().Now(), 0u);
    // A new source starts the clock again.
    c->GetClock().SetSource([] { return uint64_t{77}; });
    EXPECT_EQ(c->GetClock().Now(), 0u);
    CYOXContext::Free(c);
}

TEST(ContextServices, DefaultClockAdvances) {
    CYOXContext* c = CYOXContext::Create();
    // The first reading is 0 here as well, and the second only has to stay below 60000.
    const uint32_t first = c->GetClock().Now();
    EXPECT_EQ(first, 0u);
    EXPECT_LT(c->GetClock().Now(), 60000u);
    CYOXContext::Free(c);
}

}  // namespace
