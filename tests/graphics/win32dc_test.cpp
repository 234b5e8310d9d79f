// The software drawing context: pixels on its own RGBA32 surface.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "graphics/CYOXImageTexture.h"
#include "graphics/CYOXWin32DC.h"

namespace {

constexpr YOXColor kRed = YOXMakeColor(255, 0, 0);
constexpr YOXColor kGreen = YOXMakeColor(0, 255, 0);
constexpr YOXColor kBlue = YOXMakeColor(0, 0, 255);
constexpr YOXColor kWhite = YOXMakeColor(255, 255, 255);

class Win32DCTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Init returns 1 on success. With a null host the pixel buffer does not come from a host's
        // createBuffer, unlike in HostBufferIsUsedAndReleased.
        ASSERT_EQ(m_dc.Init(16, 12, nullptr), 1);
        Fill(0);
    }
    // Fill writes straight into the buffer, bypassing blend mode and clip, so it resets the whole
    // surface between the parts of a test.
    void Fill(YOXColor c) { std::fill(Px(), Px() + 16 * 12, c); }
    YOXColor* Px() { return m_dc.GetPixelBuffer(); }
    // Row-major with a fixed stride of 16, so it only fits the fixture's 16 x 12 surface. x must
    // be 0..15 and y 0..11; nothing checks this.
    YOXColor At(int x, int y) { return Px()[y * 16 + x]; }
    // The set of pixels equal to colour, as a picture of '#' and '.'.
    std::string Picture(YOXColor colour, const YOXRect& area) {
        std::string s;
        // YOXRect is (left, right, top, bottom) with right and bottom exclusive, so {0, 8, 1, 9}
        // gives 8 columns by 8 rows starting at row 1.
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                s += At(x, y) == colour ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    CYOXWin32DC m_dc;
};

// A 4 x 2 texture: red, green, blue, white / four greys.
CYOXImageTexture MakeTexture() {
    // Index 0..3 is texture row 0 and 4..7 is row 1. The last grey has alpha 128 so that copying
    // can be seen to carry alpha.
    const YOXColor px[8] = {kRed,
                            kGreen,
                            kBlue,
                            kWhite,
                            YOXMakeColor(10, 10, 10),
                            YOXMakeColor(20, 20, 20),
                            YOXMakeColor(30, 30, 30),
                            YOXMakeColor(40, 40, 40, 128)};
    return CYOXImageTexture(px, 4, 2, 4);
}

// A 0 x 0 request falls back to 64 x 64, and the clip starts as the whole surface. Clear fills
// with opaque grey 192. PushColor, PushTransform and CreateRecord all return 0 on this context.
TEST_F(Win32DCTest, SurfaceDefaults) {
    CYOXWin32DC dc;
    ASSERT_EQ(dc.Init(0, 0, nullptr), 1);
    EXPECT_EQ(dc.GetWidth(), 64);
    EXPECT_EQ(dc.GetHeight(), 64);
    EXPECT_EQ(dc.GetPixelBuffer()[64 * 64 - 1], 0u);
    YOXRect clip;
    dc.GetClipRect(clip);
    EXPECT_EQ(clip, YOXRect(0, 64, 0, 64));
    dc.Clear();
    EXPECT_EQ(dc.GetPixelBuffer()[0], YOXMakeColor(192, 192, 192, 255));
    EXPECT_EQ(dc.PushColor(kRed), 0);
    EXPECT_EQ(dc.PushTransform(1, 1, 2, 2), 0);
    EXPECT_EQ(dc.CreateRecord(), 0u);
}

TEST_F(Win32DCTest, DrawImagePutsTexelsAtExactPositions) {
    auto tex = MakeTexture();
    // The source is the whole texture, so texel (sx, sy) lands at (5 + sx, 3 + sy). Row 0's fourth
    // texel (white) goes to (8, 3), and row 1's second texel goes to (6, 4). Target right 9 and
    // bottom 5 are exclusive, so (9, 3) and (5, 5) stay 0.
    ASSERT_EQ(m_dc.DrawImage(&tex, {0, 4, 0, 2}, {5, 9, 3, 5}, kYOXWhite), 1);
    EXPECT_EQ(At(5, 3), kRed);
    EXPECT_EQ(At(8, 3), kWhite);
    EXPECT_EQ(At(6, 4), YOXMakeColor(20, 20, 20));
    EXPECT_EQ(At(8, 4), YOXMakeColor(40, 40, 40, 128));  // replace copies alpha too
    EXPECT_EQ(At(4, 3), 0u);
    EXPECT_EQ(At(9, 3), 0u);
    EXPECT_EQ(At(5, 5), 0u);
    // Source offset; the copied size is the smaller of source and target.
    Fill(0);
    // The source is 2 x 1 starting at texel (1, 1), and the copy is min(2, 10) by min(1, 10).
    // Greys 20 and 30 land at (0, 0) and (1, 0), and nothing goes beyond.
    m_dc.DrawImage(&tex, {1, 3, 1, 2}, {0, 10, 0, 10}, kYOXWhite);
    EXPECT_EQ(At(0, 0), YOXMakeColor(20, 20, 20));
    EXPECT_EQ(At(1, 0), YOXMakeColor(30, 30, 30));
    EXPECT_EQ(At(2, 0), 0u);
    EXPECT_EQ(At(0, 1), 0u);
}

