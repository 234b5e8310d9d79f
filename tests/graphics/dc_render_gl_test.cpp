// Frames drawn headless by the OpenGL context (EGL, framebuffer object), checked pixel by
// pixel, and compared with the software context drawing the same scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>

#include "common/CYOXContext.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXOpenGLESTexture.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXHeadlessGL.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"

namespace {

// The surface is 64 x 48. kGrey is what pixels untouched by a test read back as.
constexpr int kW = 64, kH = 48;
constexpr YOXColor kRed = YOXMakeColor(255, 0, 0);
constexpr YOXColor kGreen = YOXMakeColor(0, 255, 0);
constexpr YOXColor kBlue = YOXMakeColor(0, 0, 255);
constexpr YOXColor kWhite = YOXMakeColor(255, 255, 255);
constexpr YOXColor kGrey = YOXMakeColor(192, 192, 192, 255);

class GLRenderTest : public ::testing::Test {
protected:
    // The config is set before Init, and Init returns 1 on success. A scene is open before each
    // test body starts, so tests draw directly and call Finish to read the frame.
    void SetUp() override {
        m_dc.SetCfg(&m_cfg);
        ASSERT_EQ(m_dc.Init(kW, kH, nullptr), 1);
        ASSERT_NE(m_dc.GetOwnContext(), nullptr);
        m_dc.BeginScene();
    }
    // Ends the frame and reads it back.
    void Finish() {
        m_dc.EndScene();
        m_pixels = m_dc.GetOwnContext()->ReadPixels();
    }
    // m_pixels is row-major with width kW, so (x, y) is at y*kW + x.
    YOXColor At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * kW + x]; }
    // Gives a text map of the area, with '#' where a pixel equals colour exactly. YOXRect is given
    // as {left, right, top, bottom}, with right and bottom excluded.
    std::string Picture(YOXColor colour, const YOXRect& area) const {
        std::string s;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                s += At(x, y) == colour ? '#' : '.';
            s += '\n';
        }
        return s;
    }

    YOXCoreCfg m_cfg;
    CYOXOpenGLESDC m_dc;
    std::vector<YOXColor> m_pixels;
};

// A 4 x 2 picture in row-major order: texel i sits at column i%4, row i/4.
const YOXColor kTexels[8] = {kRed,
                             kGreen,
                             kBlue,
                             kWhite,
                             YOXMakeColor(10, 10, 10),
                             YOXMakeColor(20, 20, 20),
                             YOXMakeColor(30, 30, 30),
                             YOXMakeColor(40, 40, 40, 255)};

TEST_F(GLRenderTest, TexelsLandAtExactPositions) {
    CYOXOpenGLESTexture tex(kTexels, 4, 2, 4);
    // A 3 x 3 picture allocated 4 x 4: coordinates use the allocated size.
    const YOXColor odd[9] = {kRed, kGreen, kBlue, kBlue, kRed, kGreen, kGreen, kBlue, kRed};
    CYOXOpenGLESTexture tex3(odd, 3, 3, 3);
    // The source and target are the same size, so texel i must land at (5+i%4, 3+i/4). The grey
    // neighbours show that nothing spills past the target.
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, {5, 9, 3, 5}, kYOXWhite);
    m_dc.DrawImage(&tex3, {0, 3, 0, 3}, {20, 23, 20, 23}, kYOXWhite);
    // Source {1, 3, 1, 2} is row 1, columns 1 and 2, which are texels 5 and 6: (20,20,20) and
    // (30,30,30).
    m_dc.DrawImage(&tex, {1, 3, 1, 2}, {30, 32, 30, 31}, kYOXWhite);
    Finish();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(At(5 + i % 4, 3 + i / 4), kTexels[i]) << i;
    EXPECT_EQ(At(4, 3), kGrey);
    EXPECT_EQ(At(9, 3), kGrey);
    EXPECT_EQ(At(5, 5), kGrey);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(At(20 + i % 3, 20 + i / 3), odd[i]) << i;
    EXPECT_EQ(At(23, 20), kGrey);
    EXPECT_EQ(At(30, 30), YOXMakeColor(20, 20, 20));
    EXPECT_EQ(At(31, 30), YOXMakeColor(30, 30, 30));
}

