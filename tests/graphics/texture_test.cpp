// Texture objects (both kinds, CPU side) and texture entries.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/CYOXDC.h"
#include "graphics/CYOXImageTexture.h"
#include "graphics/CYOXOpenGLESTexture.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/YOXImage.h"
#include "graphics/graphics_test_helpers.h"
#include "services/YOXCoreCfg.h"

namespace {

// Each pixel records where it came from: red is x, green is y and blue is x + y, opaque.
std::vector<YOXColor> Ramp(int w, int h) {
    std::vector<YOXColor> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[y * w + x] = YOXMakeColor(x, y, x + y, 255);
    return p;
}

TEST(TextureObject, PowerOfTwoAllocation) {
    struct Case {
        int w, h, tw, th;
    };
    const Case cases[] = {
        {100, 60, 128, 64}, {1, 1, 1, 1}, {64, 64, 64, 64}, {65, 3, 128, 4}, {2, 1000, 2, 1024}};
    for (const Case& c : cases) {
        const auto px = Ramp(c.w, c.h);
        CYOXOpenGLESTexture t(px.data(), c.w, c.h, c.w);
        EXPECT_EQ(t.GetTextureWidth(), c.tw) << c.w;
        EXPECT_EQ(t.GetTextureHeight(), c.th) << c.h;
        EXPECT_EQ(t.GetWidth(), c.w);
        EXPECT_EQ(t.GetHeight(), c.h);
        // Image rows sit in the top-left corner; the rest is zero.
        EXPECT_EQ(t.GetPixels()[(c.h - 1) * c.tw + c.w - 1], px[(c.h - 1) * c.w + c.w - 1]);
        if (c.tw > c.w) {
            // The first padding pixel of row 0, and below the first padding row, are zero.
            EXPECT_EQ(t.GetPixels()[c.w], 0u);
        }
        if (c.th > c.h) {
            EXPECT_EQ(t.GetPixels()[c.h * c.tw], 0u);
        }
        YOXRect r;
        t.GetImageRect(r);
        EXPECT_EQ(r, YOXRect(0, c.w, 0, c.h));
        EXPECT_EQ(t.IsGLTexture(), 1);
    }
}

TEST(TextureObject, ImageKindKeepsItsSizeAndPixels) {
    const auto px = Ramp(5, 3);
    CYOXImageTexture t(px.data(), 5, 3, 5);
    // The image kind keeps 5 x 3 exactly, with no padding and GL name 0.
    EXPECT_EQ(t.GetTextureWidth(), 5);
    EXPECT_EQ(t.GetTextureHeight(), 3);
    EXPECT_EQ(t.IsGLTexture(), 0);
    EXPECT_EQ(t.GetGLName(), 0u);
    // ReleasePixels leaves an image kind's pixels in place.
    t.ReleasePixels();
    ASSERT_NE(t.GetPixels(), nullptr);
    EXPECT_EQ(std::vector<YOXColor>(t.GetPixels(), t.GetPixels() + 15), px);
}

TEST(TextureObject, ReleasePixelsDropsTheCpuCopy) {
    const auto px = Ramp(4, 4);
    CYOXOpenGLESTexture t(px.data(), 4, 4, 4);
    t.ReleasePixels();
    EXPECT_EQ(t.GetPixels(), nullptr);
    // After the release there is nothing to write into, so the blit gives 0.
    EXPECT_EQ(t.BlitPixels(0, 0, px.data(), 4, 4, 4, BM_REPLACE, 0), 0);
}

TEST(TextureObject, BlitPixelsClipsToTheAllocatedArea) {
    struct Case {
        const char* what;
        int x, y, w, h;
        int result;
        // Right and bottom are excluded, as in the checks below.
        YOXRect changed;  // area of the 8 x 8 texture that takes the block
    };
    const Case cases[] = {
        {"inside", 2, 3, 2, 2, 1, {2, 4, 3, 5}},
        {"over the left and top edges", -1, -1, 3, 3, 1, {0, 2, 0, 2}},
        {"over the right and bottom edges", 7, 6, 3, 3, 1, {7, 8, 6, 8}},
        {"wholly outside", 8, 0, 2, 2, 0, {}},
        {"far outside (script values)", 2147483600, -2147483600, 100, 100, 0, {}},
        {"empty", 1, 1, 0, 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CYOXOpenGLESTexture t(nullptr, 8, 8, 8);
        // One extra element keeps the buffer non-empty for the empty case.
        std::vector<YOXColor> block(static_cast<size_t>(std::max(c.w, 0)) * std::max(c.h, 0) + 1,
                                    YOXMakeColor(1, 2, 3));
        EXPECT_EQ(t.BlitPixels(c.x, c.y, block.data(), c.w, c.h, c.w, BM_REPLACE, 0), c.result);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool in = x >= c.changed.left && x < c.changed.right && y >= c.changed.top &&
                                y < c.changed.bottom;
                EXPECT_EQ(t.GetPixels()[y * 8 + x], in ? YOXMakeColor(1, 2, 3) : 0u)
                    << x << "," << y;
            }
    }
    CYOXOpenGLESTexture t(nullptr, 8, 8, 8);
    const YOXColor one = 1;
    // Invalid arguments give -1, unlike 0 for a block that lands nowhere: null pixels, a row
    // length below the width, a negative width.
    EXPECT_EQ(t.BlitPixels(0, 0, nullptr, 1, 1, 1, BM_REPLACE, 0), -1);
    EXPECT_EQ(t.BlitPixels(0, 0, &one, 2, 1, 1, BM_REPLACE, 0), -1);  // rows shorter than width
    EXPECT_EQ(t.BlitPixels(0, 0, &one, -1, 1, 1, BM_REPLACE, 0), -1);
}

TEST(TextureObject, BlitPixelsBlendsAndTakesTheBlockRowLength) {
    CYOXOpenGLESTexture t(nullptr, 4, 4, 4);
    // A 2 x 2 block inside rows of 3 pixels; the third pixel of each row is not part of it.
    const YOXColor block[6] = {YOXMakeColor(10, 0, 0), YOXMakeColor(20, 0, 0), 0xDEADBEEF,
                               YOXMakeColor(30, 0, 0), YOXMakeColor(40, 0, 0), 0xDEADBEEF};
    // With a row length of 3 the second block row starts at block[3].
    ASSERT_EQ(t.BlitPixels(1, 1, block, 2, 2, 3, BM_REPLACE, 0), 1);
    // Additive adds the block again: (1, 1) becomes 10 + 10 = 20 and (2, 2) becomes 40 + 40 = 80.
    ASSERT_EQ(t.BlitPixels(1, 1, block, 2, 2, 3, BM_ADDITIVE, 0), 1);
    EXPECT_EQ(t.GetPixels()[1 * 4 + 1], YOXMakeColor(20, 0, 0));
    EXPECT_EQ(t.GetPixels()[2 * 4 + 2], YOXMakeColor(80, 0, 0));
    // (3, 1), just right of the block, stays 0, so the third pixel of a block row is never copied.
    EXPECT_EQ(t.GetPixels()[1 * 4 + 3], 0u);
}

TEST(TextureObject, ShrinkToKeepsTheAspectRatio) {
    const auto px = Ramp(256, 128);
    CYOXOpenGLESTexture t(px.data(), 200, 100, 256);
    t.SetImageOffset(8, 4);
    // A 256 x 128 allocation shrinks by 4 to 64 x 32; the image goes from 200 x 100 to 50 x 25 and
    // the offset from (8, 4) to (2, 1), giving the rectangle (2, 52, 1, 26).
    t.ShrinkTo(64, 64);
    EXPECT_EQ(t.GetTextureWidth(), 64);
    EXPECT_EQ(t.GetTextureHeight(), 32);
    EXPECT_EQ(t.GetWidth(), 50);
    EXPECT_EQ(t.GetHeight(), 25);
    YOXRect r;
    t.GetImageRect(r);
    EXPECT_EQ(r, YOXRect(2, 52, 1, 26));
    // Nearest neighbour: pixel (x, y) of the result is source pixel (4x, 4y).
    EXPECT_EQ(t.GetPixels()[3 * 64 + 5], px[12 * 256 + 20]);
    // Already fits: nothing changes.
    t.ShrinkTo(64, 64);  // fits already: nothing changes
    EXPECT_EQ(t.GetTextureWidth(), 64);
    // A zero target size is refused.
    t.ShrinkTo(0, 10);  // refused
    EXPECT_EQ(t.GetTextureWidth(), 64);
}

class TextureEntryTest : public ::testing::Test {
protected:
    void SetUp() override { m_mgr.SetTextureKind(YOX_TEXTURE_OPENGL); }
    // Registers a new texture object of the current kind under name and returns its entry.
    IYOXTexture* Make(const std::vector<YOXColor>& px, int w, int h, const char* name) {
        auto obj = m_mgr.CreateTextureObject(px.data(), w, h, w, false);
        return m_mgr.GetTexture(
            m_mgr.Register(std::make_unique<IYOXTexture>(m_mgr, std::move(obj)), name));
    }
    YOXCoreCfg m_cfg;
    CYOXTextureMgr m_mgr{nullptr, &m_cfg};
};

TEST_F(TextureEntryTest, ReplaceAndSumColor) {
    std::vector<YOXColor> px = {YOXMakeColor(1, 2, 3, 255), YOXMakeColor(1, 2, 3, 0),
                                YOXMakeColor(1, 2, 4, 255), YOXMakeColor(1, 2, 3, 9)};
    IYOXTexture* t = Make(px, 2, 2, "a.png");
    ASSERT_NE(t, nullptr);
    // Pixels 0 and 3 match in red, green and blue with nonzero alpha; pixel 1 has alpha 0 and
    // pixel 2 has blue 4.
    EXPECT_EQ(t->SumColor(YOXMakeColor(1, 2, 3, 77)), 2);  // alpha 0 is not counted
    // No match gives 0 and leaves every pixel as it was.
    EXPECT_EQ(t->ReplaceColor(YOXMakeColor(9, 9, 9), YOXMakeColor(5, 5, 5), true), 0);
    EXPECT_EQ(std::vector<YOXColor>(t->GetTextureObject()->GetPixels(),
                                    t->GetTextureObject()->GetPixels() + 4),
              px);
    // With false, three pixels match on colour alone, including the one with alpha 0, and each
    // keeps its own alpha.
    EXPECT_EQ(t->ReplaceColor(YOXMakeColor(1, 2, 3, 1), YOXMakeColor(7, 8, 9, 100), false), 3);
    const YOXColor* p = t->GetTextureObject()->GetPixels();
    EXPECT_EQ(p[0], YOXMakeColor(7, 8, 9, 255));
    EXPECT_EQ(p[1], YOXMakeColor(7, 8, 9, 0));
    EXPECT_EQ(p[2], YOXMakeColor(1, 2, 4, 255));
    // With true the alpha is replaced too, so pixel 3 goes from alpha 9 to 100.
    EXPECT_EQ(t->ReplaceColor(YOXMakeColor(7, 8, 9), YOXMakeColor(1, 1, 1, 100), true), 3);
    EXPECT_EQ(p[3], YOXMakeColor(1, 1, 1, 100));
}

TEST_F(TextureEntryTest, GetPixelColorInsideTheAllocatedAreaOnly) {
    IYOXTexture* t = Make(Ramp(3, 3), 3, 3, "p.png");  // allocated 4 x 4
    // Ramp pixel (2, 1) is 2, 1, 3, 255.
    auto c = t->GetPixelColor(2, 1);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, (std::array<uint8_t, 4>{2, 1, 3, 255}));
    // Bounds are the 4 x 4 allocation, not the 3 x 3 image.
    EXPECT_TRUE(t->GetPixelColor(3, 3).has_value());  // padding, zero
    EXPECT_FALSE(t->GetPixelColor(4, 0).has_value());
    EXPECT_FALSE(t->GetPixelColor(0, 4).has_value());
    EXPECT_FALSE(t->GetPixelColor(-1, 0).has_value());
}

