// "Line" and "Rectangle" drawn by both drawing contexts (OpenGL headless on EGL, and the
// software context), checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXHeadlessGL.h"
#include "render/CRenderObject_Line.h"
#include "render/CRenderObject_Rectangle.h"
#include "services/YOXCoreCfg.h"

namespace {

// Every context is this size; kW is also the row stride used by At and by EndFrame's copy of the
// software buffer.
constexpr int kW = 48, kH = 40;
// kGrey is the cleared background of both contexts, which Picture and DrawnOutside treat as
// unpainted.
constexpr YOXColor kGrey = YOXMakeColor(192, 192, 192);
constexpr YOXColor kRed = YOXMakeColor(255, 0, 0);
constexpr YOXColor kGreen = YOXMakeColor(0, 255, 0);
constexpr YOXColor kBlue = YOXMakeColor(0, 0, 255);
constexpr YOXColor kYellow = YOXMakeColor(255, 255, 0);
constexpr YOXColor kCyan = YOXMakeColor(0, 255, 255);

// Splits a packed colour into the channel struct that the shapes' colour fields take.
YOXRenderColor ColourOf(YOXColor c) {
    return {uint8_t(YOXColorR(c)), uint8_t(YOXColorG(c)), uint8_t(YOXColorB(c)),
            uint8_t(YOXColorA(c))};
}

enum class Kind { OpenGL, Software };

// A fresh context of the given kind with a grey frame begun; null when it cannot start.
std::unique_ptr<CYOXDC> BeginFrame(Kind kind, YOXCoreCfg& cfg) {
    // SetCfg comes before Init; callers keep cfg alive longer than the context, as DrawFrame
    // declares it before dc and ShapeDrawTest holds it as its member declared before m_dc.
    std::unique_ptr<CYOXDC> dc;
    if (kind == Kind::OpenGL) {
        auto gl = std::make_unique<CYOXOpenGLESDC>();
        gl->SetCfg(&cfg);
        dc = std::move(gl);
    } else {
        dc = std::make_unique<CYOXWin32DC>();
    }
    // Any Init result other than 1 is a failure: NewFrame then fails its assert and DrawFrame
    // returns an empty vector.
    if (dc->Init(kW, kH, nullptr) != 1) return nullptr;
    // BeginScene of the OpenGL context clears to opaque grey.
    dc->BeginScene();
    // Only the software context needs an explicit clear to reach the same grey start.
    if (kind == Kind::Software) dc->Clear();
    // Replace mode writes colours unblended, so pixels can be compared for exact equality.
    dc->SetBlendMode(BM_REPLACE);
    return dc;
}

// The pixels of the frame after EndScene, row by row.
std::vector<YOXColor> EndFrame(CYOXDC& dc) {
    dc.EndScene();
    // The OpenGL frame is read back through its own context; without one the empty result fails
    // the callers' size check.
    if (auto* gl = dynamic_cast<CYOXOpenGLESDC*>(&dc))
        return gl->GetOwnContext() ? gl->GetOwnContext()->ReadPixels() : std::vector<YOXColor>{};
    // The software buffer is read directly as kW * kH packed pixels.
    const uint32_t* p = dc.GetPixelBuffer();
    return std::vector<YOXColor>(p, p + kW * kH);
}

class ShapeDrawTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { NewFrame(); }
    // A fresh context with a cleared frame.
    void NewFrame() {
        m_dc = BeginFrame(GetParam(), m_cfg);
        ASSERT_NE(m_dc, nullptr);
    }
    void Finish() {
        m_pixels = EndFrame(*m_dc);
        ASSERT_EQ(m_pixels.size(), size_t(kW * kH));
    }
    // Pixels are stored row-major, one row of kW after another.
    YOXColor At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * kW + x]; }
    // The frame as text: '#' for colour, '.' for the background, '?' for anything else.
    std::string Picture(YOXColor colour, const YOXRect& area) const {
        std::string s;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                s += At(x, y) == colour ? '#' : At(x, y) == kGrey ? '.' : '?';
            s += '\n';
        }
        return s;
    }
    // Pixels that are neither background nor inside area.
    int DrawnOutside(const YOXRect& area) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!(x >= area.left && x < area.right && y >= area.top && y < area.bottom) &&
                    At(x, y) != kGrey)
                    ++n;
        return n;
    }

    YOXCoreCfg m_cfg;
    std::unique_ptr<CYOXDC> m_dc;
    std::vector<YOXColor> m_pixels;
};