TEST_F(GLRenderTest, TintModulatesTheTexture) {
    CYOXOpenGLESTexture tex(kTexels, 4, 2, 4);
    // The tint multiplies each channel. Red texel times (255,128,0) stays (255,0,0), green gives
    // (0,128,0), and white gives the tint itself.
    m_dc.DrawImage(&tex, {0, 4, 0, 1}, {0, 4, 0, 1}, YOXMakeColor(255, 128, 0, 255));
    // The pushed colour multiplies with the draw's white tint, so the white texel at column 3
    // comes out as the pushed (128,255,255). PopColor(nullptr) removes it without reading it.
    m_dc.PushColor(YOXMakeColor(128, 255, 255, 255));
    m_dc.DrawImage(&tex, {3, 4, 0, 1}, {10, 11, 0, 1}, kYOXWhite);
    m_dc.PopColor(nullptr);
    Finish();
    EXPECT_EQ(At(0, 0), YOXMakeColor(255, 0, 0));
    EXPECT_EQ(At(1, 0), YOXMakeColor(0, 128, 0));
    EXPECT_EQ(At(3, 0), YOXMakeColor(255, 128, 0));
    EXPECT_EQ(At(10, 0), YOXMakeColor(128, 255, 255));
}

TEST_F(GLRenderTest, ClippingKeepsTheLastRowAndColumn) {
    m_dc.FillRect({0, kW, 0, kH}, kBlue);
    // The clip {2, 6, 3, 7} admits columns 2 to 5 and rows 3 to 6, which the picture below shows
    // in red; everything else keeps the first blue fill.
    m_dc.PushClipRect({2, 6, 3, 7}, false);
    m_dc.FillRect({0, kW, 0, kH}, kRed);
    m_dc.PopClipRect();
    Finish();
    EXPECT_EQ(At(kW - 1, kH - 1), kBlue);
    EXPECT_EQ(At(0, 0), kBlue);
    EXPECT_EQ(Picture(kRed, {0, 8, 1, 9}),
              "........\n"
              "........\n"
              "..####..\n"
              "..####..\n"
              "..####..\n"
              "..####..\n"
              "........\n"
              "........\n");
}

TEST_F(GLRenderTest, ImagesClipWithTheirSource) {
    CYOXOpenGLESTexture tex(kTexels, 4, 2, 4);
    // The clip starts at column 6 and holds only row 0. The pixel for texel 0 at x 5 is cut away,
    // x 6 shows texel 1 (green), x 8 shows texel 3 (white), and row 1 stays grey.
    m_dc.PushClipRect({6, kW, 0, 1}, false);
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, {5, 9, 0, 2}, kYOXWhite);
    Finish();
    EXPECT_EQ(At(5, 0), kGrey);
    EXPECT_EQ(At(6, 0), kGreen);
    EXPECT_EQ(At(8, 0), kWhite);
    EXPECT_EQ(At(6, 1), kGrey);
}

// OpenGL's blend factors for each mode, computed here for one source over one
// destination colour (both opaque unless said).
TEST_F(GLRenderTest, BlendModesUseTheirFactors) {
    const YOXColor dst = YOXMakeColor(100, 150, 200, 255);
    const YOXColor src = YOXMakeColor(200, 100, 50, 128);
    // f reads byte ch of the packed colour, counted from the low end, as 0..1. Channel 3 serves as
    // alpha here.
    auto f = [](YOXColor c, int ch) { return ((c >> (8 * ch)) & 0xFF) / 255.0; };
    struct Case {
        int mode;
        // result channel from source s, source alpha a, destination d
        double (*fn)(double s, double a, double d);
    };
    const Case cases[] = {
        {BM_REPLACE, [](double s, double, double) { return s; }},
        {BM_BLEND, [](double s, double a, double d) { return s * a + d * (1 - a); }},
        {BM_RGB_ONLY, [](double s, double, double d) { return s * s + d * d; }},
        {BM_AND, [](double s, double, double d) { return s + d; }},
        {BM_XOR, [](double s, double, double) { return s * s; }},
        {BM_XOR_DEST, [](double, double, double d) { return d * d; }},
        {BM_ADDITIVE, [](double s, double a, double d) { return s * a + d; }},
    };
    // Each mode gets its own one-pixel column. The destination is laid down with BM_REPLACE first,
    // then the source is drawn with the mode.
    int column = 0;
    for (const Case& c : cases) {
        m_dc.SetBlendMode(BM_REPLACE);
        m_dc.FillRect({column, column + 1, 0, 1}, dst);
        m_dc.SetBlendMode(c.mode);
        m_dc.FillRect({column, column + 1, 0, 1}, src);
        ++column;
    }
    Finish();
    for (int i = 0; i < column; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            // The formula is clamped at 1 before scaling to 255, with a tolerance of 1. For
            // BM_BLEND with a = 128/255, a channel holding 200 in src and 100 in dst gives
            // 200*0.502 + 100*0.498, about 150.
            const double expect =
                std::min(1.0, cases[i].fn(f(src, ch), f(src, 3), f(dst, ch))) * 255;
            EXPECT_NEAR(int((At(i, 0) >> (8 * ch)) & 0xFF), expect, 1.0)
                << "mode " << cases[i].mode << " channel " << ch;
        }
    }
}

