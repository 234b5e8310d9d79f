// Glyphs: FreeType advances, the glyph cache pages, outline entries, fallbacks and limits.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "graphics/CYOXGlyphPage.h"
#include "graphics/IYOXTexture.h"
#include "text/text_test_helpers.h"

namespace {

// FreeType's own advance of code at size pixels (auto-hinted as the engine loads it).
int FreeTypeAdvance(const char* file, uint32_t code, int size) {
    FT_Library lib;
    FT_Face face;
    // EXPECT_EQ is used rather than ASSERT_EQ because gtest's fatal assertions only work in
    // functions that return void, and this helper returns an int.
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, file, 0, &face), 0);
    // The size is given in 26.6 fixed point (size * 64) at 72 dpi on both axes, so one point is
    // one pixel and the face is set to exactly size pixels.
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_FORCE_AUTOHINT), 0);
    // advance.x is in 26.6 fixed point, so adding 32 (half a pixel) before shifting right by 6
    // rounds to the nearest pixel: 832 gives 13, 800 (12.5) gives 13, 799 gives 12.
    const int advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return advance;
}

}  // namespace

using FontGlyphTest = FontTest;

// The glyph cell for 'A' is 32 rows at size 26, while a blank is size / 4 wide (26 / 4 = 6) and
// exactly size high; the widths test relies on the same size / 4 rule.
TEST_F(FontGlyphTest, Size26GivesCellsOf32RowsAndBlanksOf6Pixels) {
    Put("f.fnt", VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 26));
    CYOXFont* font = ctx->GetFontMgr().GetFont("f.fnt");
    ASSERT_NE(font, nullptr);
    YOXGlyph g;
    ASSERT_NE(font->GetGlyph('A', false, &g), nullptr);
    EXPECT_EQ(g.Height(), 32);
    ASSERT_NE(font->GetGlyph(' ', false, &g), nullptr);
    EXPECT_EQ(g.Width(), 6);
    EXPECT_EQ(g.Height(), 26);
}

TEST_F(FontGlyphTest, WidthsFollowFreeTypeAdvances) {
    struct Case {
        const char* fnt;
        const char* face;
        const char* file;
        const char* system;
        const char* text;
        int size;
    };
    const Case cases[] = {
        {"dv13.fnt", "DejaVu Sans", "DejaVuSans.ttf", kDejaVuFile, "Hello, World!", 13},
        {"dv26.fnt", "DejaVu Sans", "DejaVuSans.ttf", kDejaVuFile, "Wavy jigsaw QUIZ 0123", 26},
        {"wq20.fnt", "WenQuanYi Micro Hei", "wqy-microhei.ttc", kWqyFile, "中文排版测试Ab", 20},
        {"wq32.fnt", "WenQuanYi Micro Hei", "wqy-microhei.ttc", kWqyFile, "汉字，标点。", 32},
    };
    for (const Case& c : cases) {
        Put(c.fnt, VectorFontBytes(c.face, c.file, c.size));
        CYOXFont* font = ctx->GetFontMgr().GetFont(c.fnt);
        ASSERT_NE(font, nullptr) << c.fnt;
        const std::u16string text = U(c.text);
        int expected = 0;
        for (char16_t ch : text) {
            // Spaces are not compared with FreeType but with size / 4, for example 3 at size 13
            // and 6 at size 26; every other character must match FreeType's auto-hinted advance at
            // the same pixel size.
            const int advance = ch == u' ' ? c.size / 4 : FreeTypeAdvance(c.system, ch, c.size);
            EXPECT_EQ(font->Advance(ch), advance) << c.fnt << " " << int(ch);
            expected += advance;
        }
        // The whole string must measure as the plain sum of its advances, so with zero letter
        // spacing nothing such as kerning is added between characters.
        EXPECT_EQ(font->MeasureText(text.data(), text.data() + text.size()), expected) << c.fnt;
    }
}

TEST_F(FontGlyphTest, LetterSpacingAndPasswordMode) {
    Put("f.fnt", VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 20));
    CYOXFont* font = ctx->GetFontMgr().GetFont("f.fnt");
    ASSERT_NE(font, nullptr);
    const std::u16string ab = u"ab", stars = u"**";
    const int plain = font->MeasureText(ab.data(), ab.data() + 2);
    font->SetLetterSpacing(3);
    // Spacing is added after every character, the last one included: two characters with spacing 3
    // give plain + 6, not plain + 3.
    EXPECT_EQ(font->MeasureText(ab.data(), ab.data() + 2), plain + 6);
    font->SetLetterSpacing(0);
    font->SetPassword(true);
    const int masked = font->MeasureText(ab.data(), ab.data() + 2);
    font->SetPassword(false);
    // In password mode each character measures as '*', so "ab" masked equals "**" measured
    // normally.
    EXPECT_EQ(masked, font->MeasureText(stars.data(), stars.data() + 2));
    // This guards against a pass where masking changes nothing, since 'a' and 'b' are narrower or
    // wider than '*'.
    EXPECT_NE(masked, plain);
}