// Rectangles are given as left, right, top, bottom: here 10 wide and 20 high, so the vertical line
// runs at x = 0 + 10 / 2 = 5 over all 20 rows.
TEST_P(ShapeDrawTest, VerticalLineOfATenByTwentyRectangle) {
    CRenderObject_Line line;
    line.nLineType = CRenderObject_Line::Vertical;
    line.LineColor = ColourOf(kRed);
    line.Render(m_dc.get(), {0, 10, 0, 20});
    Finish();
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(At(5, y), kRed) << y;
    EXPECT_EQ(DrawnOutside({5, 6, 0, 20}), 0);
}

TEST_P(ShapeDrawTest, LineTypes) {
    struct Case {
        int type;
        // Vertical runs at x = 3 + 6 / 2 = 6, the fourth column, and Horizon at y = 2 + 4 / 2 = 4,
        // the third row; the diagonals join opposite corners.
        const char* picture;  // the 6 x 4 rectangle at (3, 2)
    };
    const Case cases[] = {
        {CRenderObject_Line::Descend,
         "#.....\n"
         ".##...\n"
         "...#..\n"
         "....##\n"},
        {CRenderObject_Line::Ascend,
         "....##\n"
         "...#..\n"
         ".##...\n"
         "#.....\n"},
        {CRenderObject_Line::Vertical,
         "...#..\n"
         "...#..\n"
         "...#..\n"
         "...#..\n"},
        {CRenderObject_Line::Horizon,
         "......\n"
         "......\n"
         "######\n"
         "......\n"},
    };
    // Each case in its own frame.
    for (const Case& c : cases) {
        // A new context per case, so no case sees the pixels of the one before.
        NewFrame();
        CRenderObject_Line line;
        line.nLineType = c.type;
        line.LineColor = ColourOf(kBlue);
        line.Render(m_dc.get(), {3, 9, 2, 6});
        Finish();
        EXPECT_EQ(DrawnOutside({3, 9, 2, 6}), 0) << c.type;
        EXPECT_EQ(Picture(kBlue, {3, 9, 2, 6}), c.picture) << c.type;
    }
}

TEST_P(ShapeDrawTest, SquareDiagonalsJoinTheCorners) {
    CRenderObject_Line down, up;
    down.nLineType = CRenderObject_Line::Descend;
    down.LineColor = ColourOf(kRed);
    up.nLineType = CRenderObject_Line::Ascend;
    up.LineColor = ColourOf(kGreen);
    // Each 8 by 8 diagonal covers 8 pixels: (10,10) to (17,17) down, (20,17) to (27,10) up, 16
    // pixels in all with nothing beyond the corners.
    down.Render(m_dc.get(), {10, 18, 10, 18});
    up.Render(m_dc.get(), {20, 28, 10, 18});
    Finish();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(At(10 + i, 10 + i), kRed) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(At(20 + i, 17 - i), kGreen) << i;
    EXPECT_EQ(DrawnOutside({0, 0, 0, 0}), 16);
}

TEST_P(ShapeDrawTest, UnknownLineTypeDrawsNothing) {
    CRenderObject_Line line;
    // Types other than the four named ones draw nothing.
    line.nLineType = 9;
    line.Render(m_dc.get(), {0, 20, 0, 20});
    Finish();
    EXPECT_EQ(DrawnOutside({0, 0, 0, 0}), 0);
}

TEST_P(ShapeDrawTest, WideLineIsClippedToItsRectangleAndTheWidthRestored) {
    // A width set beforehand lets the test see that Render puts it back.
    m_dc->SetLineWidth(2);
    CRenderObject_Line line;
    line.nLineType = CRenderObject_Line::Horizon;
    line.nLineWidth = 3;
    line.LineColor = ColourOf(kRed);
    // The window is 20 x 4 at (4, 6); the line sits in a strip 2 high at its top.
    line.LayoutRect.nBottomSide = ALIGNED_TOP;
    // The bottom edge is measured from the top side, making the line's rectangle rows 6 and 7
    // only.
    line.LayoutRect.nBottom = 2;
    line.Render(m_dc.get(), {4, 24, 6, 10});
    YOXRect clip;
    m_dc->GetClipRect(clip);
    // Render pushes its own clip and pops it, leaving the full surface as the clip.
    EXPECT_EQ(clip, (YOXRect{0, kW, 0, kH})) << "the clip is popped";
    EXPECT_EQ(m_dc->GetLineWidth(), 2) << "the previous width is restored";
    Finish();
    // y = 6 + 2 / 2 = 7; three rows 6..8 wide, clipped to the rows 6 and 7.
    for (int x = 4; x < 24; ++x) {
        EXPECT_EQ(At(x, 6), kRed) << x;
        EXPECT_EQ(At(x, 7), kRed) << x;
    }
    EXPECT_EQ(DrawnOutside({4, 24, 6, 8}), 0) << "row 8 lies outside the clip";
}