TEST_F(GLRenderTest, LinesRectanglesAndPixels) {
    // DrawHLine covers x 1 to 4 on row 1. DrawVLine covers rows 2 to 4 at x 0. DrawRect outlines
    // columns 8 to 11 and rows 0 to 2.
    m_dc.DrawHLine({1, 1}, 4, kRed);
    m_dc.DrawVLine({0, 2}, 3, kRed);
    m_dc.DrawRect({8, 12, 0, 3}, kRed);
    m_dc.SetPixel({15, 11}, kRed);
    m_dc.DrawHLine({20, 5}, -3, kRed);  // leftwards: 19, 18, 17... from 20 excluded end
    // Lines reaching far outside the surface are cut to it: the whole last row and the whole last
    // column come out red.
    m_dc.DrawHLine({-100, kH - 1}, 1000, kRed);
    m_dc.DrawVLine({kW - 1, -5}, 1000, kRed);
    Finish();
    EXPECT_EQ(Picture(kRed, {0, 16, 0, 12}),
              "........####....\n"
              ".####...#..#....\n"
              "#.......####....\n"
              "#...............\n"
              "#...............\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n"
              "...............#\n");
    // The negative-length line ends up covering x 18, 19 and 20 on row 5.
    EXPECT_EQ(Picture(kRed, {16, 22, 5, 6}), "..###.\n");
    EXPECT_EQ(At(0, kH - 1), kRed);
    EXPECT_EQ(At(kW - 1, kH - 1), kRed);
    EXPECT_EQ(At(kW - 1, 0), kRed);
}

TEST_F(GLRenderTest, AutoScaleOffsetsMoveTheDrawingByExactlyThemselves) {
    // The editor's views draw the design at their offsets; the pointer is mapped back with
    // the same offsets, so a window's border pixels stay visible and under the pointer.
    struct Case {
        int offsetX, offsetY;
    };
    bool first = true;
    // The first case draws in the scene opened by SetUp; later cases open a new one. The offsets
    // are read from m_cfg for each scene.
    for (const Case c : {Case{0, 0}, Case{5, 3}, Case{-2, 7}}) {
        SCOPED_TRACE(::testing::Message() << c.offsetX << ", " << c.offsetY);
        m_cfg.SetBool("IsAutoScale", nullptr, true);
        m_cfg.SetInt("nAutoOffsetX", nullptr, c.offsetX);
        m_cfg.SetInt("nAutoOffsetY", nullptr, c.offsetY);
        if (!first) m_dc.BeginScene();
        first = false;
        m_dc.FillRect({0, 4, 0, 4}, kBlue);
        m_dc.DrawRect({10, 20, 10, 20}, kRed);
        Finish();
        const int x = c.offsetX, y = c.offsetY;
        for (int i = 0; i < 16; ++i) {
            const int px = x + i % 4, py = y + i / 4;
            // A negative offset moves part of the square off the surface, so only pixels on it are
            // checked.
            if (px >= 0 && py >= 0) {
                EXPECT_EQ(At(px, py), kBlue) << px << ", " << py;
            }
        }
        // The pixels just left of, above and right of the square stay grey, which shows the
        // drawing moves by exactly the offset and by no extra pixel.
        if (x - 1 >= 0) {
            EXPECT_EQ(At(x - 1, y + 1), kGrey);
        }
        if (y - 1 >= 0) {
            EXPECT_EQ(At(x + 1, y - 1), kGrey);
        }
        EXPECT_EQ(At(x + 4, y + 1), kGrey);
        // The outline {10, 20, 10, 20} lies on columns 10 and 19 and rows 10 and 19; columns and
        // rows at 9 stay grey.
        EXPECT_EQ(At(10 + x, 15 + y), kRed) << "left edge";
        EXPECT_EQ(At(15 + x, 10 + y), kRed) << "top edge";
        EXPECT_EQ(At(19 + x, 15 + y), kRed) << "right edge";
        EXPECT_EQ(At(15 + x, 19 + y), kRed) << "bottom edge";
        EXPECT_EQ(At(9 + x, 15 + y), kGrey);
        EXPECT_EQ(At(15 + x, 9 + y), kGrey);
    }
}