TEST_F(Win32DCTest, TintModulatesTheImage) {
    auto tex = MakeTexture();
    m_dc.SetBlendMode(BM_REPLACE);
    // The tint multiplies each channel, so 255 keeps a channel and 0 removes it. The red texel
    // stays (255, 0, 0), and the white texel becomes the tint (255, 128, 0).
    m_dc.DrawImage(&tex, {0, 4, 0, 1}, {0, 4, 0, 1}, YOXMakeColor(255, 128, 0, 255));
    EXPECT_EQ(At(0, 0), YOXMakeColor(255, 0, 0));
    EXPECT_EQ(At(3, 0), YOXMakeColor(255, 128, 0));
}

TEST_F(Win32DCTest, ClippingKeepsTheLastRowAndColumn) {
    // The clip {2, 6, 3, 7} covers columns 2..5 and rows 3..6. Since the picture starts at row 1,
    // those rows are its third to sixth lines.
    m_dc.PushClipRect({2, 6, 3, 7}, false);
    m_dc.FillRect({0, 16, 0, 12}, kBlue);
    EXPECT_EQ(Picture(kBlue, {0, 8, 1, 9}),
              "........\n"
              "........\n"
              "..####..\n"
              "..####..\n"
              "..####..\n"
              "..####..\n"
              "........\n"
              "........\n");
    // Nested clips intersect; replace ignores the previous one.
    m_dc.PushClipRect({4, 10, 0, 4}, false);
    // The nested push intersects with the current clip: {2, 6, 3, 7} and {4, 10, 0, 4} give {4, 6,
    // 3, 4}.
    YOXRect clip;
    m_dc.GetClipRect(clip);
    EXPECT_EQ(clip, YOXRect(4, 6, 3, 4));
    // With the flag true, the clip becomes exactly the given rectangle, whatever was pushed
    // before.
    m_dc.PushClipRect({10, 12, 0, 1}, true);
    m_dc.GetClipRect(clip);
    EXPECT_EQ(clip, YOXRect(10, 12, 0, 1));
    m_dc.PopClipRect();
    m_dc.PopClipRect();
    m_dc.PopClipRect();
    m_dc.PopClipRect();  // one too many: stays the whole surface
    m_dc.GetClipRect(clip);
    EXPECT_EQ(clip, YOXRect(0, 16, 0, 12));
    // Without a clip the surface's last row and column are drawn.
    Fill(0);
    // With no clip pushed, the fill reaches (15, 11), the surface's last pixel.
    m_dc.FillRect({0, 16, 0, 12}, kGreen);
    EXPECT_EQ(At(15, 11), kGreen);
}

TEST_F(Win32DCTest, ImagesClipWithTheirSource) {
    auto tex = MakeTexture();
    // The clip starts one column right of the target. The image keeps its position rather than
    // shifting, so column 6 shows texel 1 (green). Because the clip has only row 0, image row 1 is
    // cut.
    m_dc.PushClipRect({6, 16, 0, 1}, false);
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, {5, 9, 0, 2}, kYOXWhite);
    EXPECT_EQ(At(5, 0), 0u);
    EXPECT_EQ(At(6, 0), kGreen);  // second texel, where clipping cut the first
    EXPECT_EQ(At(8, 0), kWhite);
    EXPECT_EQ(At(6, 1), 0u);
    m_dc.PopClipRect();
    // A target wholly outside draws nothing.
    EXPECT_EQ(m_dc.DrawImage(&tex, {0, 4, 0, 2}, {20, 24, 0, 2}, kYOXWhite), 0);
    EXPECT_EQ(m_dc.DrawImage(&tex, {0, 4, 0, 2}, {-10, -6, 0, 2}, kYOXWhite), 0);
}

