// A bitmap font made by the generator draws the same text as the vector face it came from
// at the same size (software drawing context), and matches its reference image in
// tests/fixtures/text/ (YOX_UPDATE_FIXTURES=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/YOXDCRegistry.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/YOXFontGenerator.h"
#include "graphics/YOXImage.h"
#include "text/text_test_helpers.h"

namespace {

// Two lines of text fit the 320 × 100 frame: the first box spans 6 to 46, and the second, 46
// pixels lower, spans 52 to 92.
constexpr int kW = 320, kH = 100;
// YOX_FIXTURE_DIR has to be defined when the tests are compiled; reference images are read from
// its text subfolder.
const std::string kFixtures = std::string(YOX_FIXTURE_DIR) + "/text/";

class FontGeneratorDrawTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // The DC must report 1 from Init before it becomes current. Font drawing then goes into
        // m_dc until TearDown puts the previous DC back.
        ASSERT_EQ(m_dc.Init(kW, kH, nullptr), 1);
        m_previousDC = YOXSetCurrentDC(&m_dc);
    }
    void TearDown() override {
        YOXSetCurrentDC(m_previousDC);
        FontTest::TearDown();
    }
    // Draws the lines with font into a fresh frame and returns its pixels.
    std::vector<YOXColor> Draw(CYOXFont* font, const std::vector<std::string>& lines) {
        // Each Draw starts a fresh scene and clears it, so the second call in a case does not draw
        // over the first.
        m_dc.BeginScene();
        m_dc.Clear();
        m_dc.SetBlendMode(BM_BLEND);
        // The first line is left-aligned and every later line is centred. All boxes run from x = 8
        // to kW − 8 = 312.
        int top = 6;
        int mode = TEXT_LEFT;
        for (const std::string& line : lines) {
            const std::u16string t = U(line.c_str());
            font->DrawText(t.data(), t.data() + t.size(), {8, kW - 8, top, top + 40},
                           YOXMakeColor(20, 20, 90), mode);
            top += 46;
            mode = TEXT_CENTER;
        }
        m_dc.EndScene();
        // The buffer is copied out because the next Draw reuses the same DC and overwrites it.
        const uint32_t* p = m_dc.GetPixelBuffer();
        return std::vector<YOXColor>(p, p + kW * kH);
    }
    // Returns the largest difference over the four 8-bit fields of a packed colour. For example,
    // 0xFF141E5A against 0xFF1E1E5A gives 10.
    static int Distance(YOXColor a, YOXColor b) {
        int d = 0;
        for (int s = 0; s < 32; s += 8)
            d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
        return d;
    }
    // Pixels whose channels differ by more than 24.
    static int Differing(const std::vector<YOXColor>& a, const std::vector<YOXColor>& b) {
        int n = 0;
        // Indexes b by positions in a, so b must be at least as long as a.
        for (size_t i = 0; i < a.size(); ++i)
            n += Distance(a[i], b[i]) > 24;
        return n;
    }
    void CheckReference(const std::string& name, const std::vector<YOXColor>& pixels) {
        // With the variable set, the reference is rewritten first and then read back, so the
        // comparison always runs against what is on disk.
        if (std::getenv("YOX_UPDATE_FIXTURES")) {
            const auto png = YOXEncodePNG(pixels.data(), kW, kH, kW);
            std::ofstream(kFixtures + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        std::ifstream in(kFixtures + name, std::ios::binary);
        // A missing file reads as an empty string; decoding that fails, and the ASSERT below
        // reports the name.
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        YOXImage reference;
        ASSERT_TRUE(
            YOXDecodePNG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), reference))
            << name;
        ASSERT_EQ(reference.width, kW);
        ASSERT_EQ(reference.height, kH);
        // The tolerance is 320 × 100 / 200 = 160 pixels, or half a percent of the frame.
        EXPECT_LE(Differing(pixels, reference.pixels), kW * kH / 200) << name;
    }

    CYOXWin32DC m_dc;
    CYOXDC* m_previousDC = nullptr;
};

TEST_F(FontGeneratorDrawTest, BitmapFontDrawsLikeTheVectorFace) {
    struct Case {
        const char* face;
        const char* file;
        int size;
        std::vector<std::string> lines;
        const char* reference;
    };
    const Case cases[] = {
        {kDejaVuFile,
         "DejaVuSans.ttf",
         20,
         {"Bitmap fonts, 20 px!", "Centred: {gjpqy}"},
         "fontgen_dejavu_sw.png"},
        {kWqyFile,
         "wqy-microhei.ttc",
         24,
         {"位图字体，24 像素", "与矢量字体一致 OK"},
         "fontgen_wqy_sw.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // The codes are taken from the lines themselves, so the bitmap font holds every character
        // that Draw will ask for.
        YOXFontGenOptions o;
        o.faceFile = c.face;
        o.size = c.size;
        for (const std::string& line : c.lines)
            ASSERT_TRUE(YOXCodesOfUtf8(line, o.codes));
        const YOXFontGenResult r = YOXGenerateBitmapFont(o);
        ASSERT_TRUE(r.ok) << r.error;
        // The generated font and texture are named after the face file, for example
        // "bDejaVuSans.ttf" plus ".fnt" or ".png". The vector counterpart gets a "v" before
        // ".fnt".
        const std::string name = std::string("b") + c.file;
        std::string error;
        ASSERT_TRUE(YOXSaveBitmapFont(o, r, dir + name + ".fnt", dir + name + ".png", &error));
        Put(name + "v.fnt", VectorFontBytes("v", c.file, c.size));
        CYOXFont* bitmap = ctx->GetFontMgr().GetFont((name + ".fnt").c_str());
        CYOXFont* vector = ctx->GetFontMgr().GetFont((name + "v.fnt").c_str());
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(vector, nullptr);
        ASSERT_TRUE(bitmap->IsBitmap());
        ASSERT_FALSE(vector->IsBitmap());

        const std::vector<YOXColor> fromBitmap = Draw(bitmap, c.lines);
        const std::vector<YOXColor> fromVector = Draw(vector, c.lines);
        int ink = 0;
        // Pixels farther than 24 from (192, 192, 192, 255) count as ink. Requiring more than 400
        // keeps the comparison from passing when neither font drew anything.
        for (YOXColor p : fromBitmap)
            ink += Distance(p, YOXMakeColor(192, 192, 192, 255)) > 24;
        EXPECT_GT(ink, 400);
        // The bitmap and vector drawings may differ in at most 160 pixels, the same bound used for
        // the reference image.
        EXPECT_LE(Differing(fromBitmap, fromVector), kW * kH / 200);
        CheckReference(c.reference, fromBitmap);
    }
}

}  // namespace
