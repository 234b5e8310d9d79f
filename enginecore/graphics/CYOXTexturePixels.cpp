/*
 * Keeps a texture's CPU pixel buffer. Assign allocates and fills it. BlitPixels clips a block into
 * it and passes the changed rectangle to OnPixelsChanged, which a subclass can override.
 */
#include "graphics/CYOXTexturePixels.h"

#include <algorithm>
#include <cstring>

#include "graphics/YOXBlendFunc.h"

void CYOXTexturePixels::Assign(const uint32_t* pixels, int width, int height, int stride,
                               int texWidth, int texHeight) {
    // The whole allocation is zeroed first, so everything outside the copied block stays 0. With
    // null pixels the sizes are still set and the buffer stays all zero.
    m_pixels.assign(static_cast<size_t>(texWidth) * texHeight, 0);
    m_nTexWidth = texWidth;
    m_nTexHeight = texHeight;
    m_nWidth = width;
    m_nHeight = height;
    m_nOffsetX = m_nOffsetY = 0;
    if (!pixels) return;
    const int rows = std::min(height, texHeight);
    const int cols = std::min(width, texWidth);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&m_pixels[static_cast<size_t>(y) * texWidth],
                    pixels + static_cast<size_t>(y) * stride, sizeof(uint32_t) * cols);
}

int CYOXTexturePixels::BlitPixels(int x, int y, const uint32_t* pixels, int width, int height,
                                  int rowLength, int mode, int /*format*/) {
    // A row gap shorter than the block is rejected. An empty buffer (after ReleasePixels) changes
    // nothing and returns 0.
    if (!pixels || width < 0 || height < 0 || rowLength < width) return -1;
    if (m_pixels.empty()) return 0;
    // Clip the block to the allocated area (64-bit sums: the values may come from scripts).
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + width, m_nTexWidth);
    const int64_t y1 = std::min<int64_t>(int64_t{y} + height, m_nTexHeight);
    if (x0 >= x1 || y0 >= y1) return 0;
    const YOXPixelFunc fn = YOXGetPixelFunc(mode);
    const int cols = static_cast<int>(x1 - x0);
    for (int64_t ty = y0; ty < y1; ++ty) {
        // (ty - y) and (x0 - x) skip the source rows and columns clipped off the top and left: a
        // block at x = -3 starts reading at its fourth column.
        const uint32_t* src = pixels + (ty - y) * rowLength + (x0 - x);
        uint32_t* dst = &m_pixels[static_cast<size_t>(ty) * m_nTexWidth + x0];
        // Mode 0, or a mode with no pixel function, copies the row unchanged.
        if (!fn || mode == 0) {
            std::memcpy(dst, src, sizeof(uint32_t) * cols);
            continue;
        }
        for (int i = 0; i < cols; ++i)
            dst[i] = fn(dst[i], src[i], kYOXWhite);
    }
    OnPixelsChanged({static_cast<int32_t>(x0), static_cast<int32_t>(x1), static_cast<int32_t>(y0),
                     static_cast<int32_t>(y1)});
    return 1;
}