TEST_F(Win32DCTest, SourceOutsideTheTextureDrawsNothingThere) {
    auto tex = MakeTexture();
    // Source rectangles come from files: beyond the texture there is nothing to read.
    m_dc.DrawImage(&tex, {2, 8, -1, 2}, {0, 6, 0, 3}, kYOXWhite);
    EXPECT_EQ(At(0, 0), 0u);  // row -1
    EXPECT_EQ(At(0, 1), kBlue);
    EXPECT_EQ(At(1, 1), kWhite);
    EXPECT_EQ(At(2, 1), 0u);  // column 4
    // A source wholly outside the 4 x 2 texture returns 0, and so does a null texture.
    EXPECT_EQ(m_dc.DrawImageScaled(&tex, {100, 2000, 5, 9}, {0, 16, 0, 12}, kYOXWhite), 0);
    EXPECT_EQ(m_dc.DrawImage(nullptr, {0, 1, 0, 1}, {0, 1, 0, 1}, kYOXWhite), 0);
}

TEST_F(Win32DCTest, ScaledImageSamplesNearest) {
    auto tex = MakeTexture();
    // A 2 x 1 source on an 8 x 2 target scales by 4 across and 2 down. Nearest sampling gives each
    // texel a 4 x 2 block: red in columns 0..3 and green in columns 4..7.
    m_dc.DrawImageScaled(&tex, {0, 2, 0, 1}, {0, 8, 0, 2}, kYOXWhite);
    EXPECT_EQ(Picture(kRed, {0, 8, 0, 2}), "####....\n####....\n");
    EXPECT_EQ(Picture(kGreen, {0, 8, 0, 2}), "....####\n....####\n");
}

TEST_F(Win32DCTest, RotatedImageTurnsTheWholeQuad) {
    // A 4 x 2 target turned by a quarter turn stands 2 wide and 4 high about its centre.
    const YOXColor px[2] = {kRed, kBlue};
    CYOXImageTexture tex(px, 2, 1, 2);
    m_dc.DrawImageRotated(&tex, {0, 2, 0, 1}, {4, 8, 4, 6}, kYOXWhite,
                          std::numbers::pi_v<float> / 2);
    // Counter-clockwise on screen: the left (red) half ends up below.
    EXPECT_EQ(Picture(kRed, {4, 8, 2, 8}),
              "....\n"
              "....\n"
              "....\n"
              ".##.\n"
              ".##.\n"
              "....\n");
    EXPECT_EQ(Picture(kBlue, {4, 8, 2, 8}),
              "....\n"
              ".##.\n"
              ".##.\n"
              "....\n"
              "....\n"
              "....\n");
    // Clipped: only the part inside the clip is drawn.
    Fill(0);
    // This clip starts at row 5, so the blue rows 3..4 are cut. Red at (5, 5) still shows.
    m_dc.PushClipRect({0, 16, 5, 12}, false);
    m_dc.DrawImageRotated(&tex, {0, 2, 0, 1}, {4, 8, 4, 6}, kYOXWhite,
                          std::numbers::pi_v<float> / 2);
    EXPECT_EQ(At(5, 3), 0u);
    EXPECT_EQ(At(5, 4), 0u);
    EXPECT_EQ(At(5, 5), kRed);
}

TEST_F(Win32DCTest, BlendModesGoThroughThePixelFunction) {
    Fill(YOXMakeColor(100, 100, 100, 255));
    m_dc.SetBlendMode(BM_ADDITIVE);
    // Additive adds each channel and saturates at 255: 100 + 200 gives 255, 100 + 50 gives 150,
    // and 100 + 0 gives 100.
    m_dc.FillRect({0, 1, 0, 1}, YOXMakeColor(200, 50, 0, 255));
    EXPECT_EQ(At(0, 0), YOXMakeColor(255, 150, 100, 255));
    m_dc.SetBlendMode(BM_BLEND);
    // Blend at alpha 128 keeps about 127/255 of the destination: 100 * 127 / 255 = 49.8, which
    // rounds to 50 in each colour channel. Alpha comes out as 191.
    m_dc.FillRect({1, 2, 0, 1}, YOXMakeColor(0, 0, 0, 128));
    EXPECT_EQ(At(1, 0), YOXMakeColor(50, 50, 50, 191));
    // SetBlendMode returns the mode in effect afterwards. The unknown value 42 leaves BM_BLEND in
    // place.
    EXPECT_EQ(m_dc.SetBlendMode(42), BM_BLEND);  // unknown: kept
    EXPECT_EQ(m_dc.GetBlendMode(), BM_BLEND);
    m_dc.SetBlendMode(BM_XOR_DEST);
    // XOR_DEST gives 155 from a destination of 100 in every colour channel, even though the source
    // is pure red. The source colour does not show, and alpha stays 255.
    m_dc.SetPixel({2, 0}, kRed);
    EXPECT_EQ(At(2, 0), YOXMakeColor(155, 155, 155, 255));
}

