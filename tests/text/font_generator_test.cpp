// The bitmap font generator: which glyphs it makes and their cells, the packing into the
// texture, the ".fnt" bytes against the format table, and the engine loading the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "graphics/YOXFontGenerator.h"
#include "graphics/YOXImage.h"
#include "text/text_test_helpers.h"

namespace {

class FontGeneratorTest : public FontTest {
protected:
    // Uses EXPECT instead of ASSERT because a helper that returns a value cannot ASSERT. A bad
    // UTF-8 string is recorded as a failure and the options are still returned.
    YOXFontGenOptions Options(const char* face, int size, const char* utf8) {
        YOXFontGenOptions o;
        o.faceFile = face;
        o.size = size;
        EXPECT_TRUE(YOXCodesOfUtf8(utf8, o.codes));
        return o;
    }
    // Reads the whole file in binary; a file that cannot be opened yields an empty string.
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

// Every glyph: the engine's vector cell (advance wide, size * 16 / 13 high; a blank size /
// 4 by size), one free pixel around it, inside the texture and apart from the others.
TEST_F(FontGeneratorTest, GlyphCellsMatchTheVectorFontAndDoNotOverlap) {
    struct Case {
        const char* face;
        int size;
        const char* text;
        std::vector<uint32_t> missing;
    };
    const Case cases[] = {
        {kDejaVuFile, 24, "Hello, World! 0123", {}},
        {kDejaVuFile, 13, "Agj\x1f\xe4\xb8\xad", {0x1F, 0x4E2D}},  // 0x1F and "中" lacking
        {kWqyFile, 26, "中文字体 AB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size));
        YOXFontGenOptions o = Options(c.face, c.size, c.text);
        const YOXFontGenResult r = YOXGenerateBitmapFont(o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.missing, c.missing);
        // Every requested code must end up either placed or listed as missing, never both and
        // never dropped.
        EXPECT_EQ(r.glyphs.size() + r.missing.size(), o.codes.size());
        // The vector font of the same face and size.
        const std::string file = c.face == kDejaVuFile ? "DejaVuSans.ttf" : "wqy-microhei.ttc";
        // The size and file are part of the name, for example "v24DejaVuSans.ttf.fnt". This gives
        // each case its own vector font instead of a cached one from an earlier case.
        const std::string vectorName = "v" + std::to_string(c.size) + file + ".fnt";
        Put(vectorName, VectorFontBytes("v", file, c.size));
        CYOXFont* vector = ctx->GetFontMgr().GetFont(vectorName.c_str());
        ASSERT_NE(vector, nullptr);
        std::vector<YOXRect> placed;
        for (const auto& [code, rect] : r.glyphs) {
            YOXGlyph g;
            ASSERT_NE(vector->GetGlyph(code, false, &g), nullptr) << code;
            EXPECT_EQ(rect.Width(), g.Width()) << code;
            EXPECT_EQ(rect.Height(), g.Height()) << code;
            // The height uses integer division. At size 24 it is 384 / 13 = 29, at 13 it is 16,
            // and at 26 it is 32. The space, code 32, is exactly size high.
            EXPECT_EQ(rect.Height(), code == 32 ? c.size : c.size * 16 / 13) << code;
            // With right and bottom exclusive, these four bounds leave at least one untouched
            // pixel between every cell and the texture edge.
            EXPECT_GE(rect.left, 1);
            EXPECT_GE(rect.top, 1);
            EXPECT_LE(rect.right, r.width - 1);
            EXPECT_LE(rect.bottom, r.height - 1);
            for (const YOXRect& other : placed) {
                // Right edges are exclusive, so right + 2 <= other.left means at least two free
                // columns between neighbours, or one free pixel around each cell.
                const bool apart = rect.right + 2 <= other.left || other.right + 2 <= rect.left ||
                                   rect.bottom + 2 <= other.top || other.bottom + 2 <= rect.top;
                EXPECT_TRUE(apart) << "glyph " << code << " touches another";
            }
            placed.push_back(rect);
        }
        // Ink only inside the glyph rectangles.
        int inkOutside = 0, ink = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                // Only the top byte of each pixel is tested; any non-zero value there counts as
                // ink.
                if ((r.pixels[size_t(y) * r.width + x] >> 24) == 0) continue;
                ++ink;
                bool inside = false;
                for (const YOXRect& p : placed)
                    inside = inside || (x >= p.left && x < p.right && y >= p.top && y < p.bottom);
                inkOutside += !inside;
            }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(inkOutside, 0);
    }
}

TEST_F(FontGeneratorTest, TextureGrowsUntilTheGlyphsFitOrFailsWhenFixed) {
    YOXFontGenOptions o;
    o.faceFile = kWqyFile;
    o.size = 24;
    o.codes = YOXCommonHanzi(300);
    // Starting at 64 × 64, far too small for 300 cells, forces the texture to grow repeatedly.
    o.textureWidth = o.textureHeight = 64;
    const YOXFontGenResult grown = YOXGenerateBitmapFont(o);
    ASSERT_TRUE(grown.ok) << grown.error;
    EXPECT_EQ(grown.glyphs.size(), 300u);
    // 300 cells of about 26 x 31 pixels need more than 256 x 256, less than 1024 x 512.
    EXPECT_GT(int64_t(grown.width) * grown.height, 256 * 256);
    EXPECT_LE(int64_t(grown.width) * grown.height, 512 * 512);
    EXPECT_EQ(grown.pixels.size(), size_t(grown.width) * grown.height);

    // Keeping the texture fixed at 64 × 64 must fail, with an error that names the size.
    o.growTexture = false;
    const YOXFontGenResult fixed = YOXGenerateBitmapFont(o);
    EXPECT_FALSE(fixed.ok);
    EXPECT_NE(fixed.error.find("do not fit in 64 x 64"), std::string::npos) << fixed.error;
}

TEST_F(FontGeneratorTest, RefusesBadOptions) {
    // Each case changes a single field of a baseline that works, so every failure can be traced to
    // that one change.
    const YOXFontGenOptions good = Options(kDejaVuFile, 20, "A");
    struct Case {
        const char* what;
        void (*change)(YOXFontGenOptions&);
        const char* error;
    };
    const Case cases[] = {
        {"size 0", [](YOXFontGenOptions& o) { o.size = 0; }, "size"},
        {"size 401", [](YOXFontGenOptions& o) { o.size = 401; }, "size"},
        {"no codes", [](YOXFontGenOptions& o) { o.codes.clear(); }, "no characters"},
        {"texture 0", [](YOXFontGenOptions& o) { o.textureWidth = 0; }, "texture"},
        {"texture 8192", [](YOXFontGenOptions& o) { o.textureHeight = 8192; }, "texture"},
        {"missing face", [](YOXFontGenOptions& o) { o.faceFile = "/nonexistent.ttf"; },
         "cannot open"},
        {"not a face", [](YOXFontGenOptions& o) { o.faceFile = "/etc/hostname"; }, "cannot open"},
        {"no glyph at all", [](YOXFontGenOptions& o) { o.codes = {0x4E2D}; }, "none of"},
    };
    for (const Case& c : cases) {
        YOXFontGenOptions o = good;
        c.change(o);
        const YOXFontGenResult r = YOXGenerateBitmapFont(o);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
    }
    // Checks that the baseline itself still succeeds, so the failures above come from the changes
    // and not from the baseline.
    EXPECT_TRUE(YOXGenerateBitmapFont(good).ok);
}

TEST_F(FontGeneratorTest, ProgressIsReportedAndCanCancel) {
    YOXFontGenOptions o = Options(kDejaVuFile, 12, "");
    // The range 32 to 126 is inclusive: 126 − 32 + 1 = 95 codes.
    o.codes = YOXCodeRange(32, 126);  // 95 glyphs
    std::vector<std::pair<int, int>> calls;
    ASSERT_TRUE(YOXGenerateBitmapFont(o, [&](int done, int total) {
                    calls.emplace_back(done, total);
                    return true;
                }).ok);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), std::make_pair(0, 95));
    // Reporting starts at (0, 95) before any glyph is made and ends at (95, 95), with at least one
    // call in between.
    EXPECT_EQ(calls.back(), std::make_pair(95, 95));
    const YOXFontGenResult cancelled =
        YOXGenerateBitmapFont(o, [](int done, int) { return done == 0; });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
}