TEST_F(GLRenderTest, PixelsBetweenTexturedQuadsKeepTheQuadsWhole) {
    CYOXOpenGLESTexture tex(kTexels, 4, 2, 4);
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, {0, 4, 0, 2}, kYOXWhite);
    // A single pixel drawn between two textured draws must not disturb either quad, and must
    // colour only its own pixel.
    m_dc.SetPixel({10, 10}, kBlue);
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, {20, 24, 0, 2}, kYOXWhite);
    Finish();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(At(i % 4, i / 4), kTexels[i]);
        EXPECT_EQ(At(20 + i % 4, i / 4), kTexels[i]);
    }
    EXPECT_EQ(At(10, 10), kBlue);
    EXPECT_EQ(At(11, 10), kGrey);
}

TEST_F(GLRenderTest, RotatedImageTurnsTheWholeQuad) {
    // Left half red, right half blue (wide halves: linear filtering blends only near edges).
    std::vector<YOXColor> px(16);
    // An 8 x 2 texture: columns 0 to 3 are red and 4 to 7 blue.
    for (int i = 0; i < 16; ++i)
        px[i] = i % 8 < 4 ? kRed : kBlue;
    CYOXOpenGLESTexture tex(px.data(), 8, 2, 8);
    // A quarter turn about the target's centre (24, 21) makes the 8 x 2 quad 2 wide and 8 high:
    // columns 23 and 24, rows 17 to 24.
    m_dc.DrawImageRotated(&tex, {0, 8, 0, 2}, {20, 28, 20, 22}, kYOXWhite,
                          std::numbers::pi_v<float> / 2);
    m_dc.PushClipRect({40, 64, 0, 21}, false);  // cuts the second one through the middle
    m_dc.DrawImageRotated(&tex, {0, 8, 0, 2}, {40, 48, 20, 22}, kYOXWhite,
                          std::numbers::pi_v<float> / 2);
    m_dc.PopClipRect();
    Finish();
    // A quarter turn counter-clockwise: 2 wide, 8 high, the red (left) half below.
    EXPECT_EQ(Picture(kBlue, {22, 26, 16, 26}),
              "....\n.##.\n.##.\n.##.\n.##.\n....\n....\n....\n....\n....\n");
    EXPECT_EQ(Picture(kRed, {22, 26, 16, 26}),
              "....\n....\n....\n....\n....\n.##.\n.##.\n.##.\n.##.\n....\n");
    // Clipped: the upper (blue) half only, the quad still turned as a whole.
    EXPECT_EQ(Picture(kBlue, {42, 46, 16, 26}),
              "....\n.##.\n.##.\n.##.\n.##.\n....\n....\n....\n....\n....\n");
    // Below the clip's bottom edge at 21, the second quad leaves only grey.
    EXPECT_EQ(Picture(kGrey, {42, 46, 21, 26}), "####\n####\n####\n####\n####\n");
}

TEST_F(GLRenderTest, DepthNeverHidesGeometry) {
    // Several depths share a column: 0.5, 200 and ±30000 all map to column 0, and -1 and 1 to
    // column 1. The check only sees that every column it uses ends up red.
    for (float depth : {-30000.0f, -1.0f, 0.5f, 1.0f, 200.0f, 30000.0f}) {
        m_dc.SetDepth(depth);
        m_dc.FillRect({int(std::abs(depth)) % 40, int(std::abs(depth)) % 40 + 1, 0, 1}, kRed);
    }
    Finish();
    for (float depth : {-30000.0f, -1.0f, 0.5f, 1.0f, 200.0f, 30000.0f})
        EXPECT_EQ(At(int(std::abs(depth)) % 40, 0), kRed) << depth;
}

