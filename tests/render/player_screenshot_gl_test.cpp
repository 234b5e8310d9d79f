// The player draws a design: nested windows carrying rectangles and lines, run with
// --screenshot offscreen (OpenGL on EGL, the software context) and in a window on a
// virtual X display, the picture checked at known pixels. The design file is written byte
// by byte from the record tables (YOX_UPDATE_FIXTURES=1 rewrites it).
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
#include "render/test_bytes.h"
#include "render/test_render_class.h"
#include "uifile/window_record_bytes.h"

namespace {

const std::string kDesign = std::string(YOX_FIXTURE_DIR) + "/shapes/nested_shapes.ui";
const std::string kPlayer = std::string(YOX_BINARY_DIR) + "/player/yoxplayer";

constexpr YOXColor kNavy = YOXMakeColor(0, 0, 128);
constexpr YOXColor kRed = YOXMakeColor(200, 0, 0);
constexpr YOXColor kWhite = YOXMakeColor(255, 255, 255);
constexpr YOXColor kGreen = YOXMakeColor(0, 160, 0);
constexpr YOXColor kYellow = YOXMakeColor(255, 255, 0);
constexpr YOXColor kCyan = YOXMakeColor(0, 255, 255);
constexpr YOXColor kMagenta = YOXMakeColor(255, 0, 255);

// Colour bytes in stored order: alpha, red, blue, green.
Bytes& Colour(Bytes& b, YOXColor c) {
    return b.u8(uint8_t(YOXColorA(c)))
        .u8(uint8_t(YOXColorR(c)))
        .u8(uint8_t(YOXColorB(c)))
        .u8(uint8_t(YOXColorG(c)));
}

// The shared fields of a shape that fills its window.
Bytes ShapeHead(const char* name) {
    LayoutBytes fill;
    fill.sides[2] = 1;
    fill.sides[3] = 1;
    return CommonFieldBytes(15, 1, 0, name, fill, 0, -1, -1);
}

Bytes RectangleBody(const char* name, YOXColor fill, bool frame) {
    Bytes b = ShapeHead(name);
    Colour(b, fill);
    for (int i = 0; i < 4; ++i)
        Colour(b, kWhite);
    return b.i32(1).i32(frame ? 1 : 0).i32(1).i32(0);
}

Bytes LineBody(const char* name, YOXColor colour, int32_t width, int32_t type) {
    Bytes b = ShapeHead(name);
    Colour(b, colour);
    return b.i32(width).i32(type);
}

WindowRecordBytes Window(const char* name, int32_t left, int32_t right, int32_t top,
                         int32_t bottom) {
    WindowRecordBytes w;
    w.name = name;
    w.status = 1;  // visible
    w.layout = LayoutBytes{};
    w.layout.offsets[0] = left;
    w.layout.offsets[1] = right;
    w.layout.offsets[2] = top;
    w.layout.offsets[3] = bottom;
    return w;
}

// A 160 x 120 root filled navy; "panel" (20..100, 10..70) filled red with a white frame;
// inside it "inner" (10..50, 10..40 of the panel) filled green with a yellow falling line;
// "rule" (110..150, 20..100) with a cyan vertical line 3 wide and a magenta middle line.
Bytes NestedShapes() {
    WindowRecordBytes root = Window("Root", 0, 160, 0, 120);
    root.renders.push_back({"Rectangle", RectangleBody("back", kNavy, false)});
    WindowRecordBytes panel = Window("panel", 20, 100, 10, 70);
    panel.renders.push_back({"Rectangle", RectangleBody("face", kRed, true)});
    WindowRecordBytes inner = Window("inner", 10, 50, 10, 40);
    inner.renders.push_back({"Rectangle", RectangleBody("fill", kGreen, false)});
    inner.renders.push_back({"Line", LineBody("slash", kYellow, 1, 1)});
    panel.children.push_back(inner.Body());
    WindowRecordBytes rule = Window("rule", 110, 150, 20, 100);
    rule.renders.push_back({"Line", LineBody("upright", kCyan, 3, 2)});
    rule.renders.push_back({"Line", LineBody("level", kMagenta, 1, 3)});
    root.children.push_back(panel.Body());
    root.children.push_back(rule.Body());
    return root.File();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlayerScreenshot, TheDesignFileMatchesTheRecordTables) {
    const Bytes expected = NestedShapes();
    if (std::getenv("YOX_UPDATE_FIXTURES")) {
        std::ofstream(kDesign, std::ios::binary) << expected.text();
    }
    EXPECT_EQ(ReadText(kDesign), expected.text());
}

enum class Mode { OpenGL, Software, Window, WindowSoftware };

class PlayerScreenshotTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/yox_shot_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs the player on the design; true when it exited with status 0 and left a PNG.
    void RunPlayer() {
        const Mode m = GetParam();
        std::string cmd;
        // D-Bus, which SDL starts for the window, keeps allocations until the process ends
        // that LeakSanitizer cannot attribute; leaks are checked in the offscreen modes.
        if (m == Mode::Window || m == Mode::WindowSoftware)
            cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' ";
        cmd += "'" + kPlayer + "' --ticks 3 --screenshot '" + m_dir + "/shot.png'";
        if (m == Mode::OpenGL || m == Mode::Software) cmd += " --headless";
        if (m == Mode::Software || m == Mode::WindowSoftware) cmd += " --software";
        cmd += " '" + kDesign + "' >'" + m_dir + "/out.txt' 2>'" + m_dir + "/err.txt'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << cmd;
        ASSERT_EQ(WEXITSTATUS(status), 0) << cmd << "\n" << ReadText(m_dir + "/err.txt");
        const std::string png = ReadText(m_dir + "/shot.png");
        ASSERT_FALSE(png.empty()) << "no screenshot";
        std::string error;
        ASSERT_TRUE(
            YOXDecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), m_image, &error))
            << error;
    }
    YOXColor At(int x, int y) const {
        return m_image.pixels[static_cast<size_t>(y) * m_image.width + x];
    }

    std::string m_dir;
    YOXImage m_image;
};

