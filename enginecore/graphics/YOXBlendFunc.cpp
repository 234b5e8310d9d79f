/*
 * Per-pixel blend functions, one per blend mode, each taking destination d, source s and tint t
 * and returning the new destination. Channel i of a colour is byte i, with channel 3 as alpha.
 * YOXGetPixelFunc looks a mode up in kFuncs, whose order must match the BM_ mode values.
 */
#include "graphics/YOXBlendFunc.h"

#include <algorithm>

#include "graphics/CYOXDC.h"

namespace {

constexpr uint32_t Ch(YOXColor c, int i) {
    return (c >> (8 * i)) & 0xFF;
}
constexpr YOXColor Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return YOXMakeColor(r, g, b, a);
}
constexpr YOXColor kRGB = 0x00FFFFFFu;

// Source tinted: (colour, alpha).
inline YOXColor Tinted(YOXColor s, YOXColor t) {
    return Pack(YOXDiv255(Ch(s, 0) * Ch(t, 0)), YOXDiv255(Ch(s, 1) * Ch(t, 1)),
                YOXDiv255(Ch(s, 2) * Ch(t, 2)), YOXDiv255(Ch(s, 3) * Ch(t, 3)));
}

// Source and tint colour mixed by the tint's alpha (the logic modes combine with it).
inline YOXColor Mixed(YOXColor s, YOXColor t) {
    const uint32_t a = Ch(t, 3);
    uint32_t out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = YOXDiv255(Ch(s, i) * a + Ch(t, i) * (255 - a));
    return Pack(out[0], out[1], out[2], 0);
}

YOXColor Replace(YOXColor, YOXColor s, YOXColor t) {
    // A white tint skips the per-channel multiply.
    return t == kYOXWhite ? s : Tinted(s, t);
}

YOXColor Blend(YOXColor d, YOXColor s, YOXColor t) {
    // A fully transparent source leaves the destination unchanged.
    if (Ch(s, 3) == 0) return d;
    const YOXColor c = Tinted(s, t);
    const uint32_t a = Ch(c, 3);
    uint32_t out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = YOXDiv255(Ch(c, i) * a + Ch(d, i) * (255 - a));
    return Pack(out[0], out[1], out[2], out[3]);
}

YOXColor RGBOnly(YOXColor d, YOXColor s, YOXColor t) {
    return (Mixed(s, t) & kRGB) | (d & ~kRGB);
}

YOXColor AlphaOnly(YOXColor d, YOXColor s, YOXColor) {
    return (d & kRGB) | (s & ~kRGB);
}

// As Blend, but the colour blended in is weighted by alpha once more.
YOXColor Transparent(YOXColor d, YOXColor s, YOXColor t) {
    if (Ch(s, 3) == 0) return d;
    const YOXColor c = Tinted(s, t);
    const uint32_t a = Ch(c, 3);
    uint32_t out[4];
    for (int i = 0; i < 3; ++i)
        out[i] = YOXDiv255(YOXDiv255(Ch(c, i) * a) * a + Ch(d, i) * (255 - a));
    // Alpha becomes a*a plus what remains of the destination.
    out[3] = YOXDiv255(a * a + Ch(d, 3) * (255 - a));
    return Pack(out[0], out[1], out[2], out[3]);
}

YOXColor And(YOXColor d, YOXColor s, YOXColor t) {
    // ORing in the alpha bits keeps the destination's alpha through the AND.
    return d & (Mixed(s, t) | ~kRGB);
}

YOXColor Not(YOXColor d, YOXColor s, YOXColor t) {
    return (~Mixed(s, t) & kRGB) | (d & ~kRGB);
}

YOXColor Xor(YOXColor d, YOXColor s, YOXColor t) {
    // Mixed has alpha 0, so the destination's alpha passes unchanged.
    return d ^ Mixed(s, t);
}

YOXColor XorDest(YOXColor d, YOXColor, YOXColor) {
    return d ^ kRGB;
}

// Saturating add of the source weighted by its alpha (what OpenGL's source-alpha, one
// blend gives), on every channel.
YOXColor Additive(YOXColor d, YOXColor s, YOXColor t) {
    const YOXColor c = Tinted(s, t);
    const uint32_t a = Ch(c, 3);
    uint32_t out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = std::min<uint32_t>(255, Ch(d, i) + YOXDiv255(Ch(c, i) * a));
    return Pack(out[0], out[1], out[2], out[3]);
}

YOXColor Set(YOXColor d, YOXColor s, YOXColor) {
    uint32_t out[4];
    for (int i = 0; i < 3; ++i)
        out[i] = Ch(s, i) ? 255 : Ch(d, i);
    out[3] = (Ch(s, 3) || Ch(d, 3)) ? 255 : 0;
    return Pack(out[0], out[1], out[2], out[3]);
}

constexpr YOXPixelFunc kFuncs[BM_COUNT] = {Replace, Blend, RGBOnly, AlphaOnly, Transparent, And,
                                           Not,     Xor,   XorDest, Additive,  Set};

}  // namespace

YOXPixelFunc YOXGetPixelFunc(int mode) {
    // Out-of-range modes give null, which callers must check before calling.
    return mode >= 0 && mode < BM_COUNT ? kFuncs[mode] : nullptr;
}
