// Truevision TGA: colour-mapped, true-colour and grey pictures, raw or run-length
// encoded, 8/15/16/24/32 bits, any origin corner.
#include <algorithm>

#include "graphics/YOXByteReader.h"
#include "graphics/YOXImage.h"

namespace {

// Colour of a pixel or map entry of depth bits at p (grey when grey is set).
uint32_t ReadColour(const uint8_t* p, int depth, bool grey) {
    // Colour layout matches the other decoders: red in the low byte, alpha in the high byte.
    switch (depth) {
        case 8:
            // A grey byte is copied into red, green and blue, fully opaque.
            return grey ? (p[0] | (p[0] << 8) | (p[0] << 16) | 0xFF000000u) : p[0];
        case 15:
        case 16: {
            // Little-endian 16-bit value with 5 bits each of red, green and blue. The top bit is
            // ignored, so these are always opaque.
            const uint32_t v = p[0] | (p[1] << 8);
            // (c * 255 + 15) / 31 rounds 0..31 onto 0..255: 31 gives 255 and 16 gives 4095 / 31 =
            // 132.
            const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            return ((r * 255 + 15) / 31) | (((g * 255 + 15) / 31) << 8) |
                   (((b * 255 + 15) / 31) << 16) | 0xFF000000u;
        }
        case 24:
            // Stored as blue, green, red, so the bytes are reversed into red-first order.
            return p[2] | (p[1] << 8) | (p[0] << 16) | 0xFF000000u;
        default:
            // 32-bit entries are blue, green, red, alpha.
            return p[2] | (p[1] << 8) | (p[0] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
}

}  // namespace

// Parses the 18-byte header, reads the colour map, decodes the pixels in file order, then reorders
// rows and columns into top-down, left-to-right output.
bool YOXDecodeTGA(const uint8_t* data, size_t size, YOXImage& out, std::string* error) {
    YOXByteReader r(data, size);
    const int idLength = r.U8();
    const int mapType = r.U8();
    const int type = r.U8();
    const int mapFirst = r.U16();
    const int mapLength = r.U16();
    const int mapDepth = r.U8();
    // Skips the x and y origin fields.
    r.U16();
    r.U16();
    const int width = r.U16(), height = r.U16();
    const int depth = r.U8();
    const int descriptor = r.U8();
    // Checked once, after all 18 header bytes have been read.
    if (!r.Ok()) return yox::ImageFail(error, "truncated TGA header");
    // Bit 3 marks run-length encoding (types 9, 10 and 11). type & ~11 refuses any other bit, such
    // as type 4.
    const int base = type & ~8;
    const bool rle = (type & 8) != 0;
    if (mapType > 1 || (base != 1 && base != 2 && base != 3) || (type & ~11))
        return yox::ImageFail(error, "unsupported TGA type");
    if (!yox::CheckImageSize(width, height, error)) return false;
    const bool mapped = base == 1, grey = base == 3;
    // Colour-mapped pictures are taken only with a map and 8-bit indices.
    if (mapped && (mapType != 1 || depth != 8 || mapLength == 0))
        return yox::ImageFail(error, "unsupported TGA colour map");
    if (grey && depth != 8) return yox::ImageFail(error, "unsupported TGA grey depth");
    if (base == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return yox::ImageFail(error, "unsupported TGA depth");

    // The image ID field follows the header and is skipped.
    r.Seek(18 + idLength);
    std::vector<uint32_t> map;
    // A map present in an unmapped picture is still read, which moves the cursor past it.
    if (mapType == 1) {
        if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32)
            return yox::ImageFail(error, "unsupported TGA colour map depth");
        // 15- and 16-bit entries take 2 bytes, 24-bit entries 3 and 32-bit entries 4.
        const size_t entryBytes = (mapDepth + 7) / 8;
        if (r.Remaining() < entryBytes * mapLength)
            return yox::ImageFail(error, "truncated TGA map");
        map.resize(mapLength);
        for (int i = 0; i < mapLength; ++i)
            map[i] = ReadColour(data + r.Pos() + entryBytes * i, mapDepth, false);
        r.Seek(r.Pos() + entryBytes * mapLength);
    }
    const size_t pixelBytes = (depth + 7) / 8;
    const size_t count = static_cast<size_t>(width) * height;
    // Raw data must be all there; a run-length packet gives at most 128 pixels.
    const size_t available = r.Remaining();
    // Raw data needs count * pixelBytes bytes. An encoded packet needs at least one byte, so 100
    // bytes left can give at most 12800 pixels.
    if ((!rle && available / pixelBytes < count) || (rle && available * 128 < count))
        return yox::ImageFail(error, "truncated TGA data");

    std::vector<uint32_t> pixels(count);
    auto colourAt = [&](const uint8_t* p) -> uint32_t {
        if (!mapped) return ReadColour(p, depth, grey);
        // Indices are relative to mapFirst; an index outside the map gives transparent black.
        const int index = p[0] - mapFirst;
        return index >= 0 && index < mapLength ? map[index] : 0;
    };
    const uint8_t* src = data + r.Pos();
    const uint8_t* end = data + size;
    // The raw branch reads without per-pixel bounds checks because the size test above has already
    // passed.
    for (size_t i = 0; i < count;) {
        if (!rle) {
            pixels[i++] = colourAt(src);
            src += pixelBytes;
            continue;
        }
        if (src >= end) return yox::ImageFail(error, "truncated TGA data");
        const uint8_t header = *src++;
        // The low 7 bits plus 1 give 1 to 128 pixels, clamped to what is still missing so a last
        // packet cannot overrun pixels.
        const size_t n = std::min<size_t>((header & 0x7F) + 1, count - i);
        // High bit set: one colour repeated n times.
        if (header & 0x80) {
            if (static_cast<size_t>(end - src) < pixelBytes)
                return yox::ImageFail(error, "truncated TGA data");
            const uint32_t c = colourAt(src);
            src += pixelBytes;
            for (size_t k = 0; k < n; ++k)
                pixels[i++] = c;
        } else {
            // Raw packet: n separate colours, all of which must be present.
            if (static_cast<size_t>(end - src) / pixelBytes < n)
                return yox::ImageFail(error, "truncated TGA data");
            for (size_t k = 0; k < n; ++k, src += pixelBytes)
                pixels[i++] = colourAt(src);
        }
    }
    // Rows are stored bottom-up unless bit 5 says top-down; bit 4 mirrors them.
    const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
    YOXImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(count);
    for (int y = 0; y < height; ++y) {
        // For bottom-up storage, output row y comes from stored row height - 1 - y.
        const uint32_t* row = &pixels[static_cast<size_t>(topDown ? y : height - 1 - y) * width];
        uint32_t* dst = &image.pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x)
            dst[x] = row[rightToLeft ? width - 1 - x : x];
    }
    // 32-bit pictures that declare no alpha bits and hold none are opaque.
    if (depth == 32 && (descriptor & 0x0F) == 0) {
        bool anyAlpha = false;
        for (uint32_t p : image.pixels)
            anyAlpha |= (p >> 24) != 0;
        if (!anyAlpha)
            for (uint32_t& p : image.pixels)
                p |= 0xFF000000u;
    }
    // out is replaced only after a full decode.
    out = std::move(image);
    return true;
}
