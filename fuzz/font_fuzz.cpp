// Reads arbitrary bytes as a ".fnt" file, writes what loaded and reads it again, and
// measures and draws a text with it. The resource folder holds a small glyph texture
// ("glyphs.png") and a face ("DejaVuSans.ttf"), so bitmap fonts that name the texture check
// their rectangles against a real one and vector fonts that name the face load it.
#include <cstdint>
#include <string_view>

#include "driver/YOXFuzzRoot.h"

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXTextureMgr.h"

namespace {

struct NullSink : IYOXGlyphSink {
    void AddGlyph(IYOXTexture*, const YOXRect&, const YOXRect&, YOXColor) override {}
};

// A 16 x 16 RGBA PNG: white, alpha rising from left to right.
constexpr std::string_view kGlyphsPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00"
    "\x00\x10\x08\x06\x00\x00\x00\x1f\xf3\xff\x61\x00\x00\x00\x3e\x49\x44\x41\x54\x78\xda"
    "\x63\xf8\xff\xff\x3f\x03\x10\x0b\x02\xb1\x12\x10\x1b\x03\xb1\x0b\x10\x87\x02\x71\x1a"
    "\x10\x97\x03\x71\x07\x10\xcf\x04\xe2\x55\x40\xbc\x1b\x88\xcf\x00\xf1\x5d\x20\x7e\xf7"
    "\x1f\xaa\x79\xd4\x80\x51\x03\x46\x0d\x18\x16\x06\x00\x00\x6c\x40\x7c\xae\x34\x32\xeb"
    "\x3f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    119);

CYOXContext& FuzzContext() {
    static YOXFuzzRoot root("font");
    static CYOXContext* context = [] {
        root.Write("glyphs.png", kGlyphsPng);
        root.Link("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf");
        CYOXContext* c = CYOXContext::Create();
        CYOXContext::SetCurrent(c);
        root.Apply(c->GetFileSystem());
        c->GetTextureMgr().SetTextureKind(YOX_TEXTURE_IMAGE);
        static NullSink sink;
        c->GetFontMgr().SetGlyphSink(&sink);
        return c;
    }();
    return *context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    CYOXContext& ctx = FuzzContext();
    CYOXMessage input;
    input.LoadBytes(data, static_cast<int>(size));
    CYOXFont font(&ctx.GetTextureMgr());
    if (!font.Serial(input)) return 0;
    CYOXMessage out;
    font.Serial(out);
    out.setMode(SM_READ);
    CYOXFont again(&ctx.GetTextureMgr());
    again.Serial(out);
    // No glyph source: a vector font has no glyphs, a bitmap font reads its rectangles.
    static const char16_t text[] = u"Ab 0\n\u4e2d*?";
    const char16_t* end = text + sizeof text / sizeof text[0] - 1;
    again.MeasureText(text, end);
    again.DrawText(text, end, {0, 100, 0, 100}, 0xFFFFFFFFu, TEXT_WRAP_JUSTIFIED);
    return 0;
}