TEST_F(GLRenderTest, RecordsReplayTheSamePixels) {
    CYOXOpenGLESTexture tex(kTexels, 4, 2, 4);
    const YOXRecordHandle h = m_dc.CreateRecord();
    m_dc.BeginRecord(h);
    // 400 quads are 2400 vertices, more than one batch holds, so the batch executes while the
    // record is open.
    for (int i = 0; i < 400; ++i)  // more than a batch holds
        m_dc.DrawImage(&tex, {0, 4, 0, 2},
                       {(i * 4) % kW, (i * 4) % kW + 4, (i / 16) % kH, (i / 16) % kH + 2},
                       kYOXWhite);
    m_dc.FillRect({60, 64, 40, 48}, kBlue);
    m_dc.EndRecord(h);
    Finish();
    // A copy of the first frame, compared with the replayed one.
    const auto first = m_pixels;
    m_dc.BeginScene();
    m_dc.DrawRecord(h);
    Finish();
    EXPECT_EQ(m_pixels, first);
    EXPECT_EQ(At(63, 47), kBlue);
    // batch_count after the replayed frame equals its vertex count: 400 quads x 6, plus 6 for the
    // fill, is 2406.
    EXPECT_EQ(m_cfg.GetInt("batch_count"), 2406);
}

TEST_F(GLRenderTest, TextureFollowsBlitPixels) {
    CYOXOpenGLESTexture tex(kTexels, 4, 2, 4);
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, {0, 4, 0, 2}, kYOXWhite);
    m_dc.Flush();  // the texture exists on the GPU now
    const YOXColor patch = YOXMakeColor(7, 77, 177);
    // The patch replaces texel (2, 1), (30,30,30), after the texture is already on the GPU, and
    // BlitPixels returns 1. The redraw at x 10 must show the patch at (12, 1) and the unchanged
    // texel 5 at (11, 1).
    ASSERT_EQ(tex.BlitPixels(2, 1, &patch, 1, 1, 1, BM_REPLACE, 0), 1);
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, {10, 14, 0, 2}, kYOXWhite);
    Finish();
    EXPECT_EQ(At(12, 1), patch);
    EXPECT_EQ(At(11, 1), YOXMakeColor(20, 20, 20));
}

TEST_F(GLRenderTest, ResizeDrawsTheWholeNewSurface) {
    // The scene opened by SetUp is ended before Resize, and a new one is begun on the 32 x 16
    // surface.
    m_dc.EndScene();
    m_dc.Resize(32, 16);
    m_dc.BeginScene();
    m_dc.FillRect({0, 32, 0, 16}, kRed);
    m_dc.EndScene();
    const auto px = m_dc.GetOwnContext()->ReadPixels();
    ASSERT_EQ(px.size(), 32u * 16);
    // The far corner (31, 15) and the first pixel are both red, so the whole new surface is drawn.
    EXPECT_EQ(px[15 * 32 + 31], kRed);
    EXPECT_EQ(px[0], kRed);
}

// One frame of a context for a host with y upwards ("IsCocos2D"): its pixels.
std::vector<YOXColor> DrawFlipped(YOXCoreCfg& cfg, const std::function<void(CYOXDC&)>& draw) {
    // The flag is set in the caller's config before Init, so the new context is built with it, and
    // it stays set in that config afterwards. An Init failure returns an empty vector, which the
    // callers' size checks catch.
    cfg.SetBool("IsCocos2D", nullptr, true);
    CYOXOpenGLESDC dc;
    dc.SetCfg(&cfg);
    if (dc.Init(kW, kH, nullptr) != 1) return {};
    dc.BeginScene();
    draw(dc);
    dc.EndScene();
    return dc.GetOwnContext()->ReadPixels();
}

