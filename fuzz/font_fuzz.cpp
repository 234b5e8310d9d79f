// Reads arbitrary bytes as a ".fnt" file, writes what loaded and reads it again, and
// measures and draws a text with it.
#include <cstdint>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXTextureMgr.h"

namespace {

struct NullSink : IYOXGlyphSink {
    void AddGlyph(IYOXTexture*, const YOXRect&, const YOXRect&, YOXColor) override {}
};

CYOXContext& FuzzContext() {
    static CYOXContext* context = [] {
        CYOXContext* c = CYOXContext::Create();
        CYOXContext::SetCurrent(c);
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
