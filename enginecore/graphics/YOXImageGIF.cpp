// GIF through giflib: the first frame, placed on the logical screen, with its
// transparent colour.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics/YOXImage.h"

namespace {

// Read cursor over the encoded bytes; pos only ever grows by what ReadFromMemory has copied, so it
// stays within 0..size.
struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Input callback given to DGifOpen. It copies at most count bytes and returns fewer near the end,
// and 0 once the data is used up, so a truncated file shows up as a short read and not as a read
// past the buffer.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
    auto* src = static_cast<Source*>(gif->UserData);
    if (count <= 0) return 0;
    // size - pos cannot wrap, because pos never passes size.
    const size_t n = std::min(static_cast<size_t>(count), src->size - src->pos);
    if (n == 0) return 0;
    std::memcpy(buffer, src->data + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

// Deleter for the unique_ptr, so DGifCloseFile runs on every return after a successful open. Its
// error code is ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int err = 0;
        DGifCloseFile(gif, &err);
    }
};

}  // namespace

// Reads records up to the first image; its graphics control block gives the transparent
// colour. Frames are read line by line into a buffer checked against the size limits
// (giflib's own whole-file reader would allocate whatever a header claims).
bool YOXDecodeGIF(const uint8_t* data, size_t size, YOXImage& out, std::string* error) {
    Source src{data, size, 0};
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&src, ReadFromMemory, &err));
    if (!gif) return yox::ImageFail(error, "damaged GIF header");
    // The output buffer is sized to the logical screen, so the screen is checked before anything
    // is allocated.
    if (!yox::CheckImageSize(gif->SWidth, gif->SHeight, error)) return false;
    // -1 matches no palette index, so without a graphics control block every pixel of the frame is
    // drawn.
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return yox::ImageFail(error, "damaged GIF data");
        // The file ended before any image descriptor.
        if (type == TERMINATE_RECORD_TYPE) return yox::ImageFail(error, "GIF without image");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK)
                return yox::ImageFail(error, "damaged GIF extension");
            // block[0] is the sub-block's byte count, and a graphics control block needs 4 bytes.
            // A later block before the image overwrites an earlier one.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks must be consumed so that the next DGifGetRecordType starts
            // on a record; block becomes null after the last one.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
                    return yox::ImageFail(error, "damaged GIF extension");
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) != GIF_OK)
            return yox::ImageFail(error, "damaged GIF image");
        // Only the first image is decoded; later frames are never read.
        break;
    }
    const GifImageDesc& desc = gif->Image;
    // The frame has its own size, which can differ from the screen's and sets the raster size.
    if (!yox::CheckImageSize(desc.Width, desc.Height, error)) return false;
    // A local colour map takes precedence over the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0)
        return yox::ImageFail(error, "GIF without colours");

    std::vector<GifPixelType> raster(static_cast<size_t>(desc.Width) * desc.Height);
    auto readRow = [&](int row) {
        return DGifGetLine(gif.get(), &raster[static_cast<size_t>(row) * desc.Width], desc.Width) ==
               GIF_OK;
    };
    if (desc.Interlace) {
        // Interlaced rows arrive in four passes. For 10 rows: pass 0 gives rows 0 and 8, pass 1
        // gives 4, pass 2 gives 2 and 6, pass 3 gives 1, 3, 5, 7 and 9.
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = kStart[pass]; row < desc.Height; row += kStep[pass])
                if (!readRow(row)) return yox::ImageFail(error, "damaged GIF data");
    } else {
        for (int row = 0; row < desc.Height; ++row)
            if (!readRow(row)) return yox::ImageFail(error, "damaged GIF data");
    }

    // Screen pixels the frame does not cover, and transparent ones, stay 0 (transparent black).
    const int width = gif->SWidth, height = gif->SHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    // The frame may lie partly outside the screen: only its part on the screen is copied.
    for (int y = 0; y < desc.Height; ++y) {
        // 64-bit arithmetic keeps Top + y from overflowing before the bounds test.
        const int64_t sy = int64_t{desc.Top} + y;
        if (sy < 0 || sy >= height) continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int64_t sx = int64_t{desc.Left} + x;
            if (sx < 0 || sx >= width) continue;
            const int index = raster[static_cast<size_t>(y) * desc.Width + x];
            // Indices past the end of the map are skipped as well, so Colors is never read out of
            // range.
            if (index == transparent || index >= map->ColorCount) continue;
            const GifColorType& c = map->Colors[index];
            // Red goes in the low byte, then green and blue, with opaque alpha on top: (0x12,
            // 0x34, 0x56) becomes 0xFF563412.
            pixels[static_cast<size_t>(sy) * width + sx] =
                c.Red | (c.Green << 8) | (c.Blue << 16) | 0xFF000000u;
        }
    }
    // out is written only here, so it is left unchanged on any failure.
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}
