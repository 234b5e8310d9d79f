// Reference images of the widgets on both drawing contexts: scroll bars, progress bars,
// framed panels and a link; a "Window" container showing a panel; a seeded particle burst
// after a fixed number of frames. The images live in tests/fixtures/widgets/
// (YOX_UPDATE_FIXTURES=1 rewrites them); each context must match its own image exactly and
// stay close to the other context's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/YOXRandom.h"
#include "graphics/YOXImage.h"
#include "render/CRenderObject_Container.h"
#include "render/CRenderObject_Frame.h"
#include "render/CRenderObject_Particle.h"
#include "render/CRenderObject_Rectangle.h"
#include "render/CRenderObject_ScrollBar.h"
#include "render/CYOXRenderRegistry.h"
#include "render/picture_helpers.h"
#include "render/window_draw_fixture.h"
#include "window/CYOXWindowMgr.h"

namespace {

using yoxtest::kBlue;
using yoxtest::kGreen;
using yoxtest::kGrey;
using yoxtest::kRed;
using yoxtest::kWhite;
using yoxtest::kYellow;

// Reference images are read from, and written to, the widgets folder under YOX_FIXTURE_DIR.
const std::string kFixtures = std::string(YOX_FIXTURE_DIR) + "/widgets/";

class WidgetGoldenTest : public yoxtest::WindowDrawTest {
protected:
    // Returns an empty vector when the file is missing, is not a PNG or is not 128 x 64; Check
    // then fails on the size mismatch.
    static std::vector<YOXColor> Load(const std::string& name) {
        std::ifstream in(kFixtures + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        YOXImage image;
        if (!YOXDecodePNG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image) ||
            image.width != kW || image.height != kH)
            return {};
        return image.pixels;
    }
    // Compares the finished frame with the reference image of scene on this context.
    void Check(const std::string& scene) {
        const bool gl = GetParam() == yoxtest::Kind::OpenGL;
        const std::string mine = scene + (gl ? "_gl.png" : "_sw.png");
        const std::string other = scene + (gl ? "_sw.png" : "_gl.png");
        // With YOX_UPDATE_FIXTURES set, this context's frame is first written as its own
        // reference. The exact comparison then passes, and only the cross-context and
        // something-drawn checks still apply.
        if (std::getenv("YOX_UPDATE_FIXTURES")) {
            const auto png = YOXEncodePNG(m_pixels.data(), kW, kH, kW);
            std::ofstream(kFixtures + mine, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        }
        const std::vector<YOXColor> reference = Load(mine);
        ASSERT_EQ(reference.size(), m_pixels.size()) << mine << " is missing or damaged";
        int differ = 0;
        // An exact match is required, so a single changed pixel fails.
        for (size_t i = 0; i < m_pixels.size(); ++i)
            differ += m_pixels[i] != reference[i];
        EXPECT_EQ(differ, 0) << mine << ": pixels differ from the reference";
        // The other context's reference is optional. When it exists, fewer than kW * kH / 50 = 163
        // pixels may differ by more than 96 in any channel, so the two drawing paths must roughly
        // agree.
        const std::vector<YOXColor> second = Load(other);
        if (second.size() == m_pixels.size()) {
            int far = 0;
            for (size_t i = 0; i < m_pixels.size(); ++i)
                far += !Near(m_pixels[i], second[i], 96);
            EXPECT_LT(far, kW * kH / 50) << other << ": the contexts disagree";
        }
        // Keeps a blank frame from passing against a blank reference.
        EXPECT_GT(CountNot(kGrey), 100) << scene << ": something was drawn";
    }
};

// Every widget goes into one frame: scroll bars drawn with blending as in the draw test, then the
// progress bars, frames and link drawn with replace.
TEST_P(WidgetGoldenTest, ScrollBarsProgressFramesAndLink) {
    yoxtest::AddTexture("arrow.png", 10, 10, std::vector<YOXColor>(100, kBlue));
    yoxtest::AddTexture("thumb.png", 10, 10, std::vector<YOXColor>(100, kRed));
    yoxtest::AddTexture("step.png", 10, 6, std::vector<YOXColor>(60, kGreen));
    yoxtest::AddCellTexture("nine.png", 3, 3, 4, 4,
                            {kRed, kGreen, kBlue, kYellow, kWhite, kYellow, kBlue, kGreen, kRed});
    yoxtest::AddCellTexture("three.png", 3, 1, 5, 3, {kRed, kGreen, kBlue});

    m_dc->SetBlendMode(BM_BLEND);
    CRenderObject_HorzScrollBar horz;
    horz.First.SetFile("arrow.png");
    horz.Second.SetFile("arrow.png");
    horz.Thumb.SetFile("thumb.png");
    horz.Max = 90;
    horz.Pos = 30;
    horz.Render(m_dc.get(), {0, 80, 49, 64});
    CRenderObject_VertScrollBar vert;
    vert.First.SetFile("arrow.png");
    vert.Second.SetFile("arrow.png");
    vert.Thumb.SetFile("thumb.png");
    vert.Max = 10;
    vert.Pos = 7;
    vert.Render(m_dc.get(), {0, 128, 0, 64});  // the strip is the right 15 columns

    m_dc->SetBlendMode(BM_REPLACE);
    CRenderObject_ProgressControl progress;
    progress.sprite.SetFile("step.png");
    progress.nCurrentProgress = 40;
    progress.Render(m_dc.get(), {2, 62, 2, 8});
    CRenderObject_ProgressControl back;
    back.sprite.SetFile("step.png");
    back.IsRightToLeft = 1;
    back.nCurrentProgress = 75;
    back.Render(m_dc.get(), {2, 62, 10, 16});

    CRenderObject_Frame frame;
    frame.SetAttribute(frame.GetAttributeNameRef("Frame:file"), "nine.png");
    frame.Render(m_dc.get(), {66, 100, 2, 26});
    CRenderObject_FrameHorz bar;
    bar.file = "three.png";
    for (int i = 0; i < 3; ++i)
        bar.Piece(i).SetFile("three.png");
    bar.Render(m_dc.get(), {2, 50, 20, 23});

    // from owns the link, which points at the window named to and is drawn directly with from's
    // rectangle.
    CYOXWindow* from = Window("from", root, 4, 28, 10, 10);
    Window("to", root, 90, 34, 10, 10);
    auto made = std::make_unique<CRenderObject_Link>();
    CRenderObject_Link* link = made.get();
    link->YOXWindowName = "to";
    link->LineColor = {255, 255, 0, 255};
    from->AddRender(std::move(made));
    link->Render(m_dc.get(), from->GetRect());
    Finish();
    Check("widgets");
}

// Only stage goes to RenderWindow. The panel, a child of root, and its two filled children can
// reach the frame only through the render object that names the panel.
TEST_P(WidgetGoldenTest, WindowContainerShowsAPanel) {
    CYOXWindow* stage = Window("stage", root, 20, 8, 60, 40);
    CYOXWindow* panel = Window("panel", root, 0, 0, 24, 16);
    Fill(panel, kRed);
    Fill(Window("dot", panel, 4, 4, 8, 8), kBlue);
    Fill(Window("bar", panel, 14, 2, 6, 12), kYellow);
    auto show = std::make_unique<CRenderObject_Window>();
    show->WindowName = "panel";
    stage->AddRender(std::move(show));
    ctx->GetWindowMgr().RenderWindow(*stage, *m_dc, -1);
    Finish();
    Check("container");
}

// The seed, the fixed time step and the frame count make the burst the same on every run, so one
// reference image can hold it; a spread of 2π emits in all directions.
TEST_P(WidgetGoldenTest, SeededParticleBurstAfterEightFrames) {
    yoxtest::AddTexture("spark.png", 4, 4, std::vector<YOXColor>(16, kYOXWhite));
    CRenderObject_Particle p;
    p.sprite.SetFile("spark.png");
    // The system is pointed at the object's own sprite so that it draws with spark.png.
    p.system.sprite = &p.sprite;
    p.IsLoaded = 1;
    YOXParticleInfo& I = p.system.info;
    I.nEmission = 60;
    I.fLifetime = -1;
    I.fParticleLifeMin = I.fParticleLifeMax = 10;
    I.fSpread = 6.2831853f;
    I.fSpeedMin = 2, I.fSpeedMax = 5;
    I.fGravityMin = I.fGravityMax = 1;
    I.fSizeStart = 1, I.fSizeEnd = 0.5f;
    I.colColorStart = {1, 1, 0, 1};
    I.colColorEnd = {1, 0, 0, 1};
    p.system.fUpdSpeed = 0;
    // Seeding just before firing makes every particle's random values follow the same sequence.
    YOXRandomSeed(7);
    const YOXRect R{0, kW, 0, kH};
    p.system.FireAt(64, 24);
    for (int frame = 0; frame < 8; ++frame) {
        p.system.FixedUpdate(0.1f);
        p.Render(nullptr, R);  // keeps emitting, as a drawn emitter does
    }
    // More than 20 particles must be alive after 0.8 time units of updates, or the image would
    // test little.
    ASSERT_GT(p.system.nParticlesAlive, 20);
    m_dc->SetBlendMode(BM_REPLACE);
    // Only this render draws, because the eight before it passed no context.
    p.Render(m_dc.get(), R);
    Finish();
    Check("particles");
}

// As in the draw test, each scene runs on both contexts, and each context is compared against its
// own reference.
INSTANTIATE_TEST_SUITE_P(Contexts, WidgetGoldenTest,
                         ::testing::Values(yoxtest::Kind::OpenGL, yoxtest::Kind::Software),
                         [](const auto& info) {
                             return info.param == yoxtest::Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
