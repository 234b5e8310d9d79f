// "Line" and "Rectangle" drawn by both drawing contexts (OpenGL headless on EGL, and the
// software context), checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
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

constexpr int kW = 48, kH = 40;
constexpr YOXColor kGrey = YOXMakeColor(192, 192, 192);
constexpr YOXColor kRed = YOXMakeColor(255, 0, 0);
constexpr YOXColor kGreen = YOXMakeColor(0, 255, 0);
constexpr YOXColor kBlue = YOXMakeColor(0, 0, 255);
constexpr YOXColor kYellow = YOXMakeColor(255, 255, 0);
constexpr YOXColor kCyan = YOXMakeColor(0, 255, 255);

YOXRenderColor ColourOf(YOXColor c) {
    return {uint8_t(YOXColorR(c)), uint8_t(YOXColorG(c)), uint8_t(YOXColorB(c)),
            uint8_t(YOXColorA(c))};
}

enum class Kind { OpenGL, Software };

class ShapeDrawTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { NewFrame(); }
    // A fresh context with a cleared frame.
    void NewFrame() {
        m_gl = nullptr;
        if (GetParam() == Kind::OpenGL) {
            auto gl = std::make_unique<CYOXOpenGLESDC>();
            gl->SetCfg(&m_cfg);
            m_gl = gl.get();
            m_dc = std::move(gl);
        } else {
            m_dc = std::make_unique<CYOXWin32DC>();
        }
        ASSERT_EQ(m_dc->Init(kW, kH, nullptr), 1);
        // BeginScene of the OpenGL context clears to opaque grey.
        m_dc->BeginScene();
        if (!m_gl) m_dc->Clear();
        m_dc->SetBlendMode(BM_REPLACE);
    }
    void Finish() {
        m_dc->EndScene();
        if (m_gl) {
            ASSERT_NE(m_gl->GetOwnContext(), nullptr);
            m_pixels = m_gl->GetOwnContext()->ReadPixels();
        } else {
            const uint32_t* p = m_dc->GetPixelBuffer();
            m_pixels.assign(p, p + kW * kH);
        }
    }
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
    // The OpenGL context clips lines in whole vertex positions: a diagonal cut by the top
    // edge of the clip loses the pixel it would draw in the top row. Every other pixel of
    // the expected picture is drawn, and nothing else.
    void ExpectAscendingOnOpenGL(const std::string& expected, const YOXRect& area) {
        const std::string got = Picture(kBlue, area);
        ASSERT_EQ(got.size(), expected.size());
        int missing = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] == expected[i]) continue;
            EXPECT_TRUE(expected[i] == '#' && got[i] == '.' && i < size_t(area.Width())) << got;
            ++missing;
        }
        EXPECT_LE(missing, 1) << got;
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
    CYOXOpenGLESDC* m_gl = nullptr;
    std::vector<YOXColor> m_pixels;
};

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
        NewFrame();
        CRenderObject_Line line;
        line.nLineType = c.type;
        line.LineColor = ColourOf(kBlue);
        line.Render(m_dc.get(), {3, 9, 2, 6});
        Finish();
        EXPECT_EQ(DrawnOutside({3, 9, 2, 6}), 0) << c.type;
        if (c.type == CRenderObject_Line::Ascend && m_gl)
            ExpectAscendingOnOpenGL(c.picture, {3, 9, 2, 6});
        else
            EXPECT_EQ(Picture(kBlue, {3, 9, 2, 6}), c.picture) << c.type;
    }
}

TEST_P(ShapeDrawTest, SquareDiagonalsJoinTheCorners) {
    CRenderObject_Line down, up;
    down.nLineType = CRenderObject_Line::Descend;
    down.LineColor = ColourOf(kRed);
    up.nLineType = CRenderObject_Line::Ascend;
    up.LineColor = ColourOf(kGreen);
    down.Render(m_dc.get(), {10, 18, 10, 18});
    up.Render(m_dc.get(), {20, 28, 10, 18});
    Finish();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(At(10 + i, 10 + i), kRed) << i;
    // The last pixel of the rising line lies in the top row (see ExpectAscendingOnOpenGL).
    const int rising = m_gl ? 7 : 8;
    for (int i = 0; i < rising; ++i)
        EXPECT_EQ(At(20 + i, 17 - i), kGreen) << i;
    EXPECT_EQ(DrawnOutside({0, 0, 0, 0}), 8 + rising);
}

TEST_P(ShapeDrawTest, UnknownLineTypeDrawsNothing) {
    CRenderObject_Line line;
    line.nLineType = 9;
    line.Render(m_dc.get(), {0, 20, 0, 20});
    Finish();
    EXPECT_EQ(DrawnOutside({0, 0, 0, 0}), 0);
}

TEST_P(ShapeDrawTest, WideLineIsClippedToItsRectangleAndTheWidthRestored) {
    m_dc->SetLineWidth(2);
    CRenderObject_Line line;
    line.nLineType = CRenderObject_Line::Horizon;
    line.nLineWidth = 3;
    line.LineColor = ColourOf(kRed);
    // The window is 20 x 4 at (4, 6); the line sits in a strip 2 high at its top.
    line.LayoutRect.nBottomSide = ALIGNED_TOP;
    line.LayoutRect.nBottom = 2;
    line.Render(m_dc.get(), {4, 24, 6, 10});
    YOXRect clip;
    m_dc->GetClipRect(clip);
    EXPECT_EQ(clip, (YOXRect{0, kW, 0, kH})) << "the clip is popped";
    EXPECT_EQ(m_dc->GetLineWidth(), 2) << "the previous width is restored";
    Finish();
    // y = 6 + 2 / 2 = 7; three rows 6..8 wide, clipped to the rows 6 and 7.
    for (int x = 4; x < 24; ++x) {
        EXPECT_EQ(At(x, 6), kRed) << x;
        EXPECT_EQ(At(x, 7), kRed) << x;
    }
    EXPECT_EQ(DrawnOutside({4, 24, 6, 9}), 0);
    // The OpenGL context clips a wide line only along its length; across it the line keeps
    // its full width (row 8 here).
    if (!m_gl) EXPECT_EQ(DrawnOutside({4, 24, 6, 8}), 0);
}

TEST_P(ShapeDrawTest, LineHonoursAnOuterClip) {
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
    const YOXRect r{12, 28, 7, 13};
    EXPECT_EQ(DrawnOutside(r), 0) << "a frame one pixel wide stays on the border";
    for (int x = r.left; x < r.right; ++x) {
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
    EXPECT_EQ(m_dc->GetLineWidth(), 1);
    Finish();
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
    auto near = [](YOXColor a, YOXColor b) {
        for (int ch = 0; ch < 3; ++ch)
            if (std::abs(int((a >> (8 * ch)) & 0xFF) - int((b >> (8 * ch)) & 0xFF)) > 16)
                return false;
        return true;
    };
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
    rect.LayoutRect.nLeft = -2;
    rect.LayoutRect.nRightSide = ALIGNED_LEFT;
    rect.LayoutRect.nRight = 2;
    rect.Render(m_dc.get(), {10, 20, 0, 4});
    Finish();
    EXPECT_EQ(Picture(kRed, {10, 20, 0, 1}), "..######..\n");
    EXPECT_EQ(DrawnOutside({12, 18, 0, 4}), 0);
}

INSTANTIATE_TEST_SUITE_P(BothContexts, ShapeDrawTest,
                         ::testing::Values(Kind::OpenGL, Kind::Software),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