TEST_F(TextureEntryTest, SetMaskNeedsEqualAllocations) {
    IYOXTexture* a = Make(std::vector<YOXColor>(4, YOXMakeColor(10, 20, 30, 255)), 2, 2, "a");
    IYOXTexture* b = Make({YOXMakeColor(0, 0, 0, 0), YOXMakeColor(0, 0, 0, 50),
                           YOXMakeColor(0, 0, 0, 100), YOXMakeColor(0, 0, 0, 150)},
                          2, 2, "b");
    IYOXTexture* c = Make(std::vector<YOXColor>(9), 3, 3, "c");
    // c is allocated 4 x 4 and a 2 x 2, so the mask is refused.
    EXPECT_FALSE(a->SetMask(*c));
    ASSERT_TRUE(a->SetMask(*b));
    const YOXColor* p = a->GetTextureObject()->GetPixels();
    // a takes each alpha from b and keeps its own colour.
    EXPECT_EQ(p[0], YOXMakeColor(10, 20, 30, 0));
    EXPECT_EQ(p[3], YOXMakeColor(10, 20, 30, 150));
}

TEST_F(TextureEntryTest, CloneCopiesTheClippedRectangle) {
    IYOXTexture* t = Make(Ramp(8, 8), 8, 8, "r.png");
    // Columns 2 to 4 and rows 1 to 2: 3 x 2, allocated 4 wide; pixel 0 is source (2, 1) = 2, 1, 3
    // and pixel 4 + 2 is source (4, 2) = 4, 2, 6.
    auto clone = t->Clone({2, 5, 1, 3});
    ASSERT_NE(clone, nullptr);
    ITextureObject* o = clone->GetTextureObject();
    EXPECT_EQ(o->GetWidth(), 3);
    EXPECT_EQ(o->GetHeight(), 2);
    EXPECT_EQ(o->GetTextureWidth(), 4);
    EXPECT_EQ(o->GetPixels()[0], YOXMakeColor(2, 1, 3));
    EXPECT_EQ(o->GetPixels()[4 + 2], YOXMakeColor(4, 2, 6));
    // Rectangles from scripts are clipped to the texture; nothing left gives nothing.
    auto clipped = t->Clone({6, 100, -5, 2});
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->GetWidth(), 2);
    EXPECT_EQ(clipped->GetHeight(), 2);
    EXPECT_EQ(clipped->GetTextureObject()->GetPixels()[0], YOXMakeColor(6, 0, 6));
    // Left 8 is past the 8 pixel width: nothing is left and no clone is made.
    EXPECT_EQ(t->Clone({8, 20, 0, 4}), nullptr);
}