TEST_F(GLRenderTest, FlippedHostsUseClientArrays) {
    const auto px = DrawFlipped(m_cfg, [](CYOXDC& dc) {
        dc.FillRect({0, 4, 0, 2}, kRed);  // y = 0 is stored at the bottom edge
    });
    ASSERT_EQ(px.size(), size_t(kW * kH));
    // Engine row 0 is the last stored row and row 1 the one above it. Engine row 2 was not filled,
    // so the third row from the bottom stays grey.
    EXPECT_EQ(px[(kH - 1) * kW], kRed);
    EXPECT_EQ(px[(kH - 2) * kW + 3], kRed);
    EXPECT_EQ(px[(kH - 3) * kW], kGrey);
    EXPECT_EQ(px[0], kGrey);
}

// The scissor that keeps wide lines in their clip follows the flipped y of such hosts.
TEST_F(GLRenderTest, FlippedHostsClipWideLines) {
    const auto px = DrawFlipped(m_cfg, [](CYOXDC& dc) {
        // A 5-pixel line at y 3 would spread past the clip's rows 0 to 2. The scissor, using the
        // flipped y, must keep every red pixel in the bottom three stored rows.
        dc.PushClipRect({0, kW, 0, 3}, false);
        dc.SetLineWidth(5);
        dc.DrawLine({0, 3}, {10, 3}, kRed);
        dc.PopClipRect();
    });
    ASSERT_EQ(px.size(), size_t(kW * kH));
    // Engine rows 0..2 are the bottom three rows of the picture.
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (px[size_t(y) * kW + x] == kRed) ++(y >= kH - 3 ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// Each OpenGL context headless has its own EGL context: freeing one while another is in
// the middle of a frame leaves the other one current and drawing.
TEST(GLContexts, FreeingOneContextLeavesAnotherDrawing) {
    YOXCoreCfg cfg;
    auto first = std::make_unique<CYOXOpenGLESDC>();
    first->SetCfg(&cfg);
    ASSERT_EQ(first->Init(kW, kH, nullptr), 1);
    CYOXOpenGLESDC second;
    second.SetCfg(&cfg);
    ASSERT_EQ(second.Init(kW, kH, nullptr), 1);
    second.BeginScene();
    second.FillRect({0, 4, 0, 4}, kRed);
    // The first context is freed while the second is in the middle of a frame.
    first.reset();
    second.FillRect({4, 8, 0, 4}, kRed);
    second.EndScene();
    const auto px = second.GetOwnContext()->ReadPixels();
    ASSERT_EQ(px.size(), size_t(kW * kH));
    EXPECT_EQ(px[0], kRed);
    EXPECT_EQ(px[3 * kW + 7], kRed);
    // Column 8 of row 3 is right of both fills, so it stays grey.
    EXPECT_EQ(px[3 * kW + 8], kGrey);
}

TEST(GLRenderHook, BatchRenderCallComesFromTheSystemApiTable) {
    CYOXContext* context = CYOXContext::Create();
    std::vector<std::string> seen;
    {
        CYOXContextScope scope(context);
        // The hook is registered inside the context scope before the OpenGL context is created.
        // Each executed batch reports its kind, in draw order.
        context->GetSystemBridge().RegisterSystemAPI(
            "batch_render_call",
            [&](std::string_view kind, std::string&) { seen.emplace_back(kind); });
        YOXCoreCfg cfg;
        CYOXOpenGLESDC dc;
        dc.SetCfg(&cfg);
        ASSERT_EQ(dc.Init(16, 16, nullptr), 1);
        CYOXOpenGLESTexture tex(kTexels, 4, 2, 4);
        dc.BeginScene();
        dc.DrawImage(&tex, {0, 4, 0, 2}, {0, 4, 0, 2}, kYOXWhite);
        dc.FillRect({0, 2, 4, 6}, kRed);
        dc.DrawLine({0, 8}, {5, 8}, kRed);
        dc.EndScene();
    }
    // The scope has already closed when the context is freed.
    CYOXContext::Free(context);
    EXPECT_EQ(seen, (std::vector<std::string>{"texture", "rect", "line"}));
}

// ---- Both contexts draw the same scene (unscaled images: OpenGL filters scaled ones
// linearly, the software context samples the nearest texel).

void DrawScene(CYOXDC& dc, ITextureObject& tex) {
    // Sets BM_REPLACE explicitly so both contexts start the scene in the same mode.
    dc.SetBlendMode(BM_REPLACE);
    dc.FillRect({2, 30, 2, 20}, YOXMakeColor(30, 60, 90));
    dc.DrawImage(&tex, {0, 4, 0, 2}, {4, 8, 4, 6}, kYOXWhite);
    dc.DrawImage(&tex, {0, 4, 0, 2}, {10, 14, 4, 6}, YOXMakeColor(128, 255, 64, 255));
    dc.PushClipRect({20, 40, 0, 26}, false);
    dc.FillRect({15, 50, 22, 30}, kGreen);
    dc.DrawLine({18, 24}, {45, 24}, kRed);
    dc.PopClipRect();
    dc.DrawRect({34, 44, 2, 9}, kBlue);
    dc.DrawHLine({34, 12}, 9, kWhite);
    dc.DrawVLine({46, 2}, 10, kWhite);
    dc.SetPixel({50, 3}, kRed);
    dc.SetPixel({63, 47}, kRed);
    dc.FillEllipse({48, 58, 20, 28}, kBlue);
    dc.DrawEllipse({48, 60, 30, 41}, kRed);
    dc.SetBlendMode(BM_BLEND);
    dc.FillRect({2, 12, 30, 40}, YOXMakeColor(255, 255, 255, 128));
    dc.DrawImage(&tex, {0, 4, 0, 2}, {14, 18, 30, 32}, YOXMakeColor(255, 255, 255, 200));
    dc.SetBlendMode(BM_ADDITIVE);
    dc.FillRect({20, 30, 30, 40}, YOXMakeColor(100, 100, 100, 255));
}

// A turned image of a few pixels (a small particle) covers the same pixels in both
// contexts: whole-pixel corners must not cut it down to a sliver.
TEST_F(GLRenderTest, SmallTurnedImagesCoverTheSamePixelsInBothContexts) {
    const std::vector<YOXColor> white(16, kWhite);
    CYOXOpenGLESTexture glTex(white.data(), 4, 4, 4), softTex(white.data(), 4, 4, 4);
    CYOXWin32DC soft;
    ASSERT_EQ(soft.Init(kW, kH, nullptr), 1);
    soft.Clear();
    // 2 x 2: the size of the smallest particles (an emitter draws even sizes from 2 up).
    const float angles[] = {0.1f, 0.3f, 0.6f, 0.7854f, 1.1f, 1.5708f, 2.0f, -0.5f, 3.0f, 4.4f};
    int n = 0;
    for (float angle : angles) {
        const YOXRect target{4 + 6 * n, 6 + 6 * n, 10, 12};
        m_dc.DrawImageRotated(&glTex, {0, 4, 0, 4}, target, kYOXWhite, angle);
        soft.DrawImageRotated(&softTex, {0, 4, 0, 4}, target, kYOXWhite, angle);
        ++n;
    }
    Finish();
    std::string gl, sw;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            gl += At(x, y) == kWhite ? '#' : '.';
            // The software buffer is row-major with width kW, like m_pixels.
            sw += soft.GetPixelBuffer()[y * kW + x] == kWhite ? '#' : '.';
        }
        gl += '\n';
        sw += '\n';
    }
    EXPECT_EQ(gl, sw);
    EXPECT_EQ(std::count(sw.begin(), sw.end(), '#'), 4 * n) << "each covers its 2 x 2 pixels";
}

TEST_F(GLRenderTest, BothContextsDrawTheSamePixels) {
    CYOXOpenGLESTexture glTex(kTexels, 4, 2, 4);
    DrawScene(m_dc, glTex);
    Finish();
    CYOXWin32DC soft;
    ASSERT_EQ(soft.Init(kW, kH, nullptr), 1);
    soft.Clear();
    CYOXOpenGLESTexture softTex(kTexels, 4, 2, 4);  // the software context reads its pixels
    DrawScene(soft, softTex);
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const YOXColor a = At(x, y), b = soft.GetPixelBuffer()[y * kW + x];
            bool same = true;
            for (int ch = 0; ch < 3; ++ch)
                same &= std::abs(int((a >> (8 * ch)) & 0xFF) - int((b >> (8 * ch)) & 0xFF)) <= 1;
            // Only the first ten differing pixels are reported, but differ counts them all.
            if (!same && differ++ < 10)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " gl " << a << " soft "
                              << b;
        }
    EXPECT_EQ(differ, 0);
}

}  // namespace
