// Mirrored drawing: a negative sprite scale (or a target rectangle whose edges are given in
// reverse) draws the picture flipped on that axis, in both drawing contexts alike, also
// when clipped and when turned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/ITextureObject.h"
#include "render/CRenderObject_Pitcture.h"
#include "render/picture_helpers.h"
#include "render/widgets_draw_helpers.h"

namespace {

using yoxtest::kBlue;
using yoxtest::kGreen;
using yoxtest::kGrey;
using yoxtest::Kind;
using yoxtest::kRed;
using yoxtest::kYellow;

class MirrorDrawTest : public yoxtest::DrawTest {
protected:
    // 8 x 8 image of four 4 x 4 cells: red, green / blue, yellow.
    void SetUp() override {
        DrawTest::SetUp();
        m_nQuads = yoxtest::AddCellTexture("quads.png", 2, 2, 4, 4, {kRed, kGreen, kBlue, kYellow});
    }
    // A new frame cleared to grey after Finish.
    void NextFrame() {
        m_dc->BeginScene();
        m_dc->SetBlendMode(BM_REPLACE);
        m_dc->FillRect({0, kW, 0, kH}, kGrey);
    }
    // The four cells of a w x h picture drawn at (left, top): each cell's inner part (one
    // pixel kept clear of the cell borders, where samples may fall on either side) has the
    // expected colour, top left, top right, bottom left, bottom right.
    ::testing::AssertionResult Cells(int left, int top, int w, int h,
                                     const std::vector<YOXColor>& expected) const {
        const int cw = w / 2, ch = h / 2;
        for (int i = 0; i < 4; ++i) {
            const int x = left + (i % 2) * cw, y = top + (i / 2) * ch;
            const YOXRect inner{x + 1, x + cw - 1, y + 1, y + ch - 1};
            if (!Filled(inner, expected[size_t(i)]))
                return ::testing::AssertionFailure()
                       << "cell " << i << " at (" << x << ", " << y << ") is " << std::hex
                       << At(x + 1, y + 1) << ", expected " << expected[size_t(i)];
        }
        return ::testing::AssertionSuccess();
    }

    // The quads drawn by a picture with the given scales and angle into the window w.
    void DrawQuads(const YOXRect& w, float scaleX, float scaleY, float angle = 0.0f) {
        CRenderObject_Pitcture pic;
        pic.nBlendMode = BM_REPLACE;
        pic.sprite.SetFile("quads.png");
        pic.sprite.fScaleX = scaleX;
        pic.sprite.fScaleY = scaleY;
        pic.sprite.fRadia = angle;
        pic.Render(m_dc.get(), w);
    }

    uint32_t m_nQuads = 0;
};

struct MirrorCase {
    const char* name;
    float scaleX, scaleY;
    // Where the picture lands (left, top, size) and its cells in reading order.
    int left, top, w, h;
    std::vector<YOXColor> cells;
};

// A picture centred in the window (10, 50, 10, 50).
const MirrorCase kMirrorCases[] = {
    {"plain", 1, 1, 26, 26, 8, 8, {kRed, kGreen, kBlue, kYellow}},
    {"mirrored x", -1, 1, 26, 26, 8, 8, {kGreen, kRed, kYellow, kBlue}},
    {"mirrored y", 1, -1, 26, 26, 8, 8, {kBlue, kYellow, kRed, kGreen}},
    {"mirrored both", -1, -1, 26, 26, 8, 8, {kYellow, kBlue, kGreen, kRed}},
    {"mirrored x, scaled", -2, 2, 22, 22, 16, 16, {kGreen, kRed, kYellow, kBlue}},
    {"mirrored y, scaled", 3, -2, 18, 22, 24, 16, {kBlue, kYellow, kRed, kGreen}},
};

TEST_P(MirrorDrawTest, NegativeScalesFlipThePicture) {
    bool first = true;
    for (const MirrorCase& c : kMirrorCases) {
        SCOPED_TRACE(c.name);
        if (!first) NextFrame();
        first = false;
        DrawQuads({10, 50, 10, 50}, c.scaleX, c.scaleY);
        Finish();
        EXPECT_TRUE(Cells(c.left, c.top, c.w, c.h, c.cells));
        EXPECT_EQ(CountNot(kGrey), c.w * c.h) << "drawn outside its rectangle";
    }
}

TEST_P(MirrorDrawTest, MirroredPictureClippedByItsWindow) {
    // 16 x 8 mirrored, centred on an 8 x 8 window: (96, 112) clipped to (100, 108) shows
    // the inner halves of the flipped cells, green | red over yellow | blue.
    DrawQuads({100, 108, 10, 18}, -2, 1);
    Finish();
    EXPECT_TRUE(Filled({100, 103, 11, 13}, kGreen));
    EXPECT_TRUE(Filled({105, 108, 11, 13}, kRed));
    EXPECT_TRUE(Filled({100, 103, 15, 17}, kYellow));
    EXPECT_TRUE(Filled({105, 108, 15, 17}, kBlue));
    EXPECT_EQ(CountNot(kGrey), 64) << "drawn past the window";
}

TEST_P(MirrorDrawTest, MirroredAndTurned) {
    // Flipped to green, red / yellow, blue, then a quarter turn counter-clockwise: the right
    // column goes to the top, red, blue / green, yellow.
    DrawQuads({10, 50, 10, 50}, -2, 2, 1.5707964f);  // 16 x 16 about (30, 30)
    Finish();
    const int d = 4;  // the middle of each turned cell
    EXPECT_TRUE(Near(At(30 - d, 30 - d), kRed, 8)) << std::hex << At(30 - d, 30 - d);
    EXPECT_TRUE(Near(At(30 + d, 30 - d), kBlue, 8)) << std::hex << At(30 + d, 30 - d);
    EXPECT_TRUE(Near(At(30 - d, 30 + d), kGreen, 8)) << std::hex << At(30 - d, 30 + d);
    EXPECT_TRUE(Near(At(30 + d, 30 + d), kYellow, 8)) << std::hex << At(30 + d, 30 + d);
}

TEST_P(MirrorDrawTest, ReversedTargetEdgesOfEveryImageCall) {
    // The drawing context's own image calls: right before left mirrors, bottom above top
    // flips, whichever call draws.
    ITextureObject* tex = ctx->GetTextureMgr().GetTexture(m_nQuads)->GetTextureObject();
    const YOXRect source{0, 8, 0, 8};
    m_dc->DrawImage(tex, source, {18, 10, 0, 8}, yoxtest::kWhite);                // at (10, 0)
    m_dc->DrawImageScaled(tex, source, {30, 46, 16, 0}, yoxtest::kWhite);         // at (30, 0)
    m_dc->DrawImageRotated(tex, source, {66, 50, 16, 0}, yoxtest::kWhite, 0.0f);  // (50, 0)
    Finish();
    EXPECT_TRUE(Cells(10, 0, 8, 8, {kGreen, kRed, kYellow, kBlue})) << "DrawImage";
    EXPECT_TRUE(Cells(30, 0, 16, 16, {kBlue, kYellow, kRed, kGreen})) << "DrawImageScaled";
    EXPECT_TRUE(Cells(50, 0, 16, 16, {kYellow, kBlue, kGreen, kRed})) << "DrawImageRotated";
    EXPECT_EQ(CountNot(kGrey), 64 + 2 * 256);
}

INSTANTIATE_TEST_SUITE_P(BothContexts, MirrorDrawTest,
                         ::testing::Values(Kind::OpenGL, Kind::Software), [](const auto& info) {
                             return info.param == Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
