// Scroll bars, the progress bar, frames and links drawn by both drawing contexts (OpenGL
// headless on EGL, and the software context), checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/YOXDCRegistry.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXHeadlessGL.h"
#include "render/CRenderObject_Frame.h"
#include "render/CRenderObject_ScrollBar.h"
#include "render/picture_helpers.h"
#include "render/test_context.h"
#include "render/widgets_draw_helpers.h"
#include "services/YOXCoreCfg.h"

namespace {

using yoxtest::kBlue;
using yoxtest::kGreen;
using yoxtest::kGrey;
using yoxtest::kRed;
using yoxtest::kWhite;
using yoxtest::kYellow;
using WidgetDrawTest = yoxtest::DrawTest;

// Four bars share one red 10 x 6 image, each in its own strip. The expected columns show that the
// share is taken of the rectangle's width: 25 fills columns 0 to 25 of the 100-wide strip, and 33
// drawn right to left fills columns 67 to 100.
TEST_P(WidgetDrawTest, ProgressFillsItsShareFromEitherEnd) {
    yoxtest::AddTexture("step.png", 10, 6, std::vector<YOXColor>(60, kRed));
    CRenderObject_ProgressControl p;
    p.sprite.SetFile("step.png");
    p.nCurrentProgress = 25;
    p.Render(m_dc.get(), {0, 100, 0, 6});
    CRenderObject_ProgressControl back;
    back.sprite.SetFile("step.png");
    back.IsRightToLeft = 1;
    back.nCurrentProgress = 33;
    back.Render(m_dc.get(), {0, 100, 10, 16});
    CRenderObject_ProgressControl none;
    none.sprite.SetFile("step.png");
    none.nTotalProgress = 0;  // never divides
    none.nCurrentProgress = 5;
    // With a total of zero the bar draws nothing, so rows 20 to 26 stay grey; the final count
    // depends on this.
    none.Render(m_dc.get(), {0, 100, 20, 26});
    CRenderObject_ProgressControl down;
    down.sprite.SetFile("step.png");
    // JionY fills along rows, and bottom to top with 1 of 2 it fills half of the 40-row strip from
    // the bottom: rows 20 to 40 turn red and rows 0 to 20 stay grey.
    down.mode = CRenderObject_ProgressControl::JionY;
    down.IsBottomToTop = 1;
    down.nCurrentProgress = 1;
    down.nTotalProgress = 2;
    down.Render(m_dc.get(), {110, 120, 0, 40});
    Finish();
    EXPECT_TRUE(Filled({0, 25, 0, 6}, kRed));
    EXPECT_TRUE(Filled({25, 100, 0, 6}, kGrey));
    EXPECT_TRUE(Filled({67, 100, 10, 16}, kRed));
    EXPECT_TRUE(Filled({0, 67, 10, 16}, kGrey));
    EXPECT_TRUE(Filled({110, 120, 20, 40}, kRed));
    EXPECT_TRUE(Filled({110, 120, 0, 20}, kGrey));
    // 25 * 6 + 33 * 6 + 10 * 20 = 548 non-grey pixels, exactly the three filled shares, so no bar
    // spills outside its share and the zero-total bar adds nothing.
    EXPECT_EQ(CountNot(kGrey), 25 * 6 + 33 * 6 + 10 * 20);
}

TEST_P(WidgetDrawTest, HorzScrollBarDrawsArrowsTrackAndThumb) {
    yoxtest::AddTexture("arrow.png", 10, 10, std::vector<YOXColor>(100, kBlue));
    yoxtest::AddTexture("thumb.png", 10, 10, std::vector<YOXColor>(100, kRed));
    // This bar gets a 120 x 25 rectangle, and the empty vertical bar below gets the whole frame.
    CRenderObject_HorzScrollBar bar;
    bar.First.SetFile("arrow.png");
    bar.Second.SetFile("arrow.png");
    bar.Thumb.SetFile("thumb.png");
    bar.Max = 90;
    bar.Pos = 45;
    // Drawn blended: the bar's own mode (colour only) adds colours on OpenGL, so its images
    // would vanish into the white track there.
    m_dc->SetBlendMode(BM_BLEND);
    bar.Render(m_dc.get(), {0, 120, 0, 25});  // the strip is the bottom 15 rows
    CRenderObject_VertScrollBar empty;
    empty.Min = empty.Max = 3;  // zero range: nothing drawn
    empty.Render(m_dc.get(), {0, 128, 0, 64});
    Finish();
    // Track from 10 to 110, thumb of 10: span 90, the thumb at 10 + 45.
    EXPECT_TRUE(Filled({0, 128, 0, 10}, kGrey));
    // The arrows are centred in their parts (10 wide, 15 high).
    EXPECT_TRUE(Filled({0, 10, 12, 22}, kBlue));
    EXPECT_TRUE(Filled({110, 120, 12, 22}, kBlue));
    // The arrow is 5 rows shorter than its part, so it sits 2 rows down, and rows 10 to 12 above
    // it are white.
    EXPECT_TRUE(Filled({0, 10, 10, 12}, kWhite));
    EXPECT_TRUE(Filled({10, 55, 10, 25}, kWhite));
    // The thumb keeps its 10-row image height at the top of the strip, with white below it in rows
    // 20 to 25.
    EXPECT_TRUE(Filled({55, 65, 10, 20}, kRed));
    EXPECT_TRUE(Filled({55, 65, 20, 25}, kWhite));
    EXPECT_TRUE(Filled({65, 110, 10, 25}, kWhite));
    // These columns lie past the horizontal bar and inside the right-hand strip the vertical bar
    // would use, so grey here shows that the zero-range bar drew nothing.
    EXPECT_TRUE(Filled({120, 128, 10, 64}, kGrey));
}

// The nine cells become 4 x 4 corners, edges and a centre. In the 28 x 18 frame the corners stay
// at native size and the rest is tiled: the top edge spans 20 columns (five tiles) and the left
// edge spans 10 rows (two and a half tiles).
TEST_P(WidgetDrawTest, FramesCutTheirImageAndTileTheMiddle) {
    // 3 x 3 cells of 4 x 4 pixels.
    yoxtest::AddCellTexture("nine.png", 3, 3, 4, 4,
                            {kRed, kGreen, kBlue, kYellow, kWhite, kYellow, kBlue, kGreen, kRed});
    CRenderObject_Frame f;
    f.SetAttribute(f.GetAttributeNameRef("Frame:file"), "nine.png");
    f.Render(m_dc.get(), {2, 30, 2, 20});
    // Three 5-pixel cells (one leftover column).
    yoxtest::AddCellTexture("three.png", 3, 1, 5, 3, {kRed, kGreen, kBlue});
    CRenderObject_FrameHorz h;
    // Both the bar's file and each piece's sprite name the image.
    h.file = "three.png";
    for (int i = 0; i < 3; ++i)
        h.Piece(i).SetFile("three.png");
    // 33 columns split as 5 + 23 + 5, with the green centre repeating between the two caps.
    h.Render(m_dc.get(), {40, 73, 2, 10});
    CRenderObject_FrameVert v;
    v.file = "three.png";
    for (int i = 0; i < 3; ++i)
        v.Piece(i).SetFile("three.png");
    v.Render(m_dc.get(), {90, 120, 2, 40});
    Finish();
    // Nine-piece frame: corners, tiled edges, tiled centre.
    EXPECT_TRUE(Filled({2, 6, 2, 6}, kRed));
    EXPECT_TRUE(Filled({26, 30, 2, 6}, kBlue));
    EXPECT_TRUE(Filled({2, 6, 16, 20}, kBlue));
    EXPECT_TRUE(Filled({26, 30, 16, 20}, kRed));
    EXPECT_TRUE(Filled({6, 26, 2, 6}, kGreen));
    EXPECT_TRUE(Filled({6, 26, 16, 20}, kGreen));
    EXPECT_TRUE(Filled({2, 6, 6, 16}, kYellow));
    EXPECT_TRUE(Filled({26, 30, 6, 16}, kYellow));
    EXPECT_TRUE(Filled({6, 26, 6, 16}, kWhite));
    // Nothing lands in the rows just below the nine-piece frame.
    EXPECT_TRUE(Filled({0, 40, 20, 22}, kGrey));
    // Horizontal bar: caps 5 wide, the centre tiled between them, 3 rows high.
    EXPECT_TRUE(Filled({40, 45, 2, 5}, kRed));
    EXPECT_TRUE(Filled({45, 68, 2, 5}, kGreen));
    EXPECT_TRUE(Filled({68, 73, 2, 5}, kBlue));
    // Only the image's 3 rows are drawn; the rest of the 8-row rectangle stays grey, so the bar is
    // not stretched to fill its height.
    EXPECT_TRUE(Filled({40, 73, 5, 10}, kGrey));
    // Vertical bar of a three-row image: rows of one pixel, each showing the three cells.
    EXPECT_TRUE(Filled({90, 95, 2, 3}, kRed));
    EXPECT_TRUE(Filled({95, 100, 2, 40}, kGreen));
    EXPECT_TRUE(Filled({100, 105, 39, 40}, kBlue));
    // The bar covers only the image's 15 columns; the rest of its 30-column rectangle stays grey.
    EXPECT_TRUE(Filled({105, 120, 2, 40}, kGrey));
}

// The line starts at w's centre (15, 35). It is checked again at the midpoint towards s's hot
// point, allowing a row either way for rounding.
TEST_P(WidgetDrawTest, LinkDrawsToItsSibling) {
    CYOXWindow* top = NewWindow("top");
    CYOXLayout& tl = top->GetLayout();
    tl.nLeft = 0, tl.nRight = 128, tl.nTop = 0, tl.nBottom = 64;
    ctx->GetWindowMgr().SetRoot(top);
    CYOXWindow* w = NewWindow("w");
    CYOXWindow* s = NewWindow("s");
    top->AddChild(w);
    top->AddChild(s);
    CYOXLayout& wl = w->GetLayout();
    wl.nLeft = 10, wl.nRight = 20, wl.nTop = 30, wl.nBottom = 40;
    CYOXLayout& sl = s->GetLayout();
    sl.nLeft = 100, sl.nRight = 110, sl.nTop = 35, sl.nBottom = 45;
    top->SetDirty();
    auto made = std::make_unique<CRenderObject_Link>();
    CRenderObject_Link* link = made.get();
    link->YOXWindowName = "s";
    link->LineColor = {255, 0, 0, 255};
    // w takes ownership of the link; the raw pointer stays usable while w lives.
    w->AddRender(std::move(made));
    const YOXPoint hot = s->GetHotPos(true);
    link->Render(m_dc.get(), w->GetRect());
    Finish();
    EXPECT_TRUE(Near(At(15, 35), kRed));
    const YOXPoint mid{(15 + hot.x) / 2, (35 + hot.y) / 2};
    bool onLine = false;
    for (int dy = -1; dy <= 1; ++dy)
        onLine = onLine || Near(At(mid.x, mid.y + dy), kRed);
    EXPECT_TRUE(onLine);
    // Between 60 and 130 non-grey pixels: about one line's worth across the columns between the
    // two windows, neither a filled area nor nothing.
    EXPECT_GT(CountNot(kGrey), 60);
    EXPECT_LT(CountNot(kGrey), 130);
}

// Each test runs once per context, and the name suffix marks which one.
INSTANTIATE_TEST_SUITE_P(Contexts, WidgetDrawTest,
                         ::testing::Values(yoxtest::Kind::OpenGL, yoxtest::Kind::Software),
                         [](const auto& info) {
                             return info.param == yoxtest::Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