// The file written, byte for byte from the format table: codes "A" (65) and "I" (73) share
// bucket 1, "B" (66) is alone in bucket 2. Trees: middle code, greater codes, smaller.
TEST_F(FontGeneratorTest, FontFileBytesFollowTheFormat) {
    YOXFontGenOptions o = Options(kDejaVuFile, 20, "AIB");
    o.hasFrame = true;
    o.bold = true;
    o.fontFile = "fonts/dv.ttf";
    const YOXFontGenResult r = YOXGenerateBitmapFont(o);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.glyphs.size(), 3u);
    // Writes a node's marker, code and nested rectangle only. The caller writes the greater and
    // smaller children right after it.
    auto node = [&](Bytes& b, uint32_t code) {
        const YOXRect& rc = r.glyphs.at(code);
        Bytes rect;
        rect.i32(rc.left).i32(rc.right).i32(rc.top).i32(rc.bottom);
        b.i32(1).u32(code).nested(rect);
    };
    Bytes set;
    set.str("gen.png");
    set.i32(0);         // bucket 0: no node
    // Of 65 and 73, the root is 73. It has no greater code, so 65 becomes its smaller child.
    node(set, 73);      // bucket 1: "I" ...
    set.i32(0);         //   greater than 73: none
    node(set, 65);      //   smaller: "A"
    set.i32(0).i32(0);  //   "A" has no children
    node(set, 66);      // bucket 2: "B"
    set.i32(0).i32(0);
    // Buckets 3 to 7 are empty, giving eight in all, as in the hand-written font of the file
    // tests.
    for (int b = 3; b < 8; ++b)
        set.i32(0);
    Bytes body;
    body.i32(20).i32(20);  // created size, size
    body.i32(0);           // reserved, empty
    // The face name is not set in the options; it comes from the face file that was opened.
    body.str("DejaVu Sans");
    body.i32(1);  // bitmap
    body.nested(set);
    body.i32(1);  // HasFrame
    body.str("fonts/dv.ttf");
    body.i32(0);  // use-system-font
    body.i32(1);  // bold
    Bytes whole;
    whole.nested(body);

    // The in-memory bytes, the file written to disk and the decoded PNG are each checked against
    // the generator's result.
    EXPECT_EQ(YOXBitmapFontBytes(o, r, "gen.png"), whole.vec());
    std::string error;
    ASSERT_TRUE(YOXSaveBitmapFont(o, r, dir + "gen.fnt", dir + "gen.png", &error)) << error;
    EXPECT_EQ(Read(dir + "gen.fnt"), whole.text());
    const std::string png = Read(dir + "gen.png");
    YOXImage image;
    ASSERT_TRUE(YOXDecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image));
    EXPECT_EQ(image.width, r.width);
    EXPECT_EQ(image.height, r.height);
    EXPECT_EQ(image.pixels, r.pixels);
}

