// Marking glyphs on a picture for a bitmap font made from an image: the rubber band
// shrunk to the inked pixels, the quarter-overlap rule, aligning, removing, the code of
// the "char" field and the font file written and read back.
#include <gtest/gtest.h>

#include "core/CFontImageMarks.h"
#include "editor/edit_fixture.h"

namespace {

// A 100 x 60 picture with two inked blobs: (10..19, 10..29) and (40..54, 12..31).
YOXImage Picture() {
    YOXImage image;
    image.width = 100;
    image.height = 60;
    image.pixels.assign(100 * 60, 0x00FFFFFFu);
    auto ink = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                image.pixels[size_t(y) * 100 + x] = 0x80FFFFFFu;
    };
    ink(10, 19, 10, 29);
    ink(40, 54, 12, 31);
    return image;
}

void Band(CFontImageMarks& m, YOXPoint a, YOXPoint b, bool aligned = false,
          bool* changed = nullptr) {
    m.Press(a);
    m.Move({(a.x + b.x) / 2, (a.y + b.y) / 2});
    const bool c = m.Release(b, aligned);
    if (changed) *changed = c;
}

TEST(FontImageMarks, BandsMakeGlyphsShrunkToTheirInk) {
    CFontImageMarks m;
    m.SetImage(Picture());
    struct Case {
        YOXPoint from, to;
        bool added;
        YOXRect rect;  // of the new glyph
    };
    const Case cases[] = {
        {{5, 5}, {30, 40}, true, {10, 19, 10, 29}},   // right and bottom: last inked column/row
        {{60, 50}, {35, 8}, true, {40, 54, 12, 31}},  // any direction
        {{5, 5}, {30, 15}, false, {}},                // 10 pixels high: nothing
        {{8, 8}, {25, 35}, false, {}},                // overlaps the first glyph wholly
        {{70, 5}, {90, 40}, true, {80, 80, 22, 22}},  // no ink: the band's centre alone
    };
    size_t count = 0;
    for (const Case& c : cases) {
        bool changed = false;
        Band(m, c.from, c.to, false, &changed);
        EXPECT_EQ(changed, c.added);
        if (c.added) {
            ++count;
            ASSERT_EQ(m.GetGlyphs().size(), count);
            EXPECT_EQ(m.GetGlyphs().back().rect, c.rect);
            EXPECT_EQ(m.GetGlyphs().back().code, 0u);
            EXPECT_EQ(m.GetCurrent(), int(count) - 1);  // the new glyph is current
        }
        EXPECT_EQ(m.GetGlyphs().size(), count);
    }
}

TEST(FontImageMarks, PickAlignRemoveAndFields) {
    CFontImageMarks m;
    m.SetImage(Picture());
    Band(m, {5, 5}, {30, 40});
    Band(m, {35, 8}, {60, 50});
    ASSERT_EQ(m.GetGlyphs().size(), 2u);
    EXPECT_TRUE(m.Press({12, 12}));  // the first glyph becomes current
    m.Release({12, 12}, false);
    EXPECT_EQ(m.GetCurrent(), 0);
    m.SetCurrentFields(CFontImageMarks::CodeOfText(u"A"), 2, -1);
    EXPECT_EQ(m.GetGlyphs()[0].code, 65u);
    EXPECT_EQ(m.GetGlyphs()[0].offsetX, 2);
    EXPECT_EQ(m.GetGlyphs()[0].offsetY, -1);
    EXPECT_EQ(CFontImageMarks::CodeOfText(u"中文"), 0x4E2Du);
    EXPECT_EQ(CFontImageMarks::CodeOfText(u""), 0u);

    // "Alinged": both glyphs overlapped by the band take the smallest top and largest
    // bottom of them and the band.
    bool changed = false;
    Band(m, {15, 20}, {45, 45}, true, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(m.GetGlyphs()[0].rect, YOXRect(10, 19, 10, 45));
    EXPECT_EQ(m.GetGlyphs()[1].rect, YOXRect(40, 54, 10, 45));
    EXPECT_EQ(m.GetGlyphs().size(), 2u);

    EXPECT_FALSE(m.RemoveAt({90, 55}));
    EXPECT_TRUE(m.RemoveAt({12, 12}));
    ASSERT_EQ(m.GetGlyphs().size(), 1u);
    EXPECT_EQ(m.GetCurrent(), -1);
    EXPECT_EQ(m.GetGlyphs()[0].rect.left, 40);
}

class FontImageFileTest : public EditorTest {};

TEST_F(FontImageFileTest, SavedFontKeepsCodesOffsetRectanglesAndLoadsBack) {
    CFontImageMarks m;
    m.SetImage(Picture());
    Band(m, {5, 5}, {30, 40});
    m.SetCurrentFields('a', 2, 3);
    Band(m, {35, 8}, {60, 50});
    m.SetCurrentFields(0x4E2D, 0, 0);
    ASSERT_TRUE(m.SaveFont(dir + "img.fnt", "pic.png", 24));

    CFontImageMarks back;
    std::string image;
    int height = 0;
    ASSERT_TRUE(back.LoadFont(dir + "img.fnt", &image, &height));
    EXPECT_EQ(image, "pic.png");
    EXPECT_EQ(height, 24);
    ASSERT_EQ(back.GetGlyphs().size(), 2u);
    EXPECT_EQ(back.GetGlyphs()[0].code, uint32_t('a'));
    EXPECT_EQ(back.GetGlyphs()[0].rect, YOXRect(8, 17, 7, 26));  // moved by the offsets
    EXPECT_EQ(back.GetGlyphs()[0].offsetX, 0);
    EXPECT_EQ(back.GetGlyphs()[1].code, 0x4E2Du);
    EXPECT_EQ(back.GetGlyphs()[1].rect, YOXRect(40, 54, 12, 31));
    EXPECT_FALSE(back.LoadFont(dir + "none.fnt", &image, &height));
    EXPECT_EQ(back.GetGlyphs().size(), 2u);
}

}  // namespace
