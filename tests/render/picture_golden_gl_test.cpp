// Golden pictures: a design with pictures, nine-patch frames and sprites from an atlas is
// drawn by the player (--screenshot, OpenGL on EGL and the software context) and compared
// with the golden files in tests/fixtures/pictures/: exactly for the software context,
// within a small tolerance per channel for OpenGL.
//
// The design, the atlas and its image set are written byte by byte from the tables below
// (YOX_UPDATE_FIXTURES=1 rewrites them); scripts/update-golden.sh regenerates the golden
// pictures on purpose (YOX_UPDATE_GOLDEN=1). Look at them before committing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/YOXColor.h"
#include "graphics/YOXImage.h"
#include "render/picture_helpers.h"
#include "render/test_bytes.h"
#include "render/test_render_class.h"
#include "uifile/window_record_bytes.h"

namespace {

// Fixture and player paths come from build-time macros.
const std::string kDir = std::string(YOX_FIXTURE_DIR) + "/pictures/";
const std::string kPlayer = std::string(YOX_BINARY_DIR) + "/player/yoxplayer";

constexpr YOXColor kNavy = YOXMakeColor(0, 0, 128);
// Transparent black, the atlas background wherever no shape is drawn.
constexpr YOXColor kClear = YOXMakeColor(0, 0, 0, 0);

std::string ReadText(const std::string& path) {
    // Reads the whole file as bytes; a missing file gives an empty string, which Decode below
    // treats as failure.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The atlas: 64 x 32. "star" (0..16, 0..16): a yellow diamond on clear with a red centre;
// "panel" (16..28, 0..12): a nine-patch of 4 x 4 cells, white border cells with a dark
// corner pixel and a blue centre; "bar" (0..30, 20..26): three 10-pixel cells green,
// orange, green.
std::vector<YOXColor> AtlasPixels() {
    std::vector<YOXColor> px(64 * 32, kClear);
    // Pixels are row-major with 64 per row.
    auto at = [&](int x, int y) -> YOXColor& { return px[size_t(y) * 64 + x]; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // d is twice the Manhattan distance from the cell centre (7.5, 7.5): (7, 1) gives 1 +
            // 13 = 14, yellow; (7, 0) gives 16, left clear; (7, 7) gives 2, red.
            const int d = std::abs(2 * x - 15) + std::abs(2 * y - 15);
            if (d <= 15) at(x, y) = YOXMakeColor(255, 220, 0);
            if (d <= 5) at(x, y) = YOXMakeColor(220, 0, 0);
        }
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The panel's middle 4 x 4 cell is blue; in the other eight cells, every pixel whose x
            // and y are both multiples of 4 is made dark.
            const bool centre = x >= 4 && x < 8 && y >= 4 && y < 8;
            at(16 + x, y) = centre ? YOXMakeColor(40, 80, 200) : YOXMakeColor(240, 240, 240);
            if (x % 4 == 0 && y % 4 == 0 && !centre) at(16 + x, y) = YOXMakeColor(60, 60, 60);
        }
    for (int y = 20; y < 26; ++y)
        for (int x = 0; x < 30; ++x)
            at(x, y) = (x / 10 == 1) ? YOXMakeColor(255, 140, 0) : YOXMakeColor(0, 170, 60);
    return px;
}

Bytes AtlasSet() {
    Bytes b;
    // The image file name, a string of the image names between bars, the count, then for each
    // image its name and left, right, top, bottom, matching the rectangles described above
    // AtlasPixels.
    b.str("atlas.png").str("|star|panel|bar|").i32(3);
    b.str("star").i32(0).i32(16).i32(0).i32(16);
    b.str("panel").i32(16).i32(28).i32(0).i32(12);
    b.str("bar").i32(0).i32(30).i32(20).i32(26);
    return b;
}

Bytes Head(const char* name, int32_t blend) {
    LayoutBytes fill;
    fill.sides[2] = 1;
    fill.sides[3] = 1;
    // Common fields for every render in the design, with the given name and blend value.
    return CommonFieldBytes(15, 1, blend, name, fill, 0, -1, -1);
}

Bytes PictureBody(const char* name, const yoxtest::SpriteBytes& s) {
    // The nested sprite followed by seven int32 values, the first 1 and the rest 0.
    return Head(name, 1).append(s.Nested()).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
}

Bytes FrameBody(const char* name, const char* image, int32_t type, bool frameOnly) {
    Bytes b = Head(name, 1);
    // Fields in order: the atlas file name, four 255 bytes, the frame type, four zero int32s, the
    // frame-only flag, then the image name.
    b.str("atlas.png").u8(255).u8(255).u8(255).u8(255).i32(type).i32(0).i32(0).i32(0).i32(0);
    return b.i32(frameOnly ? 1 : 0).str(image);
}

Bytes RectangleBody(YOXColor fill) {
    Bytes b = Head("back", 0);
    // The four colour bytes are written alpha, red, blue, green, then four all-ones words and four
    // int32s.
    b.u8(uint8_t(YOXColorA(fill))).u8(uint8_t(YOXColorR(fill)));
    b.u8(uint8_t(YOXColorB(fill))).u8(uint8_t(YOXColorG(fill)));
    for (int i = 0; i < 4; ++i)
        b.u32(0xFFFFFFFFu);
    return b.i32(1).i32(0).i32(1).i32(0);
}

WindowRecordBytes Window(const char* name, int32_t left, int32_t right, int32_t top,
                         int32_t bottom) {
    WindowRecordBytes w;
    w.name = name;
    w.status = 1;
    w.layout = LayoutBytes{};
    // The window's edges as layout offsets, in the order left, right, top, bottom.
    w.layout.offsets[0] = left;
    w.layout.offsets[1] = right;
    w.layout.offsets[2] = top;
    w.layout.offsets[3] = bottom;
    return w;
}

yoxtest::SpriteBytes Star() {
    yoxtest::SpriteBytes s;
    s.file = "atlas.png";
    s.image = "star";
    return s;
}

// 160 x 120 navy: the star plain, doubled, tinted with an outline, turned; the panel as a
// nine-patch (filled and frame only); the bar as a three-part frame; the star stretched
// over its window.
Bytes Design() {
    WindowRecordBytes root = Window("Root", 0, 160, 0, 120);
    // A navy rectangle fills the 160 x 120 root; each child window is appended below as a
    // serialized body.
    root.renders.push_back({"Rectangle", RectangleBody(kNavy)});
    auto add = [&](WindowRecordBytes w) { root.children.push_back(w.Body()); };

    WindowRecordBytes plain = Window("plain", 4, 24, 4, 24);
    plain.renders.push_back({"Picture", PictureBody("star", Star())});
    add(plain);
    WindowRecordBytes doubled = Window("doubled", 28, 64, 4, 40);
    yoxtest::SpriteBytes big = Star();
    big.scaleX = big.scaleY = 2;
    doubled.renders.push_back({"Picture", PictureBody("big", big)});
    add(doubled);
    WindowRecordBytes tinted = Window("tinted", 4, 24, 44, 64);
    yoxtest::SpriteBytes tint = Star();
    // A lower red channel turns the star's yellow (255, 220, 0) greener.
    tint.colour[0] = 120;  // less red: the yellow turns green-ish
    tint.frameWidth = 1;
    tint.frameColour[0] = tint.frameColour[1] = tint.frameColour[2] = 0;
    tinted.renders.push_back({"Picture", PictureBody("tint", tint)});
    add(tinted);
    WindowRecordBytes turned = Window("turned", 28, 64, 44, 80);
    yoxtest::SpriteBytes turn = Star();
    turn.scaleX = 2;
    // An eighth turn on top of a doubled width.
    turn.angle = 0.785398f;
    turned.renders.push_back({"Picture", PictureBody("turn", turn)});
    add(turned);
    WindowRecordBytes stretched = Window("stretched", 4, 24, 84, 116);
    yoxtest::SpriteBytes stretch = Star();
    // The star is stretched to fill its 20 x 32 window.
    stretch.byWindow = true;
    stretched.renders.push_back({"Picture", PictureBody("stretch", stretch)});
    add(stretched);

    WindowRecordBytes panel = Window("panel", 72, 152, 4, 44);
    panel.renders.push_back({"PictureFrame", FrameBody("nine", "panel", 0, false)});
    add(panel);
    WindowRecordBytes hollow = Window("hollow", 72, 112, 52, 84);
    hollow.renders.push_back({"PictureFrame", FrameBody("hollow", "panel", 0, true)});
    add(hollow);
    WindowRecordBytes bar = Window("bar", 72, 152, 92, 112);
    bar.renders.push_back({"PictureFrame", FrameBody("bar", "bar", 1, false)});
    add(bar);
    return root.File();
}

TEST(PictureGolden, TheFixturesMatchTheirTables) {
    const Bytes design = Design(), set = AtlasSet();
    const std::vector<YOXColor> atlas = AtlasPixels();
    // With the variable set, the fixtures are rewritten from the tables first, so the comparisons
    // below then pass.
    if (std::getenv("YOX_UPDATE_FIXTURES")) {
        std::filesystem::create_directories(kDir);
        std::ofstream(kDir + "pictures.ui", std::ios::binary) << design.text();
        std::ofstream(kDir + "atlas.png.set", std::ios::binary) << set.text();
        const std::vector<uint8_t> png = YOXEncodePNG(atlas.data(), 64, 32, 64);
        std::ofstream(kDir + "atlas.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    EXPECT_EQ(ReadText(kDir + "pictures.ui"), design.text());
    EXPECT_EQ(ReadText(kDir + "atlas.png.set"), set.text());
    const std::string png = ReadText(kDir + "atlas.png");
    YOXImage image;
    ASSERT_TRUE(YOXDecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image));
    // The PNG must decode to exactly the table's pixels.
    EXPECT_EQ(image.pixels, atlas);
}

enum class Mode { OpenGL, Software };

class PictureGoldenTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/yox_golden_XXXXXX";
        // mkdtemp replaces the Xs in place, so m_dir holds the real directory, which TearDown
        // removes.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Golden() const {
        return kDir + (GetParam() == Mode::OpenGL ? "golden_opengl.png" : "golden_software.png");
    }
    static bool Decode(const std::string& path, YOXImage& out) {
        const std::string png = ReadText(path);
        return !png.empty() &&
               YOXDecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), out);
    }

    std::string m_dir;
};