TEST_P(ShapeDrawTest, LineHonoursAnOuterClip) {
    // The outer clip keeps x below 12, so the line at y = 6 + 2 / 2 = 7 shows only x = 4 to 11,
    // eight pixels.
    m_dc->PushClipRect({0, 12, 0, kH}, false);
    CRenderObject_Line line;
    line.nLineType = CRenderObject_Line::Horizon;
    line.LineColor = ColourOf(kRed);
    line.Render(m_dc.get(), {4, 24, 6, 8});
    m_dc->PopClipRect();
    Finish();
    EXPECT_EQ(Picture(kRed, {0, 26, 7, 8}), "....########..............\n");
}

TEST_P(ShapeDrawTest, RectangleFillAndFrame) {
    CRenderObject_Rectangle rect;
    rect.IsFill = 1;
    rect.FillColor = ColourOf(kBlue);
    rect.IsDrawFrame = 1;
    rect.TopColor = ColourOf(kRed);
    rect.BottomColor = ColourOf(kGreen);
    rect.LeftColor = ColourOf(kYellow);
    rect.RightColor = ColourOf(kCyan);
    // Inset by 2 on every side of the window (10, 30, 5, 15).
    rect.LayoutRect.nLeft = 2;
    rect.LayoutRect.nTop = 2;
    rect.LayoutRect.nRight = -2;
    rect.LayoutRect.nBottom = -2;
    rect.Render(m_dc.get(), {10, 30, 5, 15});
    Finish();
    // The drawn rectangle: 10 + 2 to 30 - 2 across, 5 + 2 to 15 - 2 down.
    const YOXRect r{12, 28, 7, 13};
    EXPECT_EQ(DrawnOutside(r), 0) << "a frame one pixel wide stays on the border";
    for (int x = r.left; x < r.right; ++x) {
        // Top and bottom rows run the full width, corners included; the side colours fill only the
        // rows between.
        EXPECT_EQ(At(x, r.top), kRed) << x;
        EXPECT_EQ(At(x, r.bottom - 1), kGreen) << x;
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        EXPECT_EQ(At(r.left, y), kYellow) << y;
        EXPECT_EQ(At(r.right - 1, y), kCyan) << y;
        for (int x = r.left + 1; x < r.right - 1; ++x)
            EXPECT_EQ(At(x, y), kBlue) << x << "," << y;
    }
}

TEST_P(ShapeDrawTest, ThickFrameIsCentredOnTheBorderWithSquareCorners) {
    CRenderObject_Rectangle rect;
    rect.IsDrawFrame = 1;
    rect.nFrameWidth = 3;
    rect.TopColor = rect.BottomColor = ColourOf(kRed);
    rect.LeftColor = rect.RightColor = ColourOf(kGreen);
    rect.Render(m_dc.get(), {10, 20, 10, 18});
    // Render restores the context's line width of 1 after drawing with width 3.
    EXPECT_EQ(m_dc->GetLineWidth(), 1);
    Finish();
    // A width of 3 centred on each border: rows 10 and 17 grow to 9 to 11 and 16 to 18, columns 10
    // and 19 to 9 to 11 and 18 to 20; the '?' are the green sides, and the top and bottom bars
    // cover the corners.
    EXPECT_EQ(Picture(kRed, {9, 21, 9, 19}),
              "############\n"
              "############\n"
              "############\n"
              "???......???\n"
              "???......???\n"
              "???......???\n"
              "???......???\n"
              "############\n"
              "############\n"
              "############\n");
    EXPECT_EQ(Picture(kGreen, {9, 12, 12, 16}), "###\n###\n###\n###\n");
    EXPECT_EQ(Picture(kGreen, {18, 21, 12, 16}), "###\n###\n###\n###\n");
    EXPECT_EQ(DrawnOutside({9, 21, 9, 19}), 0);
}

TEST_P(ShapeDrawTest, NeitherFillNorFrameDrawsNothing) {
    CRenderObject_Rectangle rect;
    // Gradient alone, without fill or frame, paints nothing.
    rect.IsGradient = 1;
    rect.Render(m_dc.get(), {0, kW, 0, kH});
    Finish();
    EXPECT_EQ(DrawnOutside({0, 0, 0, 0}), 0);
}

