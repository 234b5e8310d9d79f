// Windows bitmaps: core and info headers (12, 40 and the longer versions), 1/4/8-bit
// palettes, 16/24/32-bit pixels, uncompressed or with bit fields; bottom-up or top-down.
#include <bit>

#include "graphics/YOXByteReader.h"
#include "graphics/YOXImage.h"

namespace {

// The only compression codes accepted; any other code is refused after the header is read.
constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// Extracts the channel of mask from value, scaled to 0..255.
struct Field {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // shift is the mask's lowest set bit and bits its set-bit count. A mask wider than 8 bits
    // keeps its top 8: 0x3FF00000 (10 bits at 20) becomes shift 22, bits 8, mask 0x3FC00000.
    explicit Field(uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m >> shift);
        if (bits > 8) {  // keep the top 8 bits
            shift += bits - 8;
            bits = 8;
            mask = 0xFFu << shift;
        }
    }
    // Scales 0..max to 0..255 with rounding. For 5 bits with value 16, (16*255+15)/31 gives 132,
    // and 31 gives 255.
    uint32_t Get(uint32_t v) const {
        if (!mask) return 0;
        const uint32_t x = (v & mask) >> shift;
        const uint32_t max = (1u << bits) - 1;
        return max ? (x * 255 + max / 2) / max : 0;
    }
};

}  // namespace

bool YOXDecodeBMP(const uint8_t* data, size_t size, YOXImage& out, std::string* error) {
    // Reads go unchecked one by one; a read past the end is caught by the r.Ok() test after each
    // group.
    YOXByteReader r(data, size);
    if (r.U8() != 'B' || r.U8() != 'M') return yox::ImageFail(error, "not a BMP file");
    r.U32();  // file size (often wrong; not used)
    r.U32();
    const uint32_t dataOffset = r.U32();
    // The info header's start is kept so that the palette or masks are found from the declared
    // header size, whatever fields the longer versions add.
    const size_t infoPos = r.Pos();
    const uint32_t headerSize = r.U32();
    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = BI_RGB, paletteCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    int paletteEntrySize = 4;
    // 12-byte core header: unsigned 16-bit width, signed 16-bit height and 3-byte palette entries.
    if (headerSize == 12) {
        width = r.U16();
        height = static_cast<int16_t>(r.U16());
        r.U16();
        bpp = r.U16();
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = r.I32();
        height = r.I32();
        r.U16();
        bpp = r.U16();
        compression = r.U32();
        r.U32();
        r.U32();
        r.U32();
        paletteCount = r.U32();
        r.U32();
        // From 52 bytes on, the header itself holds the red, green and blue masks, and from 56
        // bytes also alpha.
        if (headerSize >= 52) {
            masks[0] = r.U32();
            masks[1] = r.U32();
            masks[2] = r.U32();
            if (headerSize >= 56) masks[3] = r.U32();
        }
    } else {
        return yox::ImageFail(error, "unsupported BMP header");
    }
    if (!r.Ok()) return yox::ImageFail(error, "truncated BMP header");
    // A negative height marks rows stored top to bottom; the sign is dropped before the size
    // check.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (!yox::CheckImageSize(width, height, error)) return false;
    if (compression != BI_RGB && compression != BI_BITFIELDS && compression != BI_ALPHABITFIELDS)
        return yox::ImageFail(error, "unsupported BMP compression");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return yox::ImageFail(error, "unsupported BMP depth");
    // Bit fields are accepted only for 16 and 32-bit pixels; palette and 24-bit pictures must be
    // BI_RGB.
    if (compression != BI_RGB && bpp != 16 && bpp != 32)
        return yox::ImageFail(error, "BMP bit fields need 16 or 32 bits");

    // Palette or masks follow the info header.
    r.Seek(infoPos + headerSize);
    uint32_t palette[256] = {};
    // Depths of 8 and below read a palette. A count of 0, or one above 2^bpp, means the full 2^bpp
    // entries (256 at 8 bits). Entries are stored blue, green, red (plus a pad byte in the 4-byte
    // form) and are repacked red-lowest and opaque.
    if (bpp <= 8) {
        const uint32_t maxColours = 1u << bpp;
        if (paletteCount == 0 || paletteCount > maxColours) paletteCount = maxColours;
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const uint32_t b = r.U8(), g = r.U8(), rd = r.U8();
            if (paletteEntrySize == 4) r.U8();
            palette[i] = rd | (g << 8) | (b << 16) | 0xFF000000u;
        }
        if (!r.Ok()) return yox::ImageFail(error, "truncated BMP palette");
    } else if (compression != BI_RGB && headerSize == 40) {
        masks[0] = r.U32();
        masks[1] = r.U32();
        masks[2] = r.U32();
        if (compression == BI_ALPHABITFIELDS) masks[3] = r.U32();
        if (!r.Ok()) return yox::ImageFail(error, "truncated BMP masks");
    }
    // BI_RGB uses fixed masks: 16-bit pixels as 5-5-5 without alpha, and 32-bit pixels as blue,
    // green, red with the top byte as alpha.
    if (compression == BI_RGB) {
        if (bpp == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
        } else if (bpp == 32) {
            masks[0] = 0x00FF0000, masks[1] = 0x0000FF00, masks[2] = 0x000000FF;
            masks[3] = 0xFF000000;
        }
    }

    // Rows are padded to whole 4-byte words: three 24-bit pixels are 72 bits, (72+31)/32 = 3
    // words, 12 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    // The whole pixel area is checked against the file before any row is read. dataOffset is
    // compared first so that size - dataOffset cannot wrap.
    if (dataOffset > size || stride * height > size - dataOffset)
        return yox::ImageFail(error, "truncated BMP pixels");
    const Field fr(masks[0]), fg(masks[1]), fb(masks[2]), fa(masks[3]);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        // Unless topDown, file rows run bottom to top, so output row y reads file row h-1-y.
        const uint8_t* row = data + dataOffset + stride * (topDown ? y : h - 1 - y);
        uint32_t* dst = &pixels[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            uint32_t p = 0;
            switch (bpp) {
                case 1:
                    // The most significant bit is the leftmost pixel: x = 10 reads byte 1, bit 5.
                    p = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    // The high nibble is the left pixel of each byte.
                    p = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                    break;
                case 8:
                    p = palette[row[x]];
                    break;
                case 24:
                    // Stored blue, green, red; repacked with red in the lowest byte and full
                    // alpha.
                    p = row[3 * x + 2] | (row[3 * x + 1] << 8) | (row[3 * x] << 16) | 0xFF000000u;
                    break;
                default: {
                    const uint32_t v =
                        bpp == 16 ? (row[2 * x] | (row[2 * x + 1] << 8))
                                  : (row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
                                     (static_cast<uint32_t>(row[4 * x + 3]) << 24));
                    // 16 and 32-bit pixels are read little-endian and split by the masks. Without
                    // an alpha mask, alpha is 255; anyAlpha notes whether any pixel had a nonzero
                    // alpha.
                    const uint32_t a = fa.mask ? fa.Get(v) : 255;
                    if (fa.mask && a) anyAlpha = true;
                    p = fr.Get(v) | (fg.Get(v) << 8) | (fb.Get(v) << 16) | (a << 24);
                }
            }
            dst[x] = p;
        }
    }
    // Many writers leave the fourth byte of 32-bit pixels 0: such a picture is opaque.
    if (fa.mask && !anyAlpha)
        for (uint32_t& p : pixels)
            p |= 0xFF000000u;
    // out is written only here, so every failure above leaves the caller's image unchanged.
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    return true;
}
