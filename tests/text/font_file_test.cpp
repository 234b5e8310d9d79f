// ".fnt" files of both kinds, read and written byte by byte; the font manager.
#include <filesystem>

#include "graphics/CYOXTextureMgr.h"
#include "graphics/IYOXTexture.h"
#include "text/text_test_helpers.h"

namespace {

// Builds one rectangle record: four 32-bit ints in left, right, top, bottom order, wrapped as a
// single nested block so it can be appended to a glyph node.
Bytes Rect(int l, int r, int t, int b) {
    Bytes inner;
    inner.i32(l).i32(r).i32(t).i32(b);
    Bytes out;
    out.nested(inner);
    return out;
}

// A bitmap font over "glyphs.png" with 'A' (65) and 'I' (73) in bucket 1 and '0' (48) in
// bucket 0: the writer puts the middle code of a bucket at the root, greater codes first.
Bytes BitmapFontBytes() {
    // The glyph set starts with the texture name, then holds eight bucket trees. Each node is a 1
    // marker, the code, its rectangle, then its greater and smaller children, where a 0 stands for
    // no child. The bucket numbers here match the code modulo 8: 48 goes to bucket 0, and 65 and
    // 73 go to bucket 1.
    Bytes set;
    set.str("glyphs.png");
    // bucket 0: '0'
    set.i32(1).u32(48).append(Rect(0, 8, 0, 12)).i32(0).i32(0);
    // bucket 1: root 'I', no greater codes, 'A' as the smaller one
    set.i32(1).u32(73).append(Rect(8, 12, 0, 12)).i32(0);
    // 'A' is the smaller child of 'I', and its own two children are both empty.
    set.i32(1).u32(65).append(Rect(12, 22, 0, 12)).i32(0).i32(0);
    // Buckets 2 to 7 hold no tree, so each is a single 0, which makes eight buckets in all.
    for (int b = 2; b < 8; ++b)
        set.i32(0);
    Bytes body;
    // The fields are created size 12, size 12, reserved 0, an empty face name, bitmap flag 1, the
    // glyph set, HasFrame 1, an empty font file, use-system-font 0 and bold 0. This is the same
    // order that FontFileBytesFollowTheFormat lays out.
    body.i32(12).i32(12).i32(0).str("").i32(1).nested(set).i32(1).str("").i32(0).i32(0);
    Bytes whole;
    whole.nested(body);
    return whole;
}

// Every one of the w × h pixels gets the same colour, whose top byte is FF. The bitmap tests call
// this with 32 × 16, which the texture test relies on when it snapshots 32 * 16 pixels.
void WritePng(const std::string& path, int w, int h) {
    // A small opaque image through the texture code's PNG writer.
    CYOXTextureMgr mgr;
    // The kind is set before CreateTextureObject so that the object is made as an image texture.
    mgr.SetTextureKind(YOX_TEXTURE_IMAGE);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0xFF336699u);
    auto object = mgr.CreateTextureObject(px.data(), w, h, w, true);
    IYOXTexture entry(mgr, std::move(object));
    // ASSERT_TRUE in a void helper only returns from the helper. The test that called it keeps
    // running unless it checks HasFatalFailure.
    ASSERT_TRUE(entry.Save(path.c_str()));
}

}  // namespace

using FontFileTest = FontTest;

TEST_F(FontFileTest, VectorFontReadsEveryFieldAndWritesTheSameBytes) {
    const Bytes bytes = VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 26, 1);
    Put("latin.fnt", bytes);
    // Names given to the manager and to SaveToFile resolve inside the test directory, as the
    // ReadFile(dir + ...) comparison below shows.
    CYOXFont* font = ctx->GetFontMgr().GetFont("latin.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSize(), 26);
    EXPECT_EQ(font->GetCreatedSize(), 26);
    EXPECT_STREQ(font->GetFaceName(), "DejaVu Sans");
    EXPECT_STREQ(font->GetFontFile(), "DejaVuSans.ttf");
    EXPECT_FALSE(font->IsBitmap());
    // The trailing 1 passed to VectorFontBytes is the only input that differs from the defaults,
    // and the test expects it to come back as IsBold().
    EXPECT_TRUE(font->IsBold());
    EXPECT_EQ(font->GetHeight(), 26);

    ASSERT_TRUE(font->SaveToFile("copy.fnt"));
    // The round trip must reproduce the input exactly, so every field that is read must also be
    // written back in the same order and width.
    EXPECT_EQ(ReadFile(dir + "copy.fnt"), bytes.text());
}

