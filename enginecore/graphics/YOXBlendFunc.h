#pragma once
// Software pixel functions of the blend modes: combine a source pixel s, tinted by t,
// into a destination pixel d. Channels are scaled with exact /255 rounding, so an opaque
// source under an opaque white tint lands exactly and both drawing contexts agree.

#include <cstdint>

#include "graphics/YOXColor.h"

using YOXPixelFunc = YOXColor (*)(YOXColor d, YOXColor s, YOXColor t);

// The function of mode (BM_REPLACE..BM_SET), or null for a value outside that range.
YOXPixelFunc YOXGetPixelFunc(int mode);

// x / 255 rounded to nearest, for x in 0..255 * 255.
constexpr uint32_t YOXDiv255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