TEST_P(ShapeDrawTest, GradientTakesTheEdgeColoursAtTheCorners) {
    CRenderObject_Rectangle rect;
    rect.IsFill = 1;
    rect.IsGradient = 1;
    rect.FillColor = ColourOf(kYellow);
    rect.LeftColor = ColourOf(kRed);
    rect.TopColor = ColourOf(kGreen);
    rect.RightColor = ColourOf(kBlue);
    rect.BottomColor = ColourOf(YOXMakeColor(255, 255, 255));
    rect.Render(m_dc.get(), {0, 40, 0, 32});
    Finish();
    // Allows 16 per channel for interpolation, comparing only the three lowest bytes of each
    // packed colour.
    auto near = [](YOXColor a, YOXColor b) {
        for (int ch = 0; ch < 3; ++ch)
            if (std::abs(int((a >> (8 * ch)) & 0xFF) - int((b >> (8 * ch)) & 0xFF)) > 16)
                return false;
        return true;
    };
    // Corners take the edge colours in turn: left at top-left, top at top-right, right at
    // bottom-right, bottom at bottom-left.
    EXPECT_TRUE(near(At(0, 0), kRed)) << std::hex << At(0, 0);
    if (GetParam() == Kind::OpenGL) {
        // The OpenGL context blends the four corners.
        EXPECT_TRUE(near(At(39, 0), kGreen)) << std::hex << At(39, 0);
        EXPECT_TRUE(near(At(39, 31), kBlue)) << std::hex << At(39, 31);
        EXPECT_TRUE(near(At(0, 31), YOXMakeColor(255, 255, 255))) << std::hex << At(0, 31);
    } else {
        // The software context fills with the top-left colour.
        EXPECT_EQ(At(39, 31), kRed);
    }
    EXPECT_EQ(DrawnOutside({0, 40, 0, 32}), 0);
}

TEST_P(ShapeDrawTest, ReversedLayoutIsOrdered) {
    // Left edge measured from the right and right edge from the left: the edges cross.
    CRenderObject_Rectangle rect;
    rect.IsFill = 1;
    rect.FillColor = ColourOf(kRed);
    rect.LayoutRect.nLeftSide = ALIGNED_RIGHT;
    // Left comes to 20 - 2 = 18 and right to 10 + 2 = 12; ordered, the fill covers x = 12 to 17.
    rect.LayoutRect.nLeft = -2;
    rect.LayoutRect.nRightSide = ALIGNED_LEFT;
    rect.LayoutRect.nRight = 2;
    rect.Render(m_dc.get(), {10, 20, 0, 4});
    Finish();
    EXPECT_EQ(Picture(kRed, {10, 20, 0, 1}), "..######..\n");
    EXPECT_EQ(DrawnOutside({12, 18, 0, 4}), 0);
}

// One frame drawn by a fresh context of the given kind: the pixels, row by row.
std::vector<YOXColor> DrawFrame(Kind kind, const std::function<void(CYOXDC&)>& draw) {
    // A context and configuration of its own per frame, so no state carries from one drawing into
    // the next.
    YOXCoreCfg cfg;
    std::unique_ptr<CYOXDC> dc = BeginFrame(kind, cfg);
    if (!dc) return {};
    draw(*dc);
    return EndFrame(*dc);
}

struct LineCase {
    YOXPoint from, to;
    int width;
};
// Shallow and steep diagonals both ways, lines that leave the surface, wide lines of odd
// and even widths.
const LineCase kLineCases[] = {
    {{2, 30}, {40, 3}, 1},  {{2, 3}, {40, 30}, 1},    {{10, 2}, {14, 38}, 1},
    {{10, 2}, {20, 38}, 1}, {{40, 30}, {2, 3}, 1},    {{20, 38}, {10, 2}, 1},
    {{45, 1}, {3, 37}, 1},  {{-20, 50}, {60, -9}, 1}, {{38, 5}, {3, 20}, 3},
    {{5, 10}, {45, 10}, 4}, {{20, 1}, {20, 39}, 2},   {{3, 3}, {30, 30}, 5},
    {{4, 33}, {44, 14}, 2}, {{30, 2}, {20, 38}, 2},   {{44, 30}, {4, 12}, 4},
    {{8, 36}, {18, 0}, 1},  {{40, 10}, {2, 29}, 1},   {{6, 5}, {40, 22}, 6},
    {{3, 20}, {43, 21}, 1},
};