TEST_P(PlayerScreenshotTest, NestedWindowsDrawTheirShapes) {
    RunPlayer();
    if (HasFatalFailure()) return;
    // The screen takes the design's size.
    ASSERT_EQ(m_image.width, 160);
    ASSERT_EQ(m_image.height, 120);
    struct Probe {
        int x, y;
        YOXColor colour;
        const char* what;
    };
    const Probe probes[] = {
        {0, 0, kNavy, "root, top-left"},
        {159, 119, kNavy, "root, bottom-right"},
        {19, 40, kNavy, "left of the panel"},
        {20, 10, kWhite, "panel frame, top-left corner"},
        {99, 69, kWhite, "panel frame, bottom-right corner"},
        {60, 69, kWhite, "panel frame, bottom edge"},
        {100, 40, kNavy, "right of the panel"},
        {25, 15, kRed, "panel face"},
        {95, 65, kRed, "panel face, bottom-right"},
        {30, 20, kYellow, "inner line, first pixel"},
        {50, 35, kYellow, "inner line, middle"},
        {60, 25, kGreen, "inner face above the line"},
        {31, 45, kGreen, "inner face below the line"},
        {70, 35, kRed, "panel right of inner"},
        {129, 21, kCyan, "vertical line, left column"},
        {131, 98, kCyan, "vertical line, right column"},
        {128, 50, kNavy, "left of the vertical line"},
        {132, 50, kNavy, "right of the vertical line"},
        {110, 60, kMagenta, "middle line, left end"},
        {130, 60, kMagenta, "middle line over the vertical one"},
        {149, 60, kMagenta, "middle line, right end"},
        {150, 60, kNavy, "past the middle line"},
        {130, 19, kNavy, "above the rule window"},
        {130, 100, kNavy, "below the rule window"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(p.x, p.y), p.colour)
            << p.what << " at " << p.x << "," << p.y << std::hex << " got " << At(p.x, p.y);
    // Keeps the picture to look at: YOX_KEEP_SCREENSHOT=FOLDER.
    if (const char* keep = std::getenv("YOX_KEEP_SCREENSHOT")) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        std::filesystem::copy_file(m_dir + "/shot.png", std::string(keep) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerScreenshotTest,
                         ::testing::Values(Mode::OpenGL, Mode::Software, Mode::Window,
                                           Mode::WindowSoftware),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             switch (info.param) {
                                 case Mode::OpenGL:
                                     return "HeadlessOpenGL";
                                 case Mode::Software:
                                     return "HeadlessSoftware";
                                 case Mode::Window:
                                     return "WindowOpenGL";
                                 default:
                                     return "WindowSoftware";
                             }
                         });

}  // namespace