TEST_F(FontGlyphTest, CharactersMissingFromTheFaceDrawAsQuestionMark) {
    Put("f.fnt", VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 20));
    CYOXFont* font = ctx->GetFontMgr().GetFont("f.fnt");
    ASSERT_NE(font, nullptr);
    const std::u16string han = U("中"), q = u"?";
    EXPECT_EQ(font->MeasureText(han.data(), han.data() + 1),
              font->MeasureText(q.data(), q.data() + 1));
    // The face has no glyph for this character, so the two widths could also match by both being
    // zero; this check excludes that.
    EXPECT_GT(font->MeasureText(q.data(), q.data() + 1), 0);
}

TEST_F(FontGlyphTest, MissingQuestionMarkEndsTheFallback) {
    auto font = FakeFont(12);
    FakeGlyphs::missing = {'x', '?'};
    YOXGlyph g;
    EXPECT_EQ(font->GetGlyph('x', false, &g), nullptr);
    EXPECT_EQ(font->GetGlyph('?', false, &g), nullptr);
    const std::u16string text = u"axb";
    // 'a' and 'b' give 10 each, and 'x' adds nothing because its '?' fallback is missing as well,
    // so the total is 20.
    EXPECT_EQ(font->MeasureText(text.data(), text.data() + 3), 20);
    // The answer is kept: the face is not asked again.
    const int asked = FakeGlyphs::renderCount;
    EXPECT_EQ(font->GetGlyph('x', false, &g), nullptr);
    EXPECT_EQ(FakeGlyphs::renderCount, asked);
}

TEST_F(FontGlyphTest, OutlineGlyphIsASecondEntryTwoPixelsLarger) {
    Put("f.fnt", VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 20));
    CYOXFont* font = ctx->GetFontMgr().GetFont("f.fnt");
    ASSERT_NE(font, nullptr);
    YOXGlyph plain, outline;
    ASSERT_NE(font->GetGlyph('W', false, &plain), nullptr);
    ASSERT_NE(font->GetGlyph('W', true, &outline), nullptr);
    EXPECT_EQ(outline.Width(), plain.Width() + 2);
    EXPECT_EQ(outline.Height(), plain.Height() + 2);
    // The outline is a separate cache entry with its own rectangle, so the page holds two glyphs
    // for 'W'.
    EXPECT_NE(outline.source, plain.source);
    EXPECT_EQ(font->GetPage(0)->GetGlyphCount(), 2);
    // The dilated glyph covers at least as many pixels as the glyph.
    auto opaque = [](const YOXGlyph& g) {
        // Pages are 512 pixels wide, hence the row stride of 512; a pixel counts as covered when
        // its top byte (alpha) is non-zero.
        const uint32_t* px = g.texture->PeekTextureObject()->GetPixels();
        int n = 0;
        for (int y = g.source.top; y < g.source.bottom; ++y)
            for (int x = g.source.left; x < g.source.right; ++x)
                n += (px[y * 512 + x] >> 24) != 0;
        return n;
    };
    EXPECT_GT(opaque(outline), opaque(plain));
}

TEST_F(FontGlyphTest, PagesFillThenANewPageIsAddedAndGlyphsAreReused) {
    auto font = FakeFont(100);
    FakeGlyphs::defaultWidth = 100;
    // 102 x 102 cells: 25 to a 512 x 512 page.
    YOXGlyph first;
    // 30 glyphs of 100 pixels: 512 / 102 gives 5 cells per row and 5 rows, so 25 fill the first
    // page and the remaining 5 go on a second.
    for (uint32_t code = 1000; code < 1030; ++code) {
        YOXGlyph g;
        ASSERT_NE(font->GetGlyph(code, false, &g), nullptr) << code;
        if (code == 1000) first = g;
    }
    EXPECT_EQ(font->GetPageCount(), 2);
    EXPECT_EQ(font->GetPage(0)->GetGlyphCount(), 25);
    EXPECT_EQ(font->GetPage(1)->GetGlyphCount(), 5);
    const int rendered = FakeGlyphs::renderCount;
    YOXGlyph again;
    ASSERT_NE(font->GetGlyph(1000, false, &again), nullptr);
    // A cached glyph is returned with the same texture and rectangle without rendering it again.
    EXPECT_EQ(FakeGlyphs::renderCount, rendered);
    EXPECT_EQ(again.texture, first.texture);
    EXPECT_EQ(again.source, first.source);
    // Scaling empties the pages; they fill again from the start.
    font->SetScale(1.0f);
    EXPECT_EQ(font->GetPage(0)->GetGlyphCount(), 0);
    ASSERT_NE(font->GetGlyph(1000, false, &again), nullptr);
    EXPECT_EQ(FakeGlyphs::renderCount, rendered + 1);
}

