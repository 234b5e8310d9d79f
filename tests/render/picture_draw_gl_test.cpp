// Pictures, sprites and nine-patch frames drawn by both drawing contexts (OpenGL headless
// on EGL, and the software context), checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/YOXDCRegistry.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXHeadlessGL.h"
#include "render/CRenderObject_Pitcture.h"
#include "render/picture_helpers.h"
#include "render/test_context.h"
#include "render/widgets_draw_helpers.h"
#include "services/YOXCoreCfg.h"

namespace {

// Size of the drawing target in pixels; untouched pixels stay kGrey.
constexpr int kW = 128, kH = 64;
constexpr YOXColor kGrey = YOXMakeColor(192, 192, 192);
constexpr YOXColor kRed = YOXMakeColor(255, 0, 0);
constexpr YOXColor kGreen = YOXMakeColor(0, 255, 0);
constexpr YOXColor kBlue = YOXMakeColor(0, 0, 255);
constexpr YOXColor kYellow = YOXMakeColor(255, 255, 0);
constexpr YOXColor kCyan = YOXMakeColor(0, 255, 255);
constexpr YOXColor kMagenta = YOXMakeColor(255, 0, 255);
constexpr YOXColor kWhite = YOXMakeColor(255, 255, 255);
constexpr YOXColor kBlack = YOXMakeColor(0, 0, 0);
constexpr YOXColor kOrange = YOXMakeColor(255, 128, 0);

using yoxtest::Kind;

// Each test runs once per drawing context (see the instantiation at the end). Rectangles are
// written {left, right, top, bottom}, with right and bottom excluded.
class PictureDrawTest : public yoxtest::DrawTest {};

// 4 x 4 image of 2 x 2 cells: red, green / blue, yellow.
void AddQuads() {
    // Arguments are columns, rows, cell width, cell height, then one colour per cell row by row; 2
    // x 2 cells of 2 x 2 pixels give the 4 x 4 image.
    yoxtest::AddCellTexture("quads.png", 2, 2, 2, 2, {kRed, kGreen, kBlue, kYellow});
}

TEST_P(PictureDrawTest, PictureAlignedTopLeftAndCentred) {
    AddQuads();
    CRenderObject_Pitcture pic;
    pic.nBlendMode = BM_REPLACE;
    pic.sprite.SetFile("quads.png");
    pic.sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    // The top-left corner of the image goes to the window's corner (10, 5).
    pic.Render(m_dc.get(), {10, 30, 5, 25});
    CRenderObject_Pitcture centred;
    centred.sprite.SetFile("quads.png");
    // The 4 x 4 image centred in the window 40..60, 0..20 spans 48..52 across and 8..12 down.
    centred.Render(m_dc.get(), {40, 60, 0, 20});  // centre of 20 x 20: (48, 8)
    Finish();
    EXPECT_TRUE(Filled({10, 12, 5, 7}, kRed));
    EXPECT_TRUE(Filled({12, 14, 5, 7}, kGreen));
    EXPECT_TRUE(Filled({10, 12, 7, 9}, kBlue));
    EXPECT_TRUE(Filled({12, 14, 7, 9}, kYellow));
    EXPECT_TRUE(Filled({48, 50, 8, 10}, kRed));
    EXPECT_TRUE(Filled({50, 52, 10, 12}, kYellow));
    // The two images together cover 2 * 16 = 32 pixels; nothing else may change.
    EXPECT_EQ(CountNot(kGrey), 32);
}

TEST_P(PictureDrawTest, ScaledTintedAndOutlined) {
    AddQuads();
    CRenderObject_Pitcture big;
    big.sprite.SetFile("quads.png");
    big.sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    // Scales 3 across and 2 down make 4 x 4 into 12 x 8, so each 2 x 2 cell covers 6 x 4 pixels;
    // the checks stay a pixel in from cell edges because filtering may blend across them.
    big.sprite.fScaleX = 3;
    big.sprite.fScaleY = 2;
    big.Render(m_dc.get(), {0, 40, 0, 40});
    CRenderObject_Pitcture tinted;
    yoxtest::AddTexture("white.png", 4, 4, std::vector<YOXColor>(16, kWhite));
    tinted.sprite.SetFile("white.png");
    tinted.sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    // White pixels multiplied by the tint (255, 128, 0) give kOrange.
    tinted.sprite.color = {255, 128, 0, 255};
    tinted.Render(m_dc.get(), {60, 70, 10, 20});
    CRenderObject_Pitcture outlined;
    outlined.sprite.SetFile("white.png");
    outlined.sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    outlined.IsClip = 0;  // the outline reaches one pixel past the window
    outlined.sprite.FrameWidth = 1;
    outlined.sprite.framecolor = {0, 0, 0, 255};
    // The 4 x 4 image at (90, 10) gets a one-pixel black border spanning 89..95 across and 9..15
    // down; x = 96 must stay background.
    outlined.Render(m_dc.get(), {90, 100, 10, 20});
    Finish();
    // 4 x 4 became 12 x 8: each 2 x 2 cell 6 x 4 (cell borders may sample either side).
    EXPECT_TRUE(Filled({1, 5, 1, 3}, kRed));
    EXPECT_TRUE(Filled({8, 11, 1, 3}, kGreen));
    EXPECT_TRUE(Filled({1, 5, 5, 7}, kBlue));
    EXPECT_TRUE(Filled({8, 11, 5, 7}, kYellow));
    EXPECT_TRUE(Near(At(12, 2), kGrey));
    EXPECT_TRUE(Near(At(2, 8), kGrey));
    EXPECT_TRUE(Filled({60, 64, 10, 14}, kOrange));
    EXPECT_TRUE(Filled({90, 94, 10, 14}, kWhite));
    EXPECT_TRUE(Filled({89, 90, 9, 15}, kBlack)) << "outline left";
    EXPECT_TRUE(Filled({94, 95, 9, 15}, kBlack)) << "outline right";
    EXPECT_TRUE(Filled({89, 95, 14, 15}, kBlack)) << "outline bottom";
    EXPECT_TRUE(Near(At(96, 12), kGrey));
}

TEST_P(PictureDrawTest, BlendedHalfAlpha) {
    // Blue at alpha 128 blended over grey 192: red is about 192 * (1 - 128/255) = 96, blue about
    // 96 + 255 * 128/255 = 223.
    yoxtest::AddTexture("half.png", 2, 2, std::vector<YOXColor>(4, YOXMakeColor(0, 0, 255, 128)));
    CRenderObject_Pitcture pic;  // blends by default
    // The context is given the picture's default blend mode before drawing, so the half alpha is
    // blended rather than copied.
    m_dc->SetBlendMode(pic.nBlendMode);
    pic.sprite.SetFile("half.png");
    pic.sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    pic.Render(m_dc.get(), {4, 10, 4, 10});
    Finish();
    const YOXColor c = At(4, 4);
    // About half grey, half blue.
    EXPECT_NEAR(int(YOXColorR(c)), 96, 2);
    EXPECT_NEAR(int(YOXColorB(c)), 223, 2);
}

TEST_P(PictureDrawTest, ClipMarginsAndClipByParent) {
    yoxtest::AddTexture("block.png", 20, 20, std::vector<YOXColor>(400, kCyan));
    CRenderObject_Pitcture pic;
    pic.nBlendMode = BM_REPLACE;
    pic.sprite.SetFile("block.png");
    pic.sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    pic.Clip = {2, 3, 4, 5};  // left, top, right, bottom
    // The 20 x 20 image at (10, 10) is trimmed by the margins to 12..26 across and 13..25 down;
    // the checks take one pixel just outside each trimmed side.
    pic.Render(m_dc.get(), {10, 30, 10, 30});
    // Clip by parent on a window without parent: no clip at all.
    CYOXWindow* root = NewWindow("root");
    root->SetPos({70, 10});
    root->SetWidth(4);
    root->SetHeight(4);
    CRenderObject_Pitcture unclipped;
    unclipped.sprite.SetFile("block.png");
    unclipped.sprite.nAlign = SPRITE_ALIGN_TOPLEFT;
    // The root window has no parent, so clipping by parent cuts nothing and the whole 20 x 20
    // image shows although the window is 4 x 4.
    unclipped.IsClipByParent = 1;
    unclipped.SetOwner(root);
    unclipped.Render(m_dc.get(), root->GetRect());
    Finish();
    EXPECT_TRUE(Filled({12, 26, 13, 25}, kCyan));
    EXPECT_TRUE(Near(At(11, 15), kGrey));
    EXPECT_TRUE(Near(At(26, 15), kGrey));
    EXPECT_TRUE(Near(At(15, 12), kGrey));
    EXPECT_TRUE(Near(At(15, 25), kGrey));
    const YOXRect r = root->GetRect();
    EXPECT_TRUE(Filled({r.left, r.left + 20, r.top, r.top + 20}, kCyan)) << "drawn past the window";
    root->Delete();
}

TEST_P(PictureDrawTest, RotatedQuarterTurn) {
    // 8 x 4: left half red, right half blue; a quarter turn counter-clockwise puts the blue
    // half on top.
    yoxtest::AddCellTexture("halves.png", 2, 1, 4, 4, {kRed, kBlue});
    CRenderObject_Pitcture pic;
    pic.nBlendMode = BM_REPLACE;
    pic.sprite.SetFile("halves.png");
    // A quarter turn about the window centre (30, 30) makes the 8 x 4 image 4 wide and 8 tall,
    // with blue above the centre and red below; x = 25 falls outside the new width.
    pic.sprite.fRadia = 1.5707964f;
    pic.Render(m_dc.get(), {20, 40, 20, 40});  // centred at (30, 30)
    Finish();
    // A tolerance of 8 absorbs sampling along the turned edges.
    EXPECT_TRUE(Near(At(30, 27), kBlue, 8)) << std::hex << At(30, 27);
    EXPECT_TRUE(Near(At(30, 32), kRed, 8)) << std::hex << At(30, 32);
    EXPECT_TRUE(Near(At(25, 30), kGrey)) << "no longer wide";
}

// A 9 x 9 image of nine 3 x 3 cells: corners red, green, blue, yellow; top and bottom edge
// cyan; left and right edge magenta; centre white.
void AddNinePatch(bool withSet) {
    // Cells row by row: red, cyan, green / magenta, white, magenta / blue, cyan, yellow.
    yoxtest::AddCellTexture(
        "nine.png", 3, 3, 3, 3,
        {kRed, kCyan, kGreen, kMagenta, kWhite, kMagenta, kBlue, kCyan, kYellow});
    if (withSet)
        YOXGetImageSetMgr().LoadImageSet("nine.png", false)->AddImage("panel", {0, 9, 0, 9});
}

TEST_P(PictureDrawTest, NinePatchCornersEdgesAndCentre) {
    AddNinePatch(true);
    CRenderObject_PictureFrame frame;
    frame.file = "nine.png";
    frame.name = "panel";
    // In the 20 x 14 window each 3 x 3 corner stays at its corner, the edges are tiled over the 14
    // x 8 pixels between them, and the centre fills the rest.
    frame.Render(m_dc.get(), {10, 30, 10, 24});  // 20 x 14
    CRenderObject_PictureFrame hollow;
    hollow.file = "nine.png";
    hollow.name = "panel";
    // Frame only: borders are drawn and the inner area keeps the background.
    hollow.IsDrawFrameOnly = 1;
    hollow.Render(m_dc.get(), {50, 70, 10, 24});
    Finish();
    EXPECT_TRUE(Filled({10, 13, 10, 13}, kRed));
    EXPECT_TRUE(Filled({27, 30, 10, 13}, kGreen));
    EXPECT_TRUE(Filled({10, 13, 21, 24}, kBlue));
    EXPECT_TRUE(Filled({27, 30, 21, 24}, kYellow));
    EXPECT_TRUE(Filled({13, 27, 10, 13}, kCyan)) << "top edge tiled";
    EXPECT_TRUE(Filled({13, 27, 21, 24}, kCyan)) << "bottom edge tiled";
    EXPECT_TRUE(Filled({10, 13, 13, 21}, kMagenta)) << "left edge tiled";
    EXPECT_TRUE(Filled({27, 30, 13, 21}, kMagenta));
    EXPECT_TRUE(Filled({13, 27, 13, 21}, kWhite)) << "centre tiled";
    EXPECT_TRUE(Near(At(30, 15), kGrey) && Near(At(9, 15), kGrey));
    EXPECT_TRUE(Filled({53, 67, 13, 21}, kGrey)) << "frame only";
    EXPECT_TRUE(Filled({50, 53, 10, 13}, kRed));
}

TEST_P(PictureDrawTest, ThreePartCapsAndTiledMiddle) {
    // 30 x 4: three 10-pixel cells red, green, blue; a 100-pixel frame gets 10-pixel caps
    // and the middle cell eight times.
    yoxtest::AddCellTexture("bar.png", 3, 1, 10, 4, {kRed, kGreen, kBlue});
    YOXGetImageSetMgr().LoadImageSet("bar.png", false)->AddImage("bar", {0, 30, 0, 4});
    CRenderObject_PictureFrame frame;
    frame.file = "bar.png";
    frame.name = "bar";
    // Type 1 cuts three parts across: 10-pixel caps at each end and the green middle cell tiled
    // over the remaining 80 pixels, eight times, drawn at the image's own 4-pixel height.
    frame.type = 1;
    frame.Render(m_dc.get(), {10, 110, 20, 40});
    // Type 0 with an image taller than the window also cuts three parts.
    AddNinePatch(true);
    CRenderObject_PictureFrame tall;
    tall.file = "nine.png";
    tall.name = "panel";
    // The window is only 6 tall but the image is 9 tall, so type 0 also cuts three parts across
    // and draws them at the full 9-pixel height, down to y = 59.
    tall.Render(m_dc.get(), {10, 40, 50, 56});
    Finish();
    EXPECT_TRUE(Filled({10, 20, 20, 24}, kRed));
    EXPECT_TRUE(Filled({20, 100, 20, 24}, kGreen));
    EXPECT_TRUE(Filled({100, 110, 20, 24}, kBlue));
    EXPECT_TRUE(Filled({10, 110, 24, 40}, kGrey)) << "one row of the image's height";
    EXPECT_TRUE(Filled({10, 13, 50, 53}, kRed)) << "H3: left third of the 9 x 9";
    EXPECT_TRUE(Filled({13, 37, 50, 53}, kCyan));
    EXPECT_TRUE(Filled({37, 40, 50, 53}, kGreen));
    EXPECT_TRUE(Filled({37, 40, 56, 59}, kYellow));  // the image's full height
}

TEST_P(PictureDrawTest, FrameWithoutItsImageDrawsNothing) {
    AddNinePatch(false);
    CRenderObject_PictureFrame frame;
    frame.file = "nine.png";
    frame.name = "missing";
    // The image set has no "missing" entry (the set was not even registered), so nothing is drawn.
    frame.Render(m_dc.get(), {0, 40, 0, 40});
    Finish();
    EXPECT_EQ(CountNot(kGrey), 0);
}

// Test names get the suffix OpenGL or Software from the parameter.
INSTANTIATE_TEST_SUITE_P(BothContexts, PictureDrawTest,
                         ::testing::Values(Kind::OpenGL, Kind::Software), [](const auto& info) {
                             return info.param == Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