void DrawCase(CYOXDC& dc, const LineCase& c, YOXColor colour) {
    dc.SetLineWidth(c.width);
    dc.DrawLine(c.from, c.to, colour);
    // Width is put back to 1 so later drawing on the same context is unaffected.
    dc.SetLineWidth(1);
}

class LineClipTest : public ::testing::TestWithParam<Kind> {};

// A clip decides only which of a line's pixels show: the clipped line draws exactly the
// pixels of the whole line that lie inside the clip.
TEST_P(LineClipTest, ClippedLinesDrawTheWholeLinesPixelsInsideTheClip) {
    // One inner box, a strip along the left edge, and the bottom-right corner.
    const YOXRect clips[] = {{12, 30, 8, 25}, {0, 9, 0, 40}, {30, 48, 31, 40}};
    for (const LineCase& c : kLineCases) {
        const auto whole = DrawFrame(GetParam(), [&](CYOXDC& dc) { DrawCase(dc, c, kRed); });
        ASSERT_EQ(whole.size(), size_t(kW * kH));
        for (const YOXRect& clip : clips) {
            const auto cut = DrawFrame(GetParam(), [&](CYOXDC& dc) {
                dc.PushClipRect(clip, false);
                DrawCase(dc, c, kRed);
                dc.PopClipRect();
            });
            ASSERT_EQ(cut.size(), whole.size());
            int wrong = 0, shown = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = size_t(y) * kW + x;
                    const bool inside =
                        x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    // Outside the clip the background must remain; inside, exactly the pixel the
                    // unclipped line drew.
                    const YOXColor want = inside ? whole[i] : kGrey;
                    wrong += cut[i] != want;
                    shown += inside && whole[i] == kRed;
                }
            EXPECT_EQ(wrong, 0) << "line (" << c.from.x << "," << c.from.y << ")-(" << c.to.x << ","
                                << c.to.y << ") width " << c.width << " clip " << clip.left << ","
                                << clip.right << "," << clip.top << "," << clip.bottom;
            (void)shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothContexts, LineClipTest,
                         ::testing::Values(Kind::OpenGL, Kind::Software),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::OpenGL ? "OpenGL" : "Software";
                         });

// Whether a step of the line puts its minor coordinate exactly halfway between two
// pixels. There the OpenGL rasteriser's sub-pixel rounding decides (differently for
// different slopes and directions), so the contexts may take either pixel.
bool HasTie(const LineCase& c) {
    // 64-bit differences, so 2 * i * minor below cannot overflow.
    const int64_t dx = int64_t{c.to.x} - c.from.x, dy = int64_t{c.to.y} - c.from.y;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const int64_t minor = std::llabs(dx) >= std::llabs(dy) ? dy : dx;
    for (int64_t i = 0; i < n; ++i)
        if (std::llabs(2 * i * minor) % (2 * n) == n) return true;
    return false;
}

// Both contexts put a line's pixels in the same places (lines of odd width whose steps
// meet a tie aside).
TEST(LinePixels, BothContextsDrawTheSamePixels) {
    int compared = 0;
    for (const LineCase& c : kLineCases) {
        // Only odd widths with a tie are skipped; even widths are compared even when ties occur.
        if (c.width % 2 == 1 && HasTie(c)) continue;
        ++compared;
        const auto gl = DrawFrame(Kind::OpenGL, [&](CYOXDC& dc) { DrawCase(dc, c, kRed); });
        const auto sw = DrawFrame(Kind::Software, [&](CYOXDC& dc) { DrawCase(dc, c, kRed); });
        ASSERT_EQ(gl.size(), sw.size());
        std::string diff;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y) * kW + x;
                // '#' red in both, '.' the same other colour in both, 'G' red only in OpenGL, 'S'
                // any other mismatch.
                diff += gl[i] == sw[i] ? (gl[i] == kRed ? '#' : '.') : gl[i] == kRed ? 'G' : 'S';
            }
            diff += '\n';
        }
        EXPECT_EQ(diff.find_first_of("GS"), std::string::npos)
            << "line (" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y
            << ") width " << c.width << "; G: only OpenGL, S: only software\n"
            << diff;
    }
    // At least eight lines must be compared, so skipping cannot quietly empty the test.
    EXPECT_GE(compared, 8);
}

// Both context kinds run every ShapeDrawTest, named OpenGL and Software.
INSTANTIATE_TEST_SUITE_P(BothContexts, ShapeDrawTest,
                         ::testing::Values(Kind::OpenGL, Kind::Software),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
