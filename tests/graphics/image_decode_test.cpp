// Image decoders on fixture files written from the format tables, on byte-built variants,
// and on damaged input.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstring>

#include "graphics/YOXImage.h"
#include "graphics/graphics_test_helpers.h"

using yoxtest::FixturePath;
using yoxtest::FixturePixels;
using yoxtest::ReadFile;

namespace {

// One fixture file, the format detection should report for it, and which pixel table it must
// decode to.
struct FixtureCase {
    const char* file;
    YOXImageFormat format;
    bool alpha;  // the format keeps the semi-transparent pixel's alpha
};

// Each file holds the same 3 x 2 picture in a different encoding: palette, 24-bit, 32-bit and PNG
// variants.
const FixtureCase kFixtures[] = {
    {"rgb24.bmp", YOXImageFormat::BMP, false}, {"pal8.bmp", YOXImageFormat::BMP, false},
    {"argb32.bmp", YOXImageFormat::BMP, true}, {"pal8.pcx", YOXImageFormat::PCX, false},
    {"rgb24.pcx", YOXImageFormat::PCX, false}, {"rgba32.pcx", YOXImageFormat::PCX, true},
    {"rgb24.tga", YOXImageFormat::TGA, false}, {"pal8.tga", YOXImageFormat::TGA, false},
    {"rgba.png", YOXImageFormat::PNG, true},
};

TEST(ImageDecode, FixturesDecodeToTheirPixels) {
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const auto bytes = ReadFile(FixturePath(c.file));
        // An empty read means the fixture file is missing; stopping here keeps the decoders from
        // being blamed for it.
        ASSERT_FALSE(bytes.empty());
        // Detection is checked apart from decoding, so a file that decodes under the wrong format
        // still fails.
        EXPECT_EQ(YOXDetectImageFormat(bytes.data(), bytes.size()), c.format);
        YOXImage image;
        std::string error;
        ASSERT_TRUE(YOXDecodeImage(bytes.data(), bytes.size(), image, &error)) << error;
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels, FixturePixels(c.alpha));
    }
}

TEST(ImageDecode, SixteenBitBmpScalesFiveBitChannels) {
    // The 16-bit form has no alpha, so the last pixel comes out opaque, and pure channels still
    // scale back to 255 and 0.
    const auto bytes = ReadFile(FixturePath("rgb16.bmp"));
    YOXImage image;
    ASSERT_TRUE(YOXDecodeBMP(bytes.data(), bytes.size(), image));
    // (10, 20, 30) keeps only its top five bits: 1, 2, 3 -> 8, 16, 25.
    const std::vector<YOXColor> expect = {YOXMakeColor(255, 0, 0), YOXMakeColor(0, 255, 0),
                                          YOXMakeColor(0, 0, 255), YOXMakeColor(255, 255, 255),
                                          YOXMakeColor(0, 0, 0),   YOXMakeColor(8, 16, 25)};
    EXPECT_EQ(image.pixels, expect);
}

TEST(ImageDecode, RunLengthTgaTopDown) {
    // The run-length file stores its rows top first, so the decoder must not flip them as it would
    // for bottom-up TGA.
    const auto bytes = ReadFile(FixturePath("rgba32_rle.tga"));
    YOXImage image;
    ASSERT_TRUE(YOXDecodeTGA(bytes.data(), bytes.size(), image));
    auto expect = FixturePixels(true);
    expect[1] = YOXMakeColor(255, 0, 0);  // the fixture repeats red by a run
    EXPECT_EQ(image.pixels, expect);
}

TEST(ImageDecode, GifTransparentColourIsClear) {
    const auto bytes = ReadFile(FixturePath("trans.gif"));
    YOXImage image;
    std::string error;
    ASSERT_TRUE(YOXDecodeGIF(bytes.data(), bytes.size(), image, &error)) << error;
    // GIF colours carry no partial alpha, so the table without alpha is used, and the transparent
    // entry becomes the all-zero colour.
    auto expect = FixturePixels(false);
    expect[5] = 0;  // index 5 is the transparent colour
    EXPECT_EQ(image.pixels, expect);
}

// A 24-bit BMP built here field by field: 2 x 1, bottom-up, rows padded to 4 bytes.
std::vector<uint8_t> TinyBmp(int32_t width, int32_t height, uint16_t bpp, uint32_t compression) {
    // Layout: a 14-byte file header, a 40-byte info header, then 8 pixel bytes; every multi-byte
    // field is little-endian through u16 and u32.
    std::vector<uint8_t> b = {'B', 'M'};
    auto u16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](uint32_t v) {
        b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    // File size 62 = 14 + 40 + 8, however large the width and height claim to be.
    u32(14 + 40 + 8);
    // Two reserved 16-bit fields, written together as one zero word.
    u32(0);
    // The pixel data offset points straight past both headers.
    u32(14 + 40);
    // Info header size 40 selects the BITMAPINFOHEADER layout.
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    // One colour plane, then bits per pixel and compression as passed in.
    u16(1);
    u16(bpp);
    u32(compression);
    // Image size, two resolutions, colours used and colours important, all zero.
    for (int i = 0; i < 5; ++i)
        u32(0);
    // Pixels: blue-green-red order, then two bytes of padding.
    b.insert(b.end(), {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0});
    return b;
}

