// Text drawn by both drawing contexts (OpenGL headless on EGL, and the software context)
// compared with reference images in tests/fixtures/text/ (YOX_UPDATE_FIXTURES=1 rewrites
// them): Latin and Chinese text in several sizes and alignments, an outline, a password
// box and an edit box with its caret and a selection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXGLBatch.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXHeadlessGL.h"
#include "graphics/YOXImage.h"
#include "render/CRenderObject_EditBox.h"
#include "render/test_bytes.h"
#include "services/CFileSystem.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXKeyCodes.h"

namespace {

// The frame size is shared by the context setup, the pixel read-back, the PNG encoding and every
// comparison.
constexpr int kW = 240, kH = 160;
const std::string kFixtures = std::string(YOX_FIXTURE_DIR) + "/text/";

// The font file is the body nested once more. The body holds the size twice, the face name, a
// nested set made of an empty string and eight zero integers, and the file name, which is taken
// relative to the file system root.
Bytes FontFile(const std::string& face, const std::string& file, int size) {
    Bytes set;
    set.str("");
    for (int b = 0; b < 8; ++b)
        set.i32(0);
    Bytes body;
    body.i32(size).i32(size).i32(0).str(face).i32(0).nested(set).i32(0).str(file).i32(0).i32(0);
    Bytes whole;
    whole.nested(body);
    return whole;
}

// Decodes UTF-8 sequences of one, two or three bytes without checking continuation bytes, which is
// enough for the BMP text here; for example C3 A9 gives ((0x03) << 6) | 0x29 = 0xE9.
std::u16string U8(const char* utf8) {
    std::u16string out;
    for (auto p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        uint32_t c = *p++;
        if (c >= 0xE0) {
            c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if (c >= 0xC0) {
            c = ((c & 0x1F) << 6) | (p[0] & 0x3F);
            ++p;
        }
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

enum class Kind { OpenGL, Software };

class TextDrawTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so pattern then names the new directory.
        char pattern[] = "/tmp/yox_textdraw_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = std::string(pattern) + "/";
        // The fonts are linked into the temporary root, so the .fnt files can name them
        // relatively; the WenQuanYi file is linked as wqy.ttc, the name the wq fonts use.
        std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        m_dir + "DejaVuSans.ttf");
        std::filesystem::create_symlink("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                        m_dir + "wqy.ttc");
        for (int size : {13, 20, 24, 30}) {
            Write("dv" + std::to_string(size) + ".fnt",
                  FontFile("DejaVu Sans", "DejaVuSans.ttf", size));
            Write("wq" + std::to_string(size) + ".fnt",
                  FontFile("WenQuanYi Micro Hei", "wqy.ttc", size));
        }
        m_ctx = CYOXContext::Create();
        // The previous context is kept so TearDown can restore it.
        m_previous = CYOXContext::SetCurrent(m_ctx);
        m_ctx->GetFileSystem().SetRoot(m_dir);
        if (GetParam() == Kind::OpenGL) {
            auto gl = std::make_unique<CYOXOpenGLESDC>();
            gl->SetCfg(&m_cfg);
            m_dc = std::move(gl);
        } else {
            m_dc = std::make_unique<CYOXWin32DC>();
        }
        ASSERT_EQ(m_dc->Init(kW, kH, nullptr), 1);
        m_previousDC = YOXSetCurrentDC(m_dc.get());
        // Glyph pages are created as textures of the kind this drawing context can draw.
        m_ctx->GetTextureMgr().SetTextureKind(GetParam() == Kind::OpenGL ? YOX_TEXTURE_OPENGL
                                                                         : YOX_TEXTURE_IMAGE);
        m_dc->BeginScene();
        if (GetParam() == Kind::Software) m_dc->Clear();
        m_dc->SetBlendMode(BM_BLEND);
    }
    void TearDown() override {
        // Teardown runs in reverse order: the current drawing context is swapped back before ours
        // is destroyed, and the previous context is made current before ours is freed.
        YOXSetCurrentDC(m_previousDC);
        m_dc.reset();
        CYOXContext::SetCurrent(m_previous);
        CYOXContext::Free(m_ctx);
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& name, const Bytes& b) {
        // Binary mode keeps the bytes unchanged by newline translation.
        std::ofstream(m_dir + name, std::ios::binary) << b.text();
    }
    CYOXFont* Font(const char* name) {
        CYOXFont* f = m_ctx->GetFontMgr().GetFont(name);
        // EXPECT rather than ASSERT, because this returns a value; a failed load hands nullptr on
        // to the caller.
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void Text(CYOXFont* f, const char* utf8, const YOXRect& r, YOXColor c, int mode) {
        const std::u16string t = U8(utf8);
        f->DrawText(t.data(), t.data() + t.size(), r, c, mode);
    }
    std::vector<YOXColor> Finish() {
        m_dc->EndScene();
        if (auto* gl = dynamic_cast<CYOXOpenGLESDC*>(m_dc.get()))
            return gl->GetOwnContext() ? gl->GetOwnContext()->ReadPixels()
                                       : std::vector<YOXColor>{};
        const uint32_t* p = m_dc->GetPixelBuffer();
        return std::vector<YOXColor>(p, p + kW * kH);
    }
    // Compares the frame with the reference image of this scene and context, and with the
    // other context's reference (the two contexts may differ in a few edge pixels).
    void Check(const std::string& scene) {
        const std::vector<YOXColor> pixels = Finish();
        ASSERT_EQ(pixels.size(), size_t(kW * kH));
        const std::string mine = scene + (GetParam() == Kind::OpenGL ? "_gl.png" : "_sw.png");
        const std::string other = scene + (GetParam() == Kind::OpenGL ? "_sw.png" : "_gl.png");
        if (std::getenv("YOX_UPDATE_FIXTURES")) {
            // When the variable is set, the new reference is written before being read back below,
            // so the exact comparison passes on that run.
            const auto png = YOXEncodePNG(pixels.data(), kW, kH, kW);
            std::ofstream(kFixtures + mine, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), png.size());
        }
        const YOXImage reference = Load(mine);
        ASSERT_EQ(reference.width, kW) << mine;
        int differ = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            differ += pixels[i] != reference.pixels[i];
        EXPECT_EQ(differ, 0) << mine << ": pixels differ from the reference";
        const YOXImage second = Load(other);
        // The other context's reference is only used when it loads with the frame's width.
        if (second.width == kW) {
            int far = 0;
            for (size_t i = 0; i < pixels.size(); ++i)
                far += Distance(pixels[i], second.pixels[i]) > 96;
            // A pixel is far when some channel differs by more than 96; fewer than 240 * 160 / 100
            // = 384 such pixels are allowed.
            EXPECT_LT(far, kW * kH / 100) << other << ": the contexts disagree";
        }
        // Something was drawn besides the background.
        int drawn = 0;
        for (YOXColor p : pixels)
            drawn += p != YOXMakeColor(192, 192, 192, 255);
        EXPECT_GT(drawn, 200) << scene;
    }
    static YOXImage Load(const std::string& name) {
        std::ifstream in(kFixtures + name, std::ios::binary);
        // A missing file gives an empty string here, and the decode leaves the image as default
        // constructed.
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        YOXImage image;
        YOXDecodePNG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image);
        return image;
    }
    static int Distance(YOXColor a, YOXColor b) {
        int d = 0;
        // The channel distance is the largest per-byte difference over all four bytes; for example
        // 0xFF102030 and 0xFF102090 are 0x60 = 96 apart, which is not yet far.
        for (int s = 0; s < 32; s += 8)
            d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
        return d;
    }

    std::string m_dir;
    CYOXContext* m_ctx = nullptr;
    CYOXContext* m_previous = nullptr;
    CYOXDC* m_previousDC = nullptr;
    std::unique_ptr<CYOXDC> m_dc;
    YOXCoreCfg m_cfg;
};

constexpr YOXColor kBlack = YOXMakeColor(0, 0, 0);
constexpr YOXColor kNavy = YOXMakeColor(20, 30, 120);
constexpr YOXColor kRed = YOXMakeColor(200, 0, 0);

TEST_P(TextDrawTest, LatinSizesAndAlignments) {
    Text(Font("dv13.fnt"), "Left aligned, 13 px", {6, 234, 4, 30}, kBlack, TEXT_LEFT);
    Text(Font("dv20.fnt"), "Right 20", {6, 234, 24, 60}, kNavy, TEXT_RIGHT);
    Text(Font("dv30.fnt"), "Centre", {6, 234, 50, 100}, kRed, TEXT_CENTER);
    // At 13 pixels this sentence is too wide for the 228-pixel rectangle, so it wraps, and every
    // line but the last is justified.
    Text(Font("dv13.fnt"), "Justified and wrapped text fills each line but the last one.",
         {6, 234, 100, 160}, kBlack, TEXT_WRAP_JUSTIFIED);
    Check("latin");
}

TEST_P(TextDrawTest, ChineseWrappedAndCentred) {
    Text(Font("wq24.fnt"), "中文标题", {0, 240, 0, 30}, kRed, TEXT_CENTER);
    Text(Font("wq13.fnt"),
         "汉字排版：一段较长的中文文字在四百像素以内自动换行，中英混排 English words 也一样。",
         {6, 234, 34, 160}, kBlack, TEXT_WRAP_LEFT);
    Text(Font("wq20.fnt"), "右对齐", {6, 234, 130, 160}, kNavy, TEXT_RIGHT);
    Check("chinese");
}

TEST_P(TextDrawTest, Outline) {
    CYOXFont* f = Font("dv30.fnt");
    // Outline is a setting that stays on the font, so each use is switched off again after
    // drawing.
    f->SetOutline(true, kBlack);
    Text(f, "Outline", {10, 230, 20, 60}, YOXMakeColor(255, 220, 0), TEXT_LEFT);
    f->SetOutline(false, kBlack);
    CYOXFont* c = Font("wq24.fnt");
    c->SetOutline(true, YOXMakeColor(255, 255, 255));
    Text(c, "描边文字", {10, 230, 80, 120}, kNavy, TEXT_LEFT);
    c->SetOutline(false, 0);
    Check("outline");
}

// An edit box in a window: password, then an editable box with a selection and the caret.
TEST_P(TextDrawTest, EditBoxes) {
    CYOXWindowMgr& windows = m_ctx->GetWindowMgr();
    CYOXWindow* root = m_ctx->CreateWindow();
    root->NormalAligned({0, kW, 0, kH});
    root->SetDirty();
    windows.SetRoot(root);
    auto addBox = [&](const YOXRect& r) {
        CYOXWindow* w = m_ctx->CreateWindow();
        root->AddChild(w);
        w->NormalAligned(r);
        w->SetDirty();
        // The edit box window is marked as able to take focus.
        w->SetBit(STATUS_IsCanFocus);
        auto box = std::make_unique<CRenderObject_EditBox>();
        CRenderObject_EditBox* edit = box.get();
        edit->FontFile = "dv20.fnt";
        edit->normalTextColour = {0, 0, 0, 255};
        edit->selectTextColour = {255, 255, 255, 255};
        edit->selectBrushColour = {40, 80, 200, 255};
        edit->cursorColour = {200, 0, 0, 255};
        // The window takes ownership of the render object; edit stays as a plain pointer for
        // setting text and reading the selection.
        w->AddRender(std::move(box));
        return std::make_pair(w, edit);
    };
    auto [pw, password] = addBox({10, 230, 10, 40});
    password->isPassword = 1;
    password->Text = "secret";
    auto [ew, edit] = addBox({10, 230, 60, 150});
    edit->readOnly = 0;
    edit->Aligned = 4;
    edit->Text = "Edit me: selected words and a caret";
    windows.SetCapture(ew);
    // Each key is sent straight to the edit box window as an OnKeyDown message holding the key
    // code as a 32-bit integer.
    auto key = [&](int k) {
        CYOXMessage m;
        uint32_t code = static_cast<uint32_t>(k);
        m.SerialUInt32(code);
        ew->ProcMessage("OnKeyDown", m, ew);
    };
    key(YOXKEY_HOME);
    // Home and then nine Right presses put the caret after "Edit me: ", which is 9 characters.
    for (int i = 0; i < 9; ++i)
        key(YOXKEY_RIGHT);
    // keyState is indexed by key code minus one; 255 marks Shift as held while the next 14 Right
    // presses extend the selection over "selected words" (8 + 1 + 5 characters).
    m_ctx->GetSystemBridge().keyState[YOXKEY_SHIFT - 1] = 255;
    key(YOXKEY_SHIFT);
    for (int i = 0; i < 14; ++i)
        key(YOXKEY_RIGHT);
    // Shift is released again before rendering.
    m_ctx->GetSystemBridge().keyState[YOXKEY_SHIFT - 1] = 0;
    ASSERT_EQ(edit->GetSelEnd() - edit->GetSelStart(), 14);
    windows.Render(*m_dc);
    Check("editbox");
}

// Text from one glyph page adds no state changes of its own: strings, lines and alignments
// drawn one after another continue one run, so a frame has one command per batch the glyph
// quads fill.
TEST_P(TextDrawTest, OneGlyphPageIsOneCommandPerBatch) {
    auto* gl = dynamic_cast<CYOXOpenGLESDC*>(m_dc.get());
    if (!gl) GTEST_SKIP() << "the software context has no commands";
    CYOXFont* font = Font("dv13.fnt");
    // Each glyph is a quad of 6 vertices, so a batch holds kMaxVertices / 6 quads.
    const int perBatch = CYOXGLBatch::kMaxVertices / 6;
    for (const int strings : {1, 12, 34, 35, 70}) {
        gl->BeginScene();
        gl->SetBlendMode(BM_BLEND);
        for (int i = 0; i < strings; ++i) {
            const int mode = i % 3 == 0 ? TEXT_LEFT : i % 3 == 1 ? TEXT_RIGHT : TEXT_WRAP_LEFT;
            // Tops cycle through 10 rows of 15 pixels, so every string stays inside the 160-pixel
            // frame.
            const int top = (i % 10) * 15;
            Text(font, "abcdefghij", {0, kW, top, top + 15}, kBlack, mode);
        }
        gl->EndScene();
        const int quads = gl->GetLastFrameVertexCount() / 6;
        // Every letter is one quad, so alignment and wrapping add no quads of their own.
        EXPECT_EQ(quads, strings * 10);
        // The expected count is quads divided by perBatch, rounded up; for example 350 quads with
        // 100 per batch give (350 + 99) / 100 = 4.
        EXPECT_EQ(gl->GetLastFrameCommandCount(), (quads + perBatch - 1) / perBatch) << strings;
    }
    // All the letters sit on one glyph page, which the command count above relies on.
    EXPECT_EQ(font->GetPageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothContexts, TextDrawTest,
                         ::testing::Values(Kind::OpenGL, Kind::Software), [](const auto& info) {
                             return info.param == Kind::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