TEST_F(Win32DCTest, LinesRectanglesAndPixels) {
    // The horizontal line covers x 1..4 and the vertical line covers rows 2..4. Both ends of the
    // diagonal are drawn. The rectangle outline covers columns 8..11 and rows 0..2, so its
    // exclusive right and bottom are not drawn.
    m_dc.DrawHLine({1, 1}, 4, kRed);
    m_dc.DrawVLine({0, 2}, 3, kRed);
    m_dc.DrawLine({2, 3}, {6, 7}, kRed);
    m_dc.DrawRect({8, 12, 0, 3}, kRed);
    m_dc.SetPixel({15, 11}, kRed);
    // x 16 is just off the 16-wide surface, so SetPixel returns 0.
    EXPECT_EQ(m_dc.SetPixel({16, 0}, kRed), 0);
    EXPECT_EQ(Picture(kRed, {0, 16, 0, 12}),
              "........####....\n"
              ".####...#..#....\n"
              "#.......####....\n"
              "#.#.............\n"
              "#..#............\n"
              "....#...........\n"
              ".....#..........\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n"
              "...............#\n");
}

TEST_F(Win32DCTest, LinesFromFarAwayAreClippedCheaply) {
    // Endpoints near the int32 limits must still give the whole 16-pixel row at y 5.
    m_dc.DrawLine({-2000000000, 5}, {2000000000, 5}, kRed);
    EXPECT_EQ(Picture(kRed, {0, 16, 5, 6}), "################\n");
    m_dc.DrawLine({0, -2000000000}, {0, 2000000000}, kBlue);
    EXPECT_EQ(At(0, 11), kBlue);
    // Row 100 lies below the 12-row surface, so nothing is drawn and the call returns 0.
    EXPECT_EQ(m_dc.DrawHLine({0, 100}, 10, kRed), 0);
}

TEST_F(Win32DCTest, Ellipses) {
    // A 6 x 4 fill cuts only the four corner pixels. The 7 x 7 outline below is one pixel thick,
    // with three-pixel flat runs at each side.
    m_dc.FillEllipse({0, 6, 0, 4}, kRed);
    EXPECT_EQ(Picture(kRed, {0, 6, 0, 4}),
              ".####.\n"
              "######\n"
              "######\n"
              ".####.\n");
    Fill(0);
    m_dc.DrawEllipse({0, 7, 0, 7}, kRed);
    EXPECT_EQ(Picture(kRed, {0, 7, 0, 7}),
              "..###..\n"
              ".#...#.\n"
              "#.....#\n"
              "#.....#\n"
              "#.....#\n"
              ".#...#.\n"
              "..###..\n");
    EXPECT_EQ(m_dc.FillEllipse({0, 100000, 0, 5}, kRed), 0);  // too large: refused
}

// Rectangles from scripts and files may hold any int32: nothing overflows or reads
// outside the texture, and what lies on the surface is drawn.
TEST_F(Win32DCTest, ExtremeRectanglesAreSafe) {
    auto tex = MakeTexture();
    // huge spans every int32 value. flipped has right < left and bottom < top.
    const YOXRect huge(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX);
    const YOXRect flipped(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN);
    // The fill is clipped to the surface, returns 1, and reaches the last pixel.
    EXPECT_EQ(m_dc.FillRect(huge, kRed), 1);
    EXPECT_EQ(At(15, 11), kRed);
    m_dc.DrawImage(&tex, huge, huge, kYOXWhite);
    m_dc.DrawImage(&tex, {0, 4, 0, 2}, flipped, kYOXWhite);
    m_dc.DrawImageScaled(&tex, huge, {0, 16, 0, 12}, kYOXWhite);
    m_dc.DrawImageScaled(&tex, {0, 4, 0, 2}, huge, kYOXWhite);
    m_dc.DrawImageRotated(&tex, {0, 4, 0, 2}, huge, kYOXWhite, 1.0f);
    m_dc.DrawImageRotated(&tex, huge, {0, 16, 0, 12}, kYOXWhite, 1.0f);
    m_dc.DrawImageOutlined(&tex, {0, 4, 0, 2}, huge, kBlue, kYOXWhite);
    m_dc.DrawRect(huge, kBlue);
    m_dc.DrawEllipse(huge, kBlue);
    m_dc.DrawLine({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, kGreen);
    m_dc.DrawHLine({INT32_MAX, 3}, INT32_MAX, kGreen);
    // Invalidation of huge is clamped to the 16 x 12 surface.
    m_dc.InvalidateRect(huge, false);
    YOXRect invalid;
    m_dc.GetInvalidateRect(invalid);
    EXPECT_EQ(invalid, YOXRect(0, 16, 0, 12));
    // Replacing the clip with huge still leaves the fill covering exactly the surface, from (0, 0)
    // to (15, 11).
    m_dc.PushClipRect(huge, true);
    m_dc.FillRect(huge, kWhite);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(15, 11), kWhite);
}