TEST_F(FontGlyphTest, AFullCacheStartsOverAndForgetsEveryGlyph) {
    auto font = FakeFont(100);
    FakeGlyphs::defaultWidth = 100;
    // 25 glyphs to a page: the first glyph after the last page is full empties the cache.
    const uint32_t full = 25 * CYOXFont::kMaxGlyphPages;
    for (uint32_t code = 1000; code < 1000 + full; ++code)
        ASSERT_NE(font->GetGlyph(code, false, nullptr), nullptr) << code;
    EXPECT_EQ(font->GetPageCount(), CYOXFont::kMaxGlyphPages);
    YOXGlyph latest;
    ASSERT_NE(font->GetGlyph(1000 + full, false, &latest), nullptr);
    EXPECT_EQ(font->GetPageCount(), CYOXFont::kMaxGlyphPages);
    // The overflowing glyph does not add a page: the cache keeps the page count, and the first
    // page starts over holding just this glyph.
    EXPECT_EQ(font->GetPage(0)->GetGlyphCount(), 1);
    EXPECT_EQ(latest.texture, font->GetPage(0)->GetTexture());
    // A glyph from before is rendered again into the fresh page, not found where its
    // old rectangle now holds another glyph.
    const int rendered = FakeGlyphs::renderCount;
    YOXGlyph first;
    ASSERT_NE(font->GetGlyph(1000, false, &first), nullptr);
    // Glyph 1000 is not found in the old index, since its rectangle now belongs to the latest
    // glyph; it is rendered again and placed in a new rectangle on the first page.
    EXPECT_EQ(FakeGlyphs::renderCount, rendered + 1);
    EXPECT_EQ(font->GetPage(0)->GetGlyphCount(), 2);
    EXPECT_NE(first.source, latest.source);
}

TEST_F(FontGlyphTest, GlyphsLargerThanAPageAreSkippedWithoutNewPages) {
    auto font = FakeFont(20);
    FakeGlyphs::widths = {{'W', 511}, {'w', 510}};
    YOXGlyph g;
    // At 511 pixels, 'W' plus 2 pixels of cell padding is 513, over the 512-pixel page, so it is
    // refused before any page is created.
    EXPECT_EQ(font->GetGlyph('W', false, &g), nullptr);
    EXPECT_EQ(font->GetPageCount(), 0);
    EXPECT_EQ(font->GetGlyph('w', true, &g), nullptr);  // outline needs 4 more
    EXPECT_EQ(font->GetPageCount(), 0);
    // 510 + 2 is exactly 512, so the plain 'w' fits and the first page is created.
    ASSERT_NE(font->GetGlyph('w', false, &g), nullptr);
    EXPECT_EQ(font->GetPageCount(), 1);
    // A glyph that cannot fit is refused again without a second page being added.
    EXPECT_EQ(font->GetGlyph('W', false, &g), nullptr);
    EXPECT_EQ(font->GetPageCount(), 1);
}

TEST_F(FontGlyphTest, HugeSizesGetNoFace) {
    Put("huge.fnt", VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 1500));
    CYOXFont* font = ctx->GetFontMgr().GetFont("huge.fnt");
    ASSERT_NE(font, nullptr);
    YOXGlyph g;
    EXPECT_EQ(font->GetGlyph('A', false, &g), nullptr);
    const std::u16string text = u"AB";
    // Without a face no character has a glyph, not even the '?' fallback, so every character
    // measures 0.
    EXPECT_EQ(font->MeasureText(text.data(), text.data() + 2), 0);
}

TEST_F(FontGlyphTest, SystemFacesAreFoundThroughFontconfigWithTheChineseFallback) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"DejaVu Sans", "DejaVuSans.ttf"},      {"Microsoft YaHei", "wqy-microhei.ttc"},
        {"SimSun", "wqy-microhei.ttc"},         {"宋体", "wqy-microhei.ttc"},
        {"No Such Face 123", "DejaVuSans.ttf"}, {"", "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        // The returned value is a full path, so only the file name is searched for within it.
        const std::string file = YOXFindSystemFaceFile(c.name, false);
        EXPECT_NE(file.find(c.file), std::string::npos) << c.name << " -> " << file;
    }
    // A system face (empty font file) draws through the matched file.
    Put("sys.fnt", VectorFontBytes("\xcb\xce\xcc\xe5", "", 20));  // "宋体" in GB2312
    CYOXFont* font = ctx->GetFontMgr().GetFont("sys.fnt");
    ASSERT_NE(font, nullptr);
    const std::u16string han = U("中");
    // A font with an empty file name draws through the file matched for its face name, so its
    // advance equals FreeType's advance of the same character from the WenQuanYi file.
    EXPECT_EQ(font->MeasureText(han.data(), han.data() + 1), FreeTypeAdvance(kWqyFile, 0x4E2D, 20));
}