// The engine's font manager reads the written font as a bitmap font whose glyphs come
// from the image and measure like the vector face's.
TEST_F(FontGeneratorTest, EngineLoadsTheWrittenFont) {
    for (const char* face : {kDejaVuFile, kWqyFile}) {
        SCOPED_TRACE(face);
        const char* text = face == kDejaVuFile ? "Bitmap fonts, 42!" : "位图字体 ok";
        YOXFontGenOptions o = Options(face, 22, text);
        const YOXFontGenResult r = YOXGenerateBitmapFont(o);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string name = face == kDejaVuFile ? "bd" : "bw";
        std::string error;
        ASSERT_TRUE(YOXSaveBitmapFont(o, r, dir + name + ".fnt", dir + name + ".png", &error))
            << error;
        CYOXFont* font = ctx->GetFontMgr().GetFont((name + ".fnt").c_str());
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsBitmap());
        EXPECT_EQ(font->GetSize(), 22);
        // The font refers to its texture by the PNG name given to YOXSaveBitmapFont, not by its
        // full path.
        EXPECT_EQ(font->GetGlyphTextureName(), name + ".png");
        EXPECT_EQ(font->GetGlyphRects(), r.glyphs);
        YOXGlyph g;
        // Looks up the first entry of r.glyphs and expects its source to be that entry's
        // rectangle, in a texture as wide as the generated image.
        ASSERT_NE(font->GetGlyph(r.glyphs.begin()->first, false, &g), nullptr);
        EXPECT_EQ(g.source, r.glyphs.begin()->second);
        EXPECT_EQ(g.texture->GetTextureWidth(), r.width);

        Put(name + "v.fnt",
            VectorFontBytes("v", face == kDejaVuFile ? "DejaVuSans.ttf" : "wqy-microhei.ttc", 22));
        CYOXFont* vector = ctx->GetFontMgr().GetFont((name + "v.fnt").c_str());
        ASSERT_NE(vector, nullptr);
        const std::u16string t = U(text);
        int hb = 0, hv = 0;
        // Both the width and the height written through the third argument must match the vector
        // face at the same size.
        const int wb = font->MeasureText(t.data(), t.data() + t.size(), &hb);
        EXPECT_GT(wb, 50);
        EXPECT_EQ(wb, vector->MeasureText(t.data(), t.data() + t.size(), &hv));
        EXPECT_EQ(hb, hv);
    }
}

