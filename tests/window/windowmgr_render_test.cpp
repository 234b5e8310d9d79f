// The render pass: windows in tree order, render objects in list order, layer passes,
// clipping, the text-cache hooks and the drawing-context state around each window.
#include "common/YOXDCRegistry.h"
#include "common/YOXDebug.h"
#include "input_test_helpers.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "support/recording_dc.h"
#include "window/CYOXWindowMgr.h"
#include "window/IYOXCharCache.h"

namespace {

// Logs "draw:<name>" into the drawing context's log when drawn.
class DrawProbe : public IRender {
public:
    explicit DrawProbe(std::string name) { SetName(name.c_str()); }
    const char* GetID() const override { return "DrawProbe"; }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook*) override {}
    // The drawing context is always cast to RecordingDC, so this probe must only be rendered
    // through one.
    void Render(CYOXDC* dc, const YOXRect& rect) override {
        auto* rec = static_cast<RecordingDC*>(dc);
        std::string line = "draw:" + GetName().str();
        if (logBlend) line += " blend " + std::to_string(rec->GetBlendMode());
        if (logRect) line += " " + RecordingDC::Rect(rect);
        rec->log.push_back(line);
        if (onDraw) onDraw();
    }
    // canDraw lets a test make the object refuse to draw while staying visible.
    int IsRender() override { return canDraw; }
    int canDraw = 1;
    bool logBlend = false;
    bool logRect = false;
    std::function<void()> onDraw;
};

class RenderTest : public InputTest {
protected:
    // Ownership of the probe moves to the window; the raw pointer stays usable for setting fields
    // while the window lives.
    DrawProbe* Probe(CYOXWindow* w, const std::string& name, int layer = 0) {
        auto p = std::make_unique<DrawProbe>(name);
        p->nLayer = layer;
        DrawProbe* raw = p.get();
        w->AddRender(std::move(p));
        return raw;
    }
    // Clears the log first, so each call returns only the lines of one full render pass.
    std::vector<std::string> Draw() {
        dc.log.clear();
        mgr().Render(dc);
        return dc.log;
    }
    RecordingDC dc;
};

TEST_F(RenderTest, TreeOrderThenTheCursorWindow) {
    dc.logState = false;
    CYOXWindow* a = Child(root, "a", {0, 100, 0, 100});
    CYOXWindow* b = Child(root, "b", {100, 200, 0, 100});
    CYOXWindow* a1 = Child(a, "a1", {0, 50, 0, 50});
    CYOXWindow* cursor = NewWindow("cursor");
    Probe(root, "root1");
    Probe(root, "root2");
    Probe(a, "a");
    Probe(a1, "a1");
    Probe(b, "b");
    Probe(cursor, "cursor");
    mgr().SetCursor(cursor);
    // Root's objects draw in list order, then the children depth first, and the cursor window last
    // although it is not in the tree.
    EXPECT_EQ(Draw(),
              (Log{"draw:root1", "draw:root2", "draw:a", "draw:a1", "draw:b", "draw:cursor"}));
    // Hidden windows are skipped with their subtree.
    a->DelBit(STATUS_IsVisible);
    EXPECT_EQ(Draw(), (Log{"draw:root1", "draw:root2", "draw:b", "draw:cursor"}));
}

TEST_F(RenderTest, ObjectFiltersAndBlendModes) {
    dc.logState = false;
    root->SetState(2, 0);
    root->SetSubState(1);
    struct Case {
        const char* name;
        // State and SubState of -1 match any window state; other values must equal the root's
        // state 2 or sub state 1.
        int visible, canDraw, state, subState, blend;
        bool drawn;
    } cases[] = {
        {"plain", 1, 1, -1, -1, 1, true},        {"invisible", 0, 1, -1, -1, 0, false},
        {"cannot draw", 1, 0, -1, -1, 0, false}, {"state 2", 1, 1, 2, -1, 9, true},
        {"state 3", 1, 1, 3, -1, 0, false},      {"sub state 1", 1, 1, -1, 1, 4, true},
        {"sub state 0", 1, 1, -1, 0, 0, false},
    };
    Log expected;
    for (const Case& c : cases) {
        DrawProbe* p = Probe(root, c.name);
        p->IsVisible = c.visible;
        p->canDraw = c.canDraw;
        p->State = c.state;
        p->SubState = c.subState;
        p->nBlendMode = c.blend;
        p->logBlend = true;
        if (c.drawn)
            expected.push_back(std::string("draw:") + c.name + " blend " + std::to_string(c.blend));
    }
    EXPECT_EQ(Draw(), expected);
}

