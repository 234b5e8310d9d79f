// Containers: "Window" draws another window in its place (and never itself or an
// ancestor, nor endlessly through another container), forwards its messages; "Context"
// without a source stays empty; "UserRender" asks the window to draw. Both drawing
// contexts; stored forms byte by byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "render/CRenderObject_Container.h"
#include "render/CRenderObject_Rectangle.h"
#include "render/CYOXRenderRegistry.h"
#include "render/window_draw_fixture.h"
#include "window/CYOXWindowMgr.h"

namespace {

using yoxtest::kBlue;
using yoxtest::kGrey;
using yoxtest::kRed;

class ContainerDrawTest : public yoxtest::WindowDrawTest {
protected:
    CRenderObject_Window* Show(CYOXWindow* w, const char* target) {
        auto c = std::make_unique<CRenderObject_Window>();
        c->WindowName = target;
        CRenderObject_Window* raw = c.get();
        w->AddRender(std::move(c));
        return raw;
    }
};

TEST_P(ContainerDrawTest, WindowShowsAnotherWindowInItsPlace) {
    CYOXWindow* stage = Window("stage", root, 10, 10, 30, 20);
    CYOXWindow* panel = Window("panel", root, 0, 0, 8, 8);
    Fill(panel, kRed);
    CYOXWindow* inner = Window("dot", panel, 2, 2, 4, 4);
    Fill(inner, kBlue);
    Show(stage, "panel");
    const int width = panel->GetWidth();
    // Only the stage is drawn; the panel appears in its place at its size.
    ctx->GetWindowMgr().RenderWindow(*stage, *m_dc, -1);
    Finish();
    EXPECT_TRUE(Filled({10, 40, 10, 12}, kRed));
    EXPECT_TRUE(Filled({12, 16, 12, 16}, kBlue));
    EXPECT_TRUE(Filled({16, 40, 16, 30}, kRed));
    EXPECT_TRUE(Filled({0, 10, 0, 64}, kGrey));
    EXPECT_TRUE(Filled({40, 128, 0, 64}, kGrey));
    EXPECT_EQ(panel->GetWidth(), width) << "the shown window gets its size back";
}

TEST_P(ContainerDrawTest, NoSelfAncestorOrEndlessShowing) {
    CYOXWindow* a = Window("a", root, 0, 0, 20, 20);
    CYOXWindow* b = Window("b", root, 30, 0, 20, 20);
    CYOXWindow* c = Window("c", a, 0, 0, 10, 10);
    EXPECT_EQ(Show(c, "a")->FindTarget(), nullptr) << "an ancestor";
    EXPECT_EQ(Show(c, "a:c")->FindTarget(), nullptr) << "its own window";
    EXPECT_EQ(Show(a, "b")->FindTarget(), b);
    Show(b, "a");  // a shows b, b shows a
    Fill(a, kRed);
    ctx->GetWindowMgr().RenderWindow(*a, *m_dc, -1);  // ends
    Finish();
    EXPECT_TRUE(Filled({0, 20, 0, 20}, kRed));
}

TEST_P(ContainerDrawTest, UserRenderAsksTheWindowOncePerDraw) {
    CYOXWindow* w = Window("w", root, 0, 0, 10, 10);
    Observe(w);
    w->AddRender(std::make_unique<CRenderObject_UserRender>());
    ctx->GetWindowMgr().RenderWindow(*w, *m_dc, -1);
    ctx->GetWindowMgr().RenderWindow(*w, *m_dc, -1);
    Finish();
    int n = 0;
    for (const SeenMessage& m : seen)
        if (m.name == "OnUserRender") {
            ++n;
            EXPECT_TRUE(m.bytes.empty());
            EXPECT_EQ(m.sender, w);
        }
    EXPECT_EQ(n, 2);
}

// "Context" runs a design of its own: a start-up file in its working folder names the main
// UI (the nested-shapes design of the player tests), which is loaded into an embedded
// engine context and drawn at the container's place.
TEST_P(ContainerDrawTest, ContextLoadsAndDrawsADesign) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("yox_context_" + std::to_string(::getpid()) + "_" +
                                       (GetParam() == yoxtest::Kind::OpenGL ? "gl" : "sw"));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(YOX_FIXTURE_DIR) + "/shapes/nested_shapes.ui",
                               dir / "nested_shapes.ui",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "game.cfg") << "[Game]\r\nPacket=game\r\nMainUI=nested_shapes.ui\r\n";

    CYOXWindow* stage = Window("stage", root, 0, 0, kW, kH);
    auto made = std::make_unique<CRenderObject_Context>();
    CRenderObject_Context* context = made.get();
    context->cfg = "game.cfg";
    context->workdir = dir.string().c_str();
    stage->AddRender(std::move(made));
    ctx->GetWindowMgr().RenderWindow(*stage, *m_dc, -1);
    Finish();
    EXPECT_EQ(context->IsLoaded, 1);
    ASSERT_NE(context->GetEmbedded(), nullptr);
    EXPECT_EQ(CYOXContext::GetCurrent(), ctx) << "the outer context is current again";
    std::filesystem::remove_all(dir);

    const YOXColor navy = YOXMakeColor(0, 0, 128), white = YOXMakeColor(255, 255, 255),
                   red = YOXMakeColor(200, 0, 0), yellow = YOXMakeColor(255, 255, 0),
                   green = YOXMakeColor(0, 160, 0), magenta = YOXMakeColor(255, 0, 255);
    struct Probe {
        int x, y;
        YOXColor colour;
    };
    for (const Probe& p :
         {Probe{0, 0, navy}, Probe{19, 40, navy}, Probe{20, 10, white}, Probe{25, 15, red},
          Probe{30, 20, yellow}, Probe{50, 35, yellow}, Probe{60, 25, green}, Probe{31, 45, green},
          Probe{70, 35, red}, Probe{100, 40, navy}, Probe{110, 60, magenta}})
        EXPECT_TRUE(Near(At(p.x, p.y), p.colour))
            << p.x << "," << p.y << std::hex << " got " << At(p.x, p.y);
}

INSTANTIATE_TEST_SUITE_P(Contexts, ContainerDrawTest,
                         ::testing::Values(yoxtest::Kind::OpenGL, yoxtest::Kind::Software),
                         [](const auto& info) {
                             return info.param == yoxtest::Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