TEST(ImageDecode, BmpFieldByField) {
    // Two pixels in one row take 2 * 3 = 6 bytes, padded to 8, so the row padding is exercised.
    const auto b = TinyBmp(2, 1, 24, 0);
    YOXImage image;
    ASSERT_TRUE(YOXDecodeImage(b.data(), b.size(), image));
    // The bytes 30 20 10 read as blue, green, red give (0x10, 0x20, 0x30).
    EXPECT_EQ(image.pixels, (std::vector<YOXColor>{YOXMakeColor(0x10, 0x20, 0x30),
                                                   YOXMakeColor(0x40, 0x50, 0x60)}));
}

TEST(ImageDecode, HeadersThatLieFailCleanly) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Width 1000 needs 1000 rows of 3000 bytes against the 8 pixel bytes present; compression 1
    // with 8 bits is run-length, which must be refused.
    const Case cases[] = {
        {"bmp wider than its data", TinyBmp(1000, 1000, 24, 0)},
        {"bmp of zero width", TinyBmp(0, 1, 24, 0)},
        {"bmp of negative width", TinyBmp(-2, 1, 24, 0)},
        {"bmp with run-length compression", TinyBmp(2, 1, 8, 1)},
        {"bmp with 7 bits", TinyBmp(2, 1, 7, 0)},
        {"bmp beyond the size limit", TinyBmp(16385, 1, 24, 0)},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YOXImage image;
        // A marker width: a failed decode must leave the output image as it was, not partly
        // filled.
        image.width = 7;
        std::string error;
        EXPECT_FALSE(YOXDecodeImage(c.bytes.data(), c.bytes.size(), image, &error));
        // Every failure, empty input included, must come with a message.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 7);  // untouched
    }
}

// Every shortened copy of every fixture fails (or, where the cut leaves a complete
// picture, decodes to the same size); none reads outside its bytes (ASan watches).
TEST(ImageDecode, TruncatedFilesFailCleanly) {
    const char* files[] = {"rgb24.bmp", "pal8.bmp", "argb32.bmp",     "pal8.pcx", "rgb24.pcx",
                           "rgb24.tga", "pal8.tga", "rgba32_rle.tga", "rgba.png", "trans.gif"};
    for (const char* file : files) {
        const auto bytes = ReadFile(FixturePath(file));
        // Cuts at every length from 0 to size - 1, so each header field and each data byte is the
        // last one present in turn.
        for (size_t n = 0; n < bytes.size(); ++n) {
            SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(n));
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
            YOXImage image;
            // Success is allowed, but only with the full 6-pixel picture, never a smaller or
            // partial one.
            if (YOXDecodeImage(cut.data(), cut.size(), image)) {
                EXPECT_EQ(image.width, 3);
                EXPECT_EQ(image.pixels.size(), 6u);
            }
        }
    }
}

TEST(ImageDecode, TruncatedPixelDataIsRefused) {
    // Cuts inside the pixel data of formats that know their data length.
    const char* files[] = {"rgb24.bmp", "rgb24.tga", "pal8.pcx", "rgba.png", "trans.gif"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        auto bytes = ReadFile(FixturePath(file));
        const std::string name = file;
        // pal8.pcx and rgba.png need larger cuts to get past the data that follows their pixels;
        // the others lose 4 pixel bytes, fewer than their headers imply.
        bytes.resize(bytes.size() - (name == "pal8.pcx" ? 770 : name == "rgba.png" ? 20 : 4));
        YOXImage image;
        EXPECT_FALSE(YOXDecodeImage(bytes.data(), bytes.size(), image));
    }
}

TEST(ImageDecode, DamagedPngChecksumIsRefused) {
    auto bytes = ReadFile(FixturePath("rgba.png"));
    bytes[bytes.size() - 20] ^= 0x55;  // inside the IDAT data
    YOXImage image;
    // Flipped bits in the compressed data must end in failure, not in wrong pixels.
    EXPECT_FALSE(YOXDecodePNG(bytes.data(), bytes.size(), image));
}