TEST_F(RenderTest, LayerPasses) {
    dc.logState = false;
    CYOXWindow* a = Child(root, "a", {0, 100, 0, 100});
    CYOXWindow* b = Child(root, "b", {0, 100, 0, 100});
    CYOXWindow* c = Child(root, "c", {0, 100, 0, 100});
    CYOXWindow* d = Child(root, "d", {0, 100, 0, 100});
    a->SetLayer(0);
    b->SetLayer(1);
    c->SetLayer(5);
    c->SetBit(STATUS_IsParentRender);
    d->SetLayer(3);
    // Every window gets one probe on each layer 0, 1 and 2, named after the window and the layer.
    for (int layer = 0; layer <= 2; ++layer) {
        Probe(a, "a" + std::to_string(layer), layer);
        Probe(b, "b" + std::to_string(layer), layer);
        Probe(c, "c" + std::to_string(layer), layer);
        Probe(d, "d" + std::to_string(layer), layer);
    }
    // With several passes each pass draws the objects of its layer; a parent-render child
    // joins every pass and a child beyond the last pass is never drawn.
    root->SetMaxLayer(2);
    // Pass 0 draws a0 and c0, pass 1 draws b1 and c1, pass 2 only c2; d on layer 3 lies beyond the
    // last pass.
    EXPECT_EQ(Draw(), (Log{"draw:a0", "draw:c0", "draw:b1", "draw:c1", "draw:c2"}));
    // One pass: children of layer 0 and parent-render children, with all their objects.
    root->SetMaxLayer(0);
    EXPECT_EQ(Draw(), (Log{"draw:a0", "draw:a1", "draw:a2", "draw:c0", "draw:c1", "draw:c2"}));
    // Garbage layer counts fall back to one pass.
    for (int bad : {257, -3}) {
        root->SetMaxLayer(bad);
        EXPECT_EQ(Draw(), (Log{"draw:a0", "draw:a1", "draw:a2", "draw:c0", "draw:c1", "draw:c2"}))
            << bad;
    }
}

TEST_F(RenderTest, StateAroundEachWindow) {
    CYOXWindow* w = Child(root, "w", {100, 300, 100, 200});
    CYOXWindow* inside = Child(w, "inside", {120, 140, 120, 140});
    CYOXWindow* outside = Child(w, "outside", {400, 500, 400, 500});
    root->SetBit(STATUS_IsVisible);
    w->SetMask(10, 20, 30, 40);
    w->SetScale(2.0f, 0.5f);
    w->SetHotAlign(ALIGN_BOTTOMRIGHT);
    w->SetClipOffset(1, 2, 3, 4);
    w->SetBit(STATUS_IsClipSelf);
    w->SetBit(STATUS_IsClipChildren);
    Probe(w, "w")->logRect = true;
    Probe(inside, "inside");
    Probe(outside, "outside");
    dc.log.clear();
    mgr().RenderWindow(*w, dc, -1);
    const YOXRect r = w->GetRect();
    ASSERT_EQ(r, (YOXRect{100, 300, 100, 200}));
    // The colour packs the mask values one byte each, 40 high down to 10 low; the transform is at
    // the bottom-right hot point (300,200) with scales 2 and 0.5; the clip is 100+1, 300-3, 100+2,
    // 200-4.
    EXPECT_EQ(dc.log, (Log{
                          "colour(281e140a)",
                          "transform(300,200,2,0.5)",
                          "clip(101,297,102,196)",
                          "draw:w (100,300,100,200)",
                          "clip(101,297,102,196)",
                          "colour(ffffffff)",
                          "transform(130,130,1,1)",
                          "draw:inside",
                          "untransform",
                          "uncolour",
                          "unclip",
                          "unclip",
                          "untransform",
                          "uncolour",
                      }))
        << "the child outside the clipped area is not visited";
    // Every clip pushed during the window was popped again.
    EXPECT_TRUE(dc.clips.empty());
}

