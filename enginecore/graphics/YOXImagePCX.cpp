// ZSoft PCX: run-length encoded planes. 1 bit x 1 plane (black and white), 1 bit x 4
// planes and 4 bits x 1 plane (16 colours of the header palette), 8 bits x 1 plane (256
// colours of the palette at the end), 8 bits x 3 or 4 planes (RGB, RGBA).
#include "graphics/YOXByteReader.h"
#include "graphics/YOXImage.h"

// Reads the 128-byte header, loads the palette its kind needs, then expands each line of all
// planes into one buffer and turns that buffer into a row of packed colours.
bool YOXDecodePCX(const uint8_t* data, size_t size, YOXImage& out, std::string* error) {
    // A file shorter than the header, or whose first byte is not 0x0A, is refused.
    if (size < 128 || data[0] != 0x0A) return yox::ImageFail(error, "not a PCX file");
    YOXByteReader r(data, size);
    // Skips the version byte and reads the fields from offset 2.
    r.Seek(2);
    const int encoding = r.U8();
    const int bpp = r.U8();
    const int xmin = r.U16(), ymin = r.U16(), xmax = r.U16(), ymax = r.U16();
    // Planes and bytes per line sit at offsets 65 and 66.
    r.Seek(65);
    const int planes = r.U8();
    const int bytesPerLine = r.U16();
    // 1 means run-length encoded, 0 means literal bytes.
    if (encoding != 1 && encoding != 0) return yox::ImageFail(error, "unsupported PCX encoding");
    if (xmax < xmin || ymax < ymin) return yox::ImageFail(error, "PCX has no pixels");
    // The bounds are inclusive: xmin 0 and xmax 639 give 640 columns.
    const int64_t width = int64_t{xmax} - xmin + 1, height = int64_t{ymax} - ymin + 1;
    if (!yox::CheckImageSize(width, height, error)) return false;
    const bool kind1x1 = bpp == 1 && planes == 1, kind1x4 = bpp == 1 && planes == 4;
    const bool kind4x1 = bpp == 4 && planes == 1, kind8x1 = bpp == 8 && planes == 1;
    const bool kindRGB = bpp == 8 && (planes == 3 || planes == 4);
    if (!(kind1x1 || kind1x4 || kind4x1 || kind8x1 || kindRGB))
        return yox::ImageFail(error, "unsupported PCX depth");
    // Each plane line must hold width * bpp bits; 640 pixels at 1 bit need at least 80 bytes.
    if (int64_t{bytesPerLine} * 8 < width * bpp)
        return yox::ImageFail(error, "PCX line shorter than the picture");

    // Palettes: 16 colours in the header; 256 after a 12 byte at the end of the file.
    uint32_t palette[256] = {};
    if (kind8x1) {
        // 769 bytes are the 0x0C marker plus 256 RGB triples, and the header must still fit in
        // front of them.
        if (size < 128 + 769 || data[size - 769] != 0x0C)
            return yox::ImageFail(error, "PCX palette missing");
        const uint8_t* p = data + size - 768;
        for (int i = 0; i < 256; ++i)
            palette[i] = p[3 * i] | (p[3 * i + 1] << 8) | (p[3 * i + 2] << 16) | 0xFF000000u;
    } else if (kind1x4 || kind4x1) {
        // The header palette is 16 RGB triples from offset 16.
        for (int i = 0; i < 16; ++i)
            palette[i] =
                data[16 + 3 * i] | (data[17 + 3 * i] << 8) | (data[18 + 3 * i] << 16) | 0xFF000000u;
    }
    // Image data ends before the palette marker, so the palette is never decoded as pixels.
    const size_t end = kind8x1 ? size - 769 : size;

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // A run of two bytes gives at most 63 bytes: refuse headers the data cannot fill before
    // allocating for them.
    const uint64_t needed = uint64_t{static_cast<uint32_t>(bytesPerLine)} * planes * h;
    // Counts only the bytes after the header.
    const uint64_t available = end > 128 ? end - 128 : 0;
    if (needed > (encoding == 1 ? available * 32 : available))
        return yox::ImageFail(error, "truncated PCX data");
    const size_t lineBytes = static_cast<size_t>(bytesPerLine) * planes;
    std::vector<uint8_t> line(lineBytes);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    size_t pos = 128;
    uint8_t runValue = 0;
    size_t runLeft = 0;  // runs may continue across lines
    for (int y = 0; y < h; ++y) {
        // One line is all planes back to back: plane k starts at k * bytesPerLine.
        for (size_t i = 0; i < lineBytes; ++i) {
            if (runLeft == 0) {
                if (pos >= end) return yox::ImageFail(error, "truncated PCX data");
                const uint8_t b = data[pos++];
                // With encoding 1, a byte whose top two bits are set is a count (low six bits)
                // followed by the value. With encoding 0 every byte is literal, 0xC0 and above
                // included.
                if (encoding == 1 && (b & 0xC0) == 0xC0) {
                    if (pos >= end) return yox::ImageFail(error, "truncated PCX data");
                    runLeft = b & 0x3F;
                    runValue = data[pos++];
                    if (runLeft == 0) {
                        // i is unsigned, so at 0 this wraps, and the loop's ++i brings it back to
                        // 0; either way the same slot is filled next.
                        --i;  // an empty run writes nothing
                        continue;
                    }
                } else {
                    runLeft = 1;
                    runValue = b;
                }
            }
            line[i] = runValue;
            --runLeft;
        }
        uint32_t* dst = &pixels[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            // Bits are read from the most significant end: x = 0 uses bit 7 and x = 9 uses bit 6
            // of byte 1.
            const size_t bit = 7 - (x & 7);
            uint32_t p = 0;
            if (kind1x1) {
                // A set bit is opaque white and a clear bit is opaque black.
                p = (line[x >> 3] >> bit) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
            } else if (kind1x4) {
                // Plane k supplies bit k of the index, so four planes give 0 to 15.
                int index = 0;
                for (int k = 0; k < 4; ++k)
                    index |= ((line[k * bytesPerLine + (x >> 3)] >> bit) & 1) << k;
                p = palette[index];
            } else if (kind4x1) {
                // Two pixels per byte, the even one in the high nibble: x = 3 takes the low nibble
                // of byte 1.
                p = palette[(line[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            } else if (kind8x1) {
                p = palette[line[x]];
            } else {
                // Planes 0, 1 and 2 are red, green and blue; a fourth plane is alpha, and without
                // it the pixel is opaque.
                const uint32_t a = planes == 4 ? line[3 * bytesPerLine + x] : 255;
                p = line[x] | (line[bytesPerLine + x] << 8) | (line[2 * bytesPerLine + x] << 16) |
                    (a << 24);
            }
            dst[x] = p;
        }
    }
    // out is set only after every line has decoded.
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    return true;
}
