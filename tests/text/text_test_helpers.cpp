/*
 * Builds test inputs for the font tests: the bytes of a vector-font description, a fake glyph
 * source whose create, render and release callbacks allocate, fill and delete one store per face,
 * and the FontTest fixture that links two system font files into the test folder. The static
 * FakeGlyphs settings steer FakeRender and are reset in every SetUp, so a test changes widths,
 * missing codes or the fixed height after SetUp and before any glyph is rendered. FakeFont sets
 * the fake source on a CYOXFont before calling Create.
 */
#include "text/text_test_helpers.h"

#include <filesystem>

#include "common/CYOXString.h"
#include "graphics/CYOXTextureMgr.h"
#include "services/YOXCoreCfg.h"

// Fields go in a fixed order inside one outer nested message: the size is written twice, and the
// glyph-set block is an empty string followed by eight zero int32 values.
Bytes VectorFontBytes(const std::string& face, const std::string& file, int size, int bold) {
    Bytes body;
    body.i32(size).i32(size);  // created size, size
    body.i32(0);               // reserved: an empty nested message
    body.str(face);
    body.i32(0);  // not a bitmap font
    Bytes glyphSet;
    glyphSet.str("");
    for (int b = 0; b < 8; ++b)
        glyphSet.i32(0);
    body.nested(glyphSet);
    body.i32(0);  // HasFrame
    body.str(file);
    body.i32(0);  // use-system-font
    body.i32(bold);
    Bytes whole;
    whole.nested(body);
    return whole;
}

namespace {

struct FakeFace {
    YOXCoreCfg store;
    std::vector<uint32_t> pixels;
};

// A size of zero or less yields a null face; the name and the other arguments are ignored.
void* FakeCreate(const char*, int& size, const void*, CYOXFont*) {
    return size > 0 ? new FakeFace : nullptr;
}

// Every call overwrites the face's one pixel buffer and store, so the returned config holds only
// until the next render on the same face. Width is the last matching entry in widths, else
// defaultWidth: with widths {{65,7},{65,9}}, code 65 gets 9. Height is fixedHeight when it is
// nonzero, else the requested size.
IYOXCoreCfg* FakeRender(void* face, uint32_t code, int size, CYOXFont*) {
    auto* f = static_cast<FakeFace*>(face);
    ++FakeGlyphs::renderCount;
    int w = FakeGlyphs::defaultWidth;
    for (auto& [c, width] : FakeGlyphs::widths)
        if (c == code) w = width;
    const int h = FakeGlyphs::fixedHeight ? FakeGlyphs::fixedHeight : size;
    bool missing = false;
    for (uint32_t m : FakeGlyphs::missing)
        missing = missing || m == code;
    // At least one pixel is allocated even for a zero width or height; a missing code still fills
    // the buffer but publishes null data.
    f->pixels.assign(static_cast<size_t>(std::max(1, w * h)), 0xFFFFFFFFu);
    f->store.SetInt("width", nullptr, w);
    f->store.SetInt("tex_width", nullptr, w);
    f->store.SetInt("height", nullptr, h);
    f->store.SetInt("tex_height", nullptr, h);
    f->store.SetObj("data", nullptr, missing ? nullptr : f->pixels.data());
    return &f->store;
}

void FakeRelease(void* face) {
    delete static_cast<FakeFace*>(face);
}

}  // namespace

// Restores the in-class defaults so static settings do not carry over from one test to the next.
void FakeGlyphs::Reset() {
    defaultWidth = 10;
    widths.clear();
    missing.clear();
    renderCount = 0;
    fixedHeight = 0;
}

YOXGlyphSource FakeGlyphs::Source() {
    return {&FakeCreate, &FakeRender, &FakeRelease};
}

// The links are made inside dir, which ContextTest's SetUp provides, so the base SetUp has to run
// first.
void FontTest::SetUp() {
    ContextTest::SetUp();
    FakeGlyphs::Reset();
    std::filesystem::create_symlink(kDejaVuFile, dir + "DejaVuSans.ttf");
    std::filesystem::create_symlink(kWqyFile, dir + "wqy-microhei.ttc");
    ctx->GetTextureMgr().SetTextureKind(YOX_TEXTURE_IMAGE);
}

void FontTest::TearDown() {
    ContextTest::TearDown();
}

std::unique_ptr<CYOXFont> FontTest::FakeFont(int size) {
    auto font = std::make_unique<CYOXFont>(&ctx->GetTextureMgr());
    font->SetGlyphSource(FakeGlyphs::Source());
    font->Create("fake", size, false, nullptr);
    return font;
}

// Lead bytes 0xE0 and above take the three-byte path, 0xC0 to 0xDF the two-byte path, and lower
// bytes pass through unchanged. For example, E4 B8 AD gives (4<<12)|(0x38<<6)|0x2D = 0x4E2D.
std::u16string FontTest::U(const char* utf8) {
    std::u16string out;
    // UTF-8 to UTF-16 for the test texts (no characters beyond the basic plane).
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        uint32_t c = *p++;
        if (c >= 0xE0) {
            c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if (c >= 0xC0) {
            c = ((c & 0x1F) << 6) | (p[0] & 0x3F);
            p += 1;
        }
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}