TEST_F(RenderTest, ObjectsOutsideTheClipAreSkippedButChildrenStillDraw) {
    dc.logState = false;
    CYOXWindow* far = Child(root, "far", {2000, 2100, 0, 100});
    CYOXWindow* child = Child(far, "child", {0, 50, 0, 50});
    Probe(far, "far");
    Probe(child, "child");
    // far lies outside the drawn area, so its own object is skipped, while its child at 0..50 is
    // still drawn.
    EXPECT_EQ(Draw(), (Log{"draw:child"}));
}

// An empty cache is enough: any cache set on the window means the build hook is not called again.
class Cache : public IYOXCharCache {};

TEST_F(RenderTest, TextCacheHooks) {
    dc.logState = false;
    CYOXWindow* w = Child(root, "w", {0, 100, 0, 100});
    CYOXWindow* c = Child(w, "c", {0, 50, 0, 50});
    Probe(w, "w");
    Probe(c, "c");
    int built = 0;
    mgr().SetCharCacheHooks(
        {[&](CYOXWindow& win, CYOXDC& d) {
             ++built;
             static_cast<RecordingDC&>(d).log.push_back("build:" + win.GetName().str());
             win.SetCharCache(std::make_unique<Cache>());
         },
         [](CYOXWindow& win, CYOXDC& d) {
             static_cast<RecordingDC&>(d).log.push_back("text:" + win.GetName().str());
         }});
    w->SetBit(STATUS_IsCharCache);
    // The build hook runs before the window's objects; the text hook runs after its whole subtree.
    EXPECT_EQ(Draw(), (Log{"build:w", "draw:w", "draw:c", "text:w"}));
    EXPECT_EQ(Draw(), (Log{"draw:w", "draw:c", "text:w"})) << "built once";
    EXPECT_EQ(built, 1);
    // Hidden children: only the text is drawn after the window's own objects.
    w->SetBit(STATUS_IsHideChildren);
    EXPECT_EQ(Draw(), (Log{"draw:w", "text:w"}));
    w->DelBit(STATUS_IsCharCache);
    EXPECT_EQ(Draw(), (Log{"draw:w"}));
    // Clearing the hooks keeps them from reaching later tests.
    mgr().SetCharCacheHooks({});
}

TEST_F(RenderTest, RenderUsesTheCurrentDrawingContextAndIsProfiled) {
    dc.logState = false;
    // Each draw advances the fake clock by 5 ms, which becomes the profiled time.
    Probe(root, "root")->onDraw = [this] { now += 5; };
    CYOXDC* previous = YOXSetCurrentDC(&dc);
    std::string said;
    yox::DebugSink sink = yox::SetDebugSink([&](std::string_view t) { said += t; });
    ResetDebugTrace();
    ctx->GetCfg().SetBool("IsDebuging", nullptr, true);
    ctx->GetCfg().SetBool("IsProfile", nullptr, true);
    // Render without a context draws into the current one set above.
    mgr().Render();
    ctx->GetCfg().SetBool("IsProfile", nullptr, false);
    mgr().Render();
    // The previous sink, trace state and drawing context are restored before the checks, so a
    // failure cannot leak them into other tests.
    yox::SetDebugSink(sink);
    ResetDebugTrace();
    YOXSetCurrentDC(previous);
    EXPECT_EQ(dc.log, (Log{"draw:root", "draw:root"}));
    // Only the render with IsProfile on prints a line; the second render prints nothing.
    EXPECT_EQ(said, "Profile [CYOXWindowMgr::Render][End]:5\n");
}

}  // namespace