TEST_F(FontFileTest, BitmapFontReadsItsGlyphTreesAndWritesTheSameBytes) {
    // The image is written before the font loads, because the font names glyphs.png as its
    // texture.
    WritePng(dir + "glyphs.png", 32, 16);
    const Bytes bytes = BitmapFontBytes();
    Put("digits.fnt", bytes);
    CYOXFont* font = ctx->GetFontMgr().GetFont("digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsBitmap());
    EXPECT_TRUE(font->HasFrame());
    EXPECT_EQ(font->GetGlyphTextureName(), "glyphs.png");
    ASSERT_EQ(font->GetGlyphRects().size(), 3u);
    EXPECT_EQ(font->GetGlyphRects().at(65), (YOXRect{12, 22, 0, 12}));
    EXPECT_EQ(font->GetGlyphRects().at(73), (YOXRect{8, 12, 0, 12}));
    EXPECT_EQ(font->GetGlyphRects().at(48), (YOXRect{0, 8, 0, 12}));

    ASSERT_TRUE(font->SaveToFile("copy.fnt"));
    EXPECT_EQ(ReadFile(dir + "copy.fnt"), bytes.text());

    // Measured from the glyph rectangles; "B" has no glyph.
    const std::u16string text = u"AIB0";
    EXPECT_EQ(font->MeasureText(text.data(), text.data() + text.size()), 10 + 4 + 8);
}

TEST_F(FontFileTest, BitmapFontLeavesTheSharedTextureAsItIs) {
    WritePng(dir + "glyphs.png", 32, 16);
    Put("digits.fnt", BitmapFontBytes());
    CYOXTextureMgr& textures = ctx->GetTextureMgr();
    // The image is loaded through the texture manager first, and its pixels are copied out before
    // the font is loaded and draws with it.
    const uint32_t handle = textures.LoadTexture("glyphs.png");
    IYOXTexture* shared = textures.GetTexture(handle);
    ASSERT_NE(shared, nullptr);
    const std::vector<uint32_t> before(shared->PeekTextureObject()->GetPixels(),
                                       shared->PeekTextureObject()->GetPixels() + 32 * 16);
    CYOXFont* font = ctx->GetFontMgr().GetFont("digits.fnt");
    ASSERT_NE(font, nullptr);
    font->SetOutline(true, 0xFF000000u);
    const std::u16string text = u"A0I";
    // The sink collects the quads that are drawn. It is unset right after drawing, so later draws
    // do not write into the fixture's sink.
    ctx->GetFontMgr().SetGlyphSink(&sink);
    font->DrawText(text.data(), text.data() + 3, {0, 100, 0, 20}, kYOXWhite, 0);
    ctx->GetFontMgr().SetGlyphSink(nullptr);
    EXPECT_FALSE(sink.quads.empty());
    const uint32_t* after = shared->PeekTextureObject()->GetPixels();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after));
    EXPECT_EQ(shared->GetWidth(), 32);
    EXPECT_EQ(shared->GetHeight(), 16);
}

TEST_F(FontFileTest, DamagedFilesAreRefused) {
    const std::string good = VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 20).text();
    // Each entry is broken in the way its comment names. The last one overwrites bytes 8 to 11 of
    // an otherwise valid file.
    const std::vector<std::string> damaged = {
        "",
        good.substr(0, good.size() - 3),                         // cut short
        good.substr(0, 8),                                       // only the lengths
        std::string("\xff\xff\xff\x7f", 4),                      // a huge length
        std::string(good).replace(8, 4, "\x00\x00\x00\x80", 4),  // negative size
    };
    int i = 0;
    for (const std::string& bytes : damaged) {
        // Every damaged file gets its own name (bad0 to bad4), so no result can come back from an
        // earlier load of the same path.
        const std::string name = "bad" + std::to_string(i++) + ".fnt";
        WriteFile(dir + name, bytes);
        EXPECT_EQ(ctx->GetFontMgr().GetFont(name.c_str()), nullptr) << name;
    }
    // Refused loads leave nothing registered in the manager.
    EXPECT_EQ(ctx->GetFontMgr().GetFontCount(), 0);
    EXPECT_EQ(ctx->GetFontMgr().GetFont("missing.fnt"), nullptr);
    EXPECT_EQ(ctx->GetFontMgr().GetFont(""), nullptr);
}

TEST_F(FontFileTest, ManagerSharesOneFontPerPathAndScalesThem) {
    Put("a.fnt", VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 20));
    Put("b.fnt", VectorFontBytes("DejaVu Sans", "DejaVuSans.ttf", 10));
    CYOXFontMgr& mgr = ctx->GetFontMgr();
    CYOXFont* a = mgr.GetFont("a.fnt");
    ASSERT_NE(a, nullptr);
    // Asking for the same path again returns the same object rather than a second font.
    EXPECT_EQ(mgr.GetFont("a.fnt"), a);
    mgr.SetScale(2.0f);
    CYOXFont* b = mgr.GetFont("b.fnt");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(mgr.GetFontCount(), 2);
    EXPECT_EQ(a->GetHeight(), 40);
    EXPECT_EQ(b->GetHeight(), 20);  // fonts loaded later get the manager's scale
    mgr.SetScale(0.5f);
    // The expected values show the second SetScale acting on the already scaled height: 20 × 2 =
    // 40, then 40 × 0.5 = 20.
    EXPECT_EQ(a->GetHeight(), 20);
}