TEST_P(PictureGoldenTest, ThePlayerDrawsTheGoldenPicture) {
    const std::string shot = m_dir + "/shot.png";
    // The player draws three ticks without a window, adds --software for the software context,
    // saves a screenshot and sends output and errors to files in the temporary directory; each
    // path is single-quoted for the shell.
    std::string cmd = "'" + kPlayer + "' --headless --ticks 3 --root '" + kDir + "'";
    if (GetParam() == Mode::Software) cmd += " --software";
    cmd += " --screenshot '" + shot + "' '" + kDir + "pictures.ui' >'" + m_dir + "/out.txt' 2>'" +
           m_dir + "/err.txt'";
    const int status = std::system(cmd.c_str());
    // A run ended by a signal fails here before its exit code is read.
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    ASSERT_EQ(WEXITSTATUS(status), 0) << cmd << "\n" << ReadText(m_dir + "/err.txt");
    // With the variable set, the new screenshot replaces the golden picture before the comparison,
    // so the comparison passes.
    if (std::getenv("YOX_UPDATE_GOLDEN"))
        std::filesystem::copy_file(shot, Golden(),
                                   std::filesystem::copy_options::overwrite_existing);
    YOXImage got, want;
    ASSERT_TRUE(Decode(shot, got)) << "no screenshot";
    ASSERT_TRUE(Decode(Golden(), want)) << "no golden picture " << Golden();
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    // The software context draws the same pixels every time; OpenGL may round differently
    // from one driver to another.
    const int tolerance = GetParam() == Mode::OpenGL ? 3 : 0;
    int differing = 0;
    std::string first;
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            const YOXColor a = got.pixels[size_t(y) * got.width + x];
            const YOXColor b = want.pixels[size_t(y) * want.width + x];
            // Each of the four 8-bit channels is compared; a pixel counts once, at its first
            // channel off by more than the tolerance, and the first such pixel's coordinates are
            // kept for the message.
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
                    if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
                    break;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ from " << Golden() << ", first at " << first;
}

// Test names get the suffix OpenGL or Software from the parameter.
INSTANTIATE_TEST_SUITE_P(Contexts, PictureGoldenTest,
                         ::testing::Values(Mode::OpenGL, Mode::Software),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::OpenGL ? "OpenGL" : "Software";
                         });

}  // namespace
