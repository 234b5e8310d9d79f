// Software pixel functions of the blend modes.
#include <gtest/gtest.h>

#include "graphics/CYOXDC.h"
#include "graphics/YOXBlendFunc.h"

namespace {

// d is the destination, s the source and t the tint; expect is what the mode's pixel function
// returns for fn(d, s, t).
struct BlendCase {
    const char* what;
    int mode;
    YOXColor d, s, t, expect;
};

// Channels are given in r, g, b, a order.
constexpr YOXColor C(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return YOXMakeColor(r, g, b, a);
}
constexpr YOXColor W = kYOXWhite;

// Worked case, "replace tinted": source times tint per channel, rounded. 200*128/255 gives 100,
// 100*255/255 gives 100, and 50*0 gives 0. "blend half" similarly gives 255*128/255, which rounds
// to 128.
const BlendCase kCases[] = {
    {"replace copies", BM_REPLACE, C(1, 2, 3, 4), C(10, 20, 30, 40), W, C(10, 20, 30, 40)},
    {"replace tinted", BM_REPLACE, C(1, 2, 3, 4), C(200, 100, 50, 255), C(128, 255, 0, 255),
     C(100, 100, 0, 255)},
    {"blend opaque covers", BM_BLEND, C(9, 9, 9, 9), C(200, 100, 50, 255), W, C(200, 100, 50, 255)},
    {"blend clear keeps", BM_BLEND, C(9, 8, 7, 6), C(200, 100, 50, 0), W, C(9, 8, 7, 6)},
    {"blend half", BM_BLEND, C(0, 0, 0, 0), C(255, 255, 255, 128), W, C(128, 128, 128, 64)},
    {"blend tint alpha halves", BM_BLEND, C(0, 0, 0, 255), C(255, 0, 0, 255), C(255, 255, 255, 128),
     C(128, 0, 0, 191)},
    {"rgb only with a clear tint takes the tint's colour", BM_RGB_ONLY, C(1, 2, 3, 77),
     C(200, 100, 50, 0), C(9, 8, 7, 0), C(9, 8, 7, 77)},
    {"rgb only with white tint", BM_RGB_ONLY, C(1, 2, 3, 77), C(200, 100, 50, 9), W,
     C(200, 100, 50, 77)},
    {"alpha only", BM_ALPHA_ONLY, C(1, 2, 3, 4), C(50, 60, 70, 80), W, C(1, 2, 3, 80)},
    {"transparent weighs colour by alpha twice", BM_TRANSPARENT, C(0, 0, 0, 0),
     C(255, 255, 255, 128), W, C(64, 64, 64, 64)},
    {"and", BM_AND, C(0xF0, 0x0F, 0xFF, 7), C(0x3C, 0x3C, 0x3C, 0), W, C(0x30, 0x0C, 0x3C, 7)},
    {"not", BM_NOT, C(1, 2, 3, 7), C(0x0F, 0xF0, 0, 0), W, C(0xF0, 0x0F, 0xFF, 7)},
    {"xor", BM_XOR, C(0xFF, 0x0F, 0, 7), C(0x0F, 0x0F, 0x0F, 0), W, C(0xF0, 0, 0x0F, 7)},
    {"xor dest inverts", BM_XOR_DEST, C(0xFF, 0x0F, 0, 7), C(1, 2, 3, 4), W, C(0, 0xF0, 0xFF, 7)},
    {"additive adds source by its alpha", BM_ADDITIVE, C(10, 20, 30, 40), C(100, 100, 100, 255), W,
     C(110, 120, 130, 255)},
    {"additive saturates", BM_ADDITIVE, C(200, 250, 255, 255), C(100, 10, 1, 255), W,
     C(255, 255, 255, 255)},
    {"additive half alpha", BM_ADDITIVE, C(10, 10, 10, 10), C(200, 100, 0, 128), W,
     C(110, 60, 10, 74)},
    {"set saturates present channels", BM_SET, C(5, 6, 7, 0), C(1, 0, 9, 0), W, C(255, 6, 255, 0)},
    {"set alpha from either", BM_SET, C(5, 6, 7, 3), C(0, 0, 0, 0), W, C(5, 6, 7, 255)},
};

TEST(BlendFunc, EveryModeCombinesAsDefined) {
    for (const BlendCase& c : kCases) {
        SCOPED_TRACE(c.what);
        YOXPixelFunc fn = YOXGetPixelFunc(c.mode);
        ASSERT_NE(fn, nullptr);
        // On failure the actual colour is printed in hex, next to the expected one.
        EXPECT_EQ(fn(c.d, c.s, c.t), c.expect) << std::hex << fn(c.d, c.s, c.t);
    }
}

TEST(BlendFunc, ModesOutsideTheTableHaveNoFunction) {
    // -1 and BM_COUNT lie just outside the table. Every mode from 0 to BM_COUNT-1 must have a
    // function.
    EXPECT_EQ(YOXGetPixelFunc(-1), nullptr);
    EXPECT_EQ(YOXGetPixelFunc(BM_COUNT), nullptr);
    for (int mode = 0; mode < BM_COUNT; ++mode)
        EXPECT_NE(YOXGetPixelFunc(mode), nullptr);
}

TEST(BlendFunc, Div255RoundsExactly) {
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t b = 0; b < 256; b += 5)
            EXPECT_EQ(YOXDiv255(a * b), (a * b + 127) / 255) << a << " " << b;
}

}  // namespace