TEST(ImageDecode, PngRoundTripThroughTheEncoder) {
    // A 5 x 4 buffer whose channels differ with the index and stay within 0..255 (alpha tops at 19
    // * 12 = 228), so a wrong stride or offset shows up as a mismatch.
    std::vector<YOXColor> pixels(5 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] =
            YOXMakeColor(uint32_t(i * 10), uint32_t(255 - i), uint32_t(i * 3), uint32_t(i * 12));
    // Encode the 3 x 2 block at (1, 1) of the 5-wide buffer.
    const auto png = YOXEncodePNG(pixels.data() + 5 + 1, 3, 2, 5);
    ASSERT_FALSE(png.empty());
    YOXImage image;
    ASSERT_TRUE(YOXDecodeImage(png.data(), png.size(), image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixels[y * 3 + x], pixels[(y + 1) * 5 + x + 1]);
    // Zero width gives an empty result rather than a PNG.
    EXPECT_TRUE(YOXEncodePNG(pixels.data(), 0, 2, 5).empty());
    // Width 6 is wider than the row length of 5, so the encoder refuses.
    EXPECT_TRUE(YOXEncodePNG(pixels.data(), 6, 2, 5).empty());
}

// JPEG: a picture of four flat quadrants encoded with libjpeg at full quality.
std::vector<uint8_t> EncodeJpeg(int w, int h, const std::vector<uint8_t>& rgb) {
    // libjpeg needs this order: the error manager before create, and the image fields,
    // in_color_space above all, before jpeg_set_defaults reads them.
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // jpeg_mem_dest fills out and size with a buffer it allocates, which is released with free
    // below.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // Rows are packed RGB, 3 bytes per pixel with no padding; the cast only suits the
        // non-const row type, as compression reads the rows.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[c.next_scanline * w * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before destroy, and only after finish_compress has set out and
    // size.
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&c);
    free(out);
    return bytes;
}

TEST(ImageDecode, JpegDecodesToRgba) {
    const int w = 16, h = 16;
    // Each colour fills one 8 x 8 quadrant, the JPEG block size, so every luma block is flat.
    const uint8_t colours[4][3] = {{200, 30, 40}, {20, 180, 60}, {30, 40, 220}, {240, 240, 240}};
    std::vector<uint8_t> rgb(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(&rgb[(y * w + x) * 3], colours[(y / 8) * 2 + x / 8], 3);
    const auto jpeg = EncodeJpeg(w, h, rgb);
    YOXImage image;
    std::string error;
    ASSERT_TRUE(YOXDecodeImage(jpeg.data(), jpeg.size(), image, &error)) << error;
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    // Centres of the quadrants, within the loss of colour subsampling.
    const int points[4][2] = {{3, 3}, {12, 3}, {3, 12}, {12, 12}};
    for (int q = 0; q < 4; ++q) {
        const YOXColor p = image.pixels[points[q][1] * w + points[q][0]];
        EXPECT_NEAR(int(YOXColorR(p)), colours[q][0], 6) << q;
        EXPECT_NEAR(int(YOXColorG(p)), colours[q][1], 6) << q;
        EXPECT_NEAR(int(YOXColorB(p)), colours[q][2], 6) << q;
        // JPEG has no alpha, so every decoded pixel must be opaque.
        EXPECT_EQ(YOXColorA(p), 255u);
    }
    // Cut short: libjpeg would pad with grey; the decoder refuses instead.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(jpeg.size() / 2));
    EXPECT_FALSE(YOXDecodeImage(cut.data(), cut.size(), image));
    // Steps of 7 keep the run short while still cutting in headers, tables and scan data; the
    // result is not checked.
    for (size_t n = 0; n < jpeg.size(); n += 7) {
        std::vector<uint8_t> prefix(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(n));
        YOXDecodeImage(prefix.data(), prefix.size(), image);  // must not crash or leak
    }
}

TEST(ImageDecode, PcxHeaderVariantsAreChecked) {
    // Each case patches header bytes of a valid 24-bit PCX and expects it to be refused.
    const auto base = ReadFile(FixturePath("rgb24.pcx"));
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint8_t>> edits;  // (offset, byte)
    };
    // PCX header offsets: 2 encoding, 3 bits per plane, 4 and 8 the low bytes of xmin and xmax, 10
    // of ymax, 66 bytes per line; xmin 5 above xmax 2 gives a negative width.
    const Case cases[] = {
        {"4 bits with 3 planes", {{3, 4}}},           {"bytes per line below the width", {{66, 1}}},
        {"xmax below xmin", {{4, 5}, {8, 2}}},        {"unknown encoding", {{2, 7}}},
        {"data shorter than the lines", {{10, 200}}},  // ymax 200: far more lines than bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = base;
        for (const auto& [offset, value] : c.edits)
            bytes[offset] = value;
        YOXImage image;
        EXPECT_FALSE(YOXDecodePCX(bytes.data(), bytes.size(), image));
    }
}

}  // namespace
