// YOXAPI_SaveGLToImage on a headless OpenGL context: the frame inside a one-pixel border
// as a 32-bit BMP file, checked byte by byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/YOXGL.h"
#include "graphics/YOXHeadlessGL.h"
#include "script/bind_service_helpers.h"

namespace {

using svctest::ServiceFixture;

using ScriptGLImage = ServiceFixture;

void Fill(int x, int y, int w, int h, float r, float g, float b) {
    glScissor(x, y, w, h);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

TEST_F(ScriptGLImage, FrameInsideTheBorderAsBMP) {
    YOXHeadlessGL gl;
    std::string error;
    ASSERT_TRUE(gl.Create(6, 5, &error)) << error;
    glViewport(0, 0, 6, 5);
    glEnable(GL_SCISSOR_TEST);
    Fill(0, 0, 6, 5, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f);
    Fill(1, 1, 1, 1, 1, 0, 0);  // first pixel inside the border (bottom left)
    Fill(4, 3, 1, 1, 0, 1, 0);  // last pixel inside the border (top right)
    Fill(0, 0, 1, 1, 0, 0, 1);  // on the border: not saved
    glDisable(GL_SCISSOR_TEST);
    glFinish();

    const auto run = Try("return YOXAPI_SaveGLToImage('frame.bmp')");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "true");
    std::ifstream in(root / "frame.bmp", std::ios::binary);
    const std::vector<uint8_t> bmp(std::istreambuf_iterator<char>(in), {});

    // 4 x 3 pixels: file header, info header, 48 bytes of pixels.
    std::vector<uint8_t> expected = {'B', 'M'};
    auto put = [&](const std::vector<uint8_t>& bytes) {
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    };
    put(Le32(54 + 48));
    put(Le32(0));
    put(Le32(54));
    put(Le32(40));
    put(Le32(4));
    put(Le32(3));
    put({1, 0, 32, 0});  // planes, bits per pixel
    put(Le32(0));        // BI_RGB
    put(Le32(48));
    put(Le32(2835));
    put(Le32(2835));
    put(Le32(0));
    put(Le32(0));
    // Rows bottom-up as read, pixels blue, green, red, alpha.
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 4; ++x) {
            if (x == 1 && y == 1)
                put({0, 0, 255, 255});
            else if (x == 4 && y == 3)
                put({0, 255, 0, 255});
            else
                put({30, 20, 10, 255});
        }
    }
    EXPECT_EQ(bmp, expected);
}

}  // namespace