TEST_F(Win32DCTest, InvalidationAndPresenting) {
    std::vector<std::pair<YOXRect, bool>> presented;
    int redraws = 0;
    CYOXDCHost host;
    host.present = [&](const YOXRect& r, bool whole) { presented.push_back({r, whole}); };
    host.requestRedraw = [&] { ++redraws; };
    CYOXWin32DC dc;
    ASSERT_EQ(dc.Init(20, 10, &host), 1);
    // Each rectangle grows by one pixel on every side and is then clamped to the 20 x 10 surface.
    // {2, 4, 2, 4} becomes {1, 5, 1, 5}, and {-5, 1, 8, 30} becomes {0, 2, 7, 10}. Their union is
    // {0, 5, 1, 10}.
    dc.InvalidateRect({2, 4, 2, 4}, false);
    dc.InvalidateRect({-5, 1, 8, 30}, false);
    YOXRect r;
    dc.GetInvalidateRect(r);
    EXPECT_EQ(r, YOXRect(0, 5, 1, 10));
    EXPECT_EQ(dc.IsDirty(), 1);
    // While SetInvalidate(true) is in effect, InvalidateRect leaves the accumulated rectangle
    // unchanged.
    dc.SetInvalidate(true);
    dc.InvalidateRect({10, 12, 0, 1}, false);
    dc.GetInvalidateRect(r);
    EXPECT_EQ(r, YOXRect(0, 5, 1, 10));
    dc.SetInvalidate(false);
    dc.InvalidateRect({10, 12, 0, 1}, true);  // kept out of the accumulated rectangle
    dc.GetInvalidateRect(r);
    EXPECT_EQ(r, YOXRect(0, 5, 1, 10));
    // The last rectangle is grown too: {10, 12, 0, 1} becomes {9, 13, -1, 2}, clamped to {9, 13,
    // 0, 2}.
    dc.GetLastInvalidateRect(r);
    EXPECT_EQ(r, YOXRect(9, 13, 0, 2));
    dc.RequestRedraw();
    EXPECT_EQ(redraws, 1);
    // Flip returns 0 and presents twice. First it presents the accumulated rectangle as a partial
    // update, then the full 20 x 10 surface with whole set. Afterwards the accumulated rectangle
    // is empty and IsDirty is 0.
    EXPECT_EQ(dc.Flip(), 0);
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[0], std::make_pair(YOXRect(0, 5, 1, 10), false));
    EXPECT_EQ(presented[1], std::make_pair(YOXRect(0, 20, 0, 10), true));
    dc.GetInvalidateRect(r);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(dc.IsDirty(), 0);
}

TEST_F(Win32DCTest, HostBufferIsUsedAndReleased) {
    // The host owns these 8 x 4 pixels. createBuffer must get the width, the height and depth 32.
    std::vector<YOXColor> buffer(8 * 4, 0);
    int released = 0;
    CYOXDCHost host;
    host.createBuffer = [&](int w, int h, int depth) {
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 4);
        EXPECT_EQ(depth, 32);
        return buffer.data();
    };
    host.releaseBuffer = [&](YOXColor* p) {
        EXPECT_EQ(p, buffer.data());
        ++released;
    };
    {
        CYOXWin32DC dc;
        ASSERT_EQ(dc.Init(8, 4, &host), 1);
        EXPECT_EQ(dc.GetPixelBuffer(), buffer.data());
        dc.FillRect({7, 8, 3, 4}, kRed);
    }
    // The fill at (7, 3) is index 3 * 8 + 7 = 31 of the host's vector. It is still there after the
    // context is gone, and releaseBuffer ran exactly once.
    EXPECT_EQ(buffer[3 * 8 + 7], kRed);
    EXPECT_EQ(released, 1);
}

}  // namespace