TEST_F(TextureEntryTest, SaveWritesTheVisibleImageAsPng) {
    IYOXTexture* t = Make(Ramp(5, 3), 5, 3, "s.png");
    t->GetTextureObject()->SetImageOffset(1, 0);
    // The visible image becomes columns 1 to 3 of all 3 rows.
    t->GetTextureObject()->SetWidth(3);
    const auto dir = std::filesystem::temp_directory_path() / "yox_texture_save";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "out.png").string();
    ASSERT_TRUE(t->Save(path.c_str()));
    const auto bytes = yoxtest::ReadFile(path);
    YOXImage image;
    ASSERT_TRUE(YOXDecodePNG(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 3);
    // Pixel 0 is source (1, 0) = 1, 0, 1, and (2, 2) is source (3, 2) = 3, 2, 5.
    EXPECT_EQ(image.pixels[0], YOXMakeColor(1, 0, 1));
    EXPECT_EQ(image.pixels[2 * 3 + 2], YOXMakeColor(3, 2, 5));
    // Saving into a missing folder fails.
    EXPECT_FALSE(t->Save((dir / "missing" / "x.png").string().c_str()));
    std::filesystem::remove_all(dir);
}

TEST_F(TextureEntryTest, ConvertsToTheCurrentKind) {
    IYOXTexture* t = Make(Ramp(3, 2), 3, 2, "k.png");
    ITextureObject* gl = t->GetTextureObject();
    ASSERT_EQ(gl->IsGLTexture(), 1);
    gl->SetImageOffset(1, 1);
    // After the kind changes, the next GetTextureObject returns a converted object of the image
    // kind.
    m_mgr.SetTextureKind(YOX_TEXTURE_IMAGE);
    ITextureObject* image = t->GetTextureObject();
    ASSERT_EQ(image->IsGLTexture(), 0);
    EXPECT_EQ(image->GetTextureWidth(), 4);  // the allocated size travels along
    EXPECT_EQ(image->GetTextureHeight(), 2);
    EXPECT_EQ(image->GetWidth(), 3);
    YOXRect r;
    image->GetImageRect(r);
    // Offset (1, 1) with a 3 x 2 image gives left 1, right 4, top 1, bottom 3.
    EXPECT_EQ(r, YOXRect(1, 4, 1, 3));
    EXPECT_TRUE(static_cast<CYOXTexturePixels*>(image)->IsConverted());
    // The 4 pixel row length is kept, so pixel 1 is source (1, 0) = 1, 0, 1.
    EXPECT_EQ(image->GetPixels()[1], YOXMakeColor(1, 0, 1));
}

}  // namespace
