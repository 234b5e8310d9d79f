// Lays out and draws arbitrary UTF-16 text (the bytes after the first three, as
// little-endian code units) with a FreeType face: measured, drawn in the draw mode the third
// byte picks at a width taken from the first byte, hit-tested and wrapped, and held by an
// edit box driven by a few keys. The second byte sets password, outline, letter spacing
// and the edit box's alignment. Texts are kept to 510 code units: every pass over the text
// costs per character, and longer texts reach no other code.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "driver/YOXFuzzRoot.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXTextureMgr.h"
#include "render/CRenderObject_EditBox.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"
#include "window/YOXKeyCodes.h"

namespace {

struct NullSink : IYOXGlyphSink {
    void AddGlyph(IYOXTexture*, const YOXRect&, const YOXRect&, YOXColor) override {}
};

struct Setup {
    CYOXContext* ctx;
    CYOXFont* font;
    CYOXWindow* window;
    CRenderObject_EditBox* edit;
};

// The font file: DejaVu Sans at 12 pixels, by its file beside the system's fonts.
std::string FontBytes() {
    auto i32 = [](std::string& s, int32_t v) { s.append(reinterpret_cast<char*>(&v), 4); };
    auto str = [&](std::string& s, const std::string& t) {
        i32(s, static_cast<int32_t>(t.size() + 1));
        i32(s, static_cast<int32_t>(t.size() + 1));
        s += t;
        s.push_back('\0');
    };
    std::string set, body, whole;
    str(set, "");
    for (int b = 0; b < 8; ++b)
        i32(set, 0);
    i32(body, 12);
    i32(body, 12);
    i32(body, 0);
    str(body, "DejaVu Sans");
    i32(body, 0);
    i32(body, static_cast<int32_t>(set.size()));
    i32(body, static_cast<int32_t>(set.size()));
    body += set;
    i32(body, 0);
    str(body, "DejaVuSans.ttf");
    i32(body, 0);
    i32(body, 0);
    i32(whole, static_cast<int32_t>(body.size()));
    i32(whole, static_cast<int32_t>(body.size()));
    return whole + body;
}

Setup& Get() {
    static Setup setup = [] {
        Setup s{};
        s.ctx = CYOXContext::Create();
        CYOXContext::SetCurrent(s.ctx);
        // A resource root of its own with the face and the font file.
        static YOXFuzzRoot root("text");
        root.Link("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf");
        root.Write("f.fnt", FontBytes());
        root.Apply(s.ctx->GetFileSystem());
        s.ctx->GetTextureMgr().SetTextureKind(YOX_TEXTURE_IMAGE);
        static NullSink sink;
        s.ctx->GetFontMgr().SetGlyphSink(&sink);
        s.font = s.ctx->GetFontMgr().GetFont("f.fnt");
        // Every glyph the inputs can ask for (each UTF-16 code unit, plain and outlined,
        // at the one pixel size used here) goes into the glyph cache once, now. Inputs then
        // never grow the cache, so an input that ends with more allocations than it began
        // with is a real leak and not the cache filling up.
        if (s.font)
            for (uint32_t code = 32; code <= 0xFFFF; ++code) {
                s.font->GetGlyph(code, false, nullptr);
                s.font->GetGlyph(code, true, nullptr);
            }
        s.window = s.ctx->CreateWindow();
        s.window->NormalAligned({0, 160, 0, 120});
        s.window->SetDirty();
        auto edit = std::make_unique<CRenderObject_EditBox>();
        s.edit = edit.get();
        s.window->AddRender(std::move(edit));
        return s;
    }();
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 1023) return 0;
    Setup& s = Get();
    if (!s.font) return 0;
    const int width = data[0];
    const int flags = data[1];
    const int mode = data[2] & 7;
    std::u16string text((size - 3) / 2, u'\0');
    std::memcpy(text.data(), data + 3, text.size() * 2);
    const char16_t* first = text.data();
    const char16_t* last = first + text.size();
    s.font->SetPassword(flags & 1);
    s.font->SetOutline(flags & 2, 0xFF000000u);
    s.font->SetLetterSpacing((flags >> 2) & 3);
    s.font->MeasureText(first, last);
    s.font->DrawText(first, last, {0, width, 0, 200}, ~0u, mode);
    s.font->HitTest(first, last, 0, width);
    s.font->WrapLines(first, last, width);

    s.edit->Aligned = flags >> 5;
    s.edit->readOnly = 0;
    s.edit->FontFile = "f.fnt";
    s.edit->SetText(text);
    s.edit->Layout();
    static const int keys[] = {YOXKEY_END,  YOXKEY_LEFT,   YOXKEY_UP,   YOXKEY_BACKSPACE,
                               YOXKEY_DOWN, YOXKEY_DELETE, YOXKEY_HOME, YOXKEY_RIGHT};
    for (int key : keys) {
        CYOXMessage msg;
        uint32_t code = static_cast<uint32_t>(key);
        msg.SerialUInt32(code);
        s.window->ProcMessage("OnKeyDown", msg, s.window);
    }
    // The next input starts from an empty edit box with the caret at 0, whatever this
    // input left behind.
    s.edit->SetText(u"");
    s.edit->Layout();
    return 0;
}