TEST(FontCharacterSets, CommonHanziAndUtf8Sets) {
    // Asking for more than the list holds returns all 3755 codes, with no duplicates.
    const std::vector<uint32_t> all = YOXCommonHanzi(5000);
    ASSERT_EQ(all.size(), 3755u);    // GB2312 level 1
    EXPECT_EQ(all[0], 0x554Au);      // 啊
    EXPECT_EQ(all[1], 0x963Fu);      // 阿
    EXPECT_EQ(all.back(), 0x5EA7u);  // 座
    EXPECT_EQ(std::set<uint32_t>(all.begin(), all.end()).size(), all.size());
    const std::vector<uint32_t> common = YOXCommonHanzi(3500);
    // A smaller count returns a prefix of the full list, in the same order.
    EXPECT_EQ(common, std::vector<uint32_t>(all.begin(), all.begin() + 3500));

    std::vector<uint32_t> codes;
    // Line breaks are dropped, and repeated codes keep only their first occurrence, so "a" and "中"
    // appear once each.
    ASSERT_TRUE(YOXCodesOfUtf8("abca\n中中é\r", codes));
    EXPECT_EQ(codes, (std::vector<uint32_t>{'a', 'b', 'c', 0x4E2D, 0xE9}));
    // Each input breaks UTF-8 in a different way: a byte that is never valid, a sequence cut
    // short, a lead byte followed by a non-continuation byte, and a stray continuation byte.
    for (const char* bad : {"\xff", "a\xe4\xb8", "\xc3(", "\x80"}) {
        std::vector<uint32_t> out;
        EXPECT_FALSE(YOXCodesOfUtf8(bad, out)) << bad;
    }
    // Only codes not already present are appended, once each: "b" is skipped and "z" is added a
    // single time, giving 6 codes.
    YOXMergeCodes(codes, {'b', 'z', 'z'});
    EXPECT_EQ(codes.back(), uint32_t('z'));
    EXPECT_EQ(codes.size(), 6u);
    // The range includes both ends; a start greater than the end gives an empty list.
    EXPECT_EQ(YOXCodeRange(31, 33), (std::vector<uint32_t>{31, 32, 33}));
    EXPECT_TRUE(YOXCodeRange(5, 4).empty());
}

}  // namespace
