#pragma once
// YOXRenderColor: a colour field of a render object. In memory (and as the object of its
// property group) four bytes red, green, blue, alpha; stored as alpha, red, blue, green.

#include <cstdint>

#include "graphics/YOXColor.h"
#include "window/YOXFieldRun.h"

class CIArchive;
class CIEditHook;

struct YOXRenderColor {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    uint8_t alpha = 255;

    constexpr YOXColor Get() const { return YOXMakeColor(red, green, blue, alpha); }
    constexpr bool operator==(const YOXRenderColor&) const = default;
};

// Adds the four bytes to a run of stored fields, in stored order.
template <int N>
YOXFieldRun<N>& YOXAddRenderColor(YOXFieldRun<N>& run, YOXRenderColor& c) {
    return run(c.alpha)(c.red)(c.blue)(c.green);
}

// Declares the colour group name (kind 6) with "red", "green", "blue" and "alpha", each a
// 0..255 slider.
void YOXDeclareRenderColor(CIEditHook* sink, YOXRenderColor& c, const char* name);
