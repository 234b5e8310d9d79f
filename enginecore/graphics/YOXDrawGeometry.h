#pragma once
// Geometry shared by the drawing contexts, so both draw the same pixels: half-open
// rectangle spans, rotated corners and ellipse spans.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/YOXRect.h"
#include "graphics/YOXSpriteQuad.h"

namespace yox {

// True when the span covers no pixel.
constexpr bool IsSpanEmpty(const YOXRect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Width and height without overflow (rectangles may come from scripts).
constexpr int64_t SpanWidth(const YOXRect& r) {
    return int64_t{r.right} - r.left;
}
constexpr int64_t SpanHeight(const YOXRect& r) {
    return int64_t{r.bottom} - r.top;
}

// Moved by (dx, dy), or grown by g on every side, saturating at the int32 range.
constexpr int32_t SatAdd(int32_t v, int64_t d) {
    return static_cast<int32_t>(std::clamp<int64_t>(v + d, INT32_MIN, INT32_MAX));
}
constexpr YOXRect OffsetSpan(const YOXRect& r, int dx, int dy) {
    return {SatAdd(r.left, dx), SatAdd(r.right, dx), SatAdd(r.top, dy), SatAdd(r.bottom, dy)};
}
constexpr YOXRect GrowSpan(const YOXRect& r, int g) {
    return {SatAdd(r.left, -g), SatAdd(r.right, g), SatAdd(r.top, -g), SatAdd(r.bottom, g)};
}

// Left <= right and top <= bottom.
constexpr YOXRect Normalized(YOXRect r) {
    r.Normalize();
    return r;
}

// Intersection of two spans (possibly empty: then left >= right or top >= bottom).
constexpr YOXRect IntersectSpan(const YOXRect& a, const YOXRect& b) {
    return {std::max(a.left, b.left), std::min(a.right, b.right), std::max(a.top, b.top),
            std::min(a.bottom, b.bottom)};
}

// std::lround (halves away from zero) without the library call for the coordinates a
// batch holds; x minus its truncation is exact in float arithmetic. No branch on the
// fraction: it falls either way at random, and a mispredicted branch costs more than the
// rest together.
inline long RoundHalfAway(float x) {
    if (!(std::fabs(x) < 1e9f)) return std::lround(x);
    const long t = static_cast<long>(x);
    const float frac = x - static_cast<float>(t);
    return t + static_cast<long>(frac >= 0.5f) - static_cast<long>(frac <= -0.5f);
}

#if defined(__SSE2__)
// RoundHalfAway in four lanes, for values below 2^31 in magnitude.
inline __m128i RoundHalfAway4(__m128 v) {
    const __m128i t = _mm_cvttps_epi32(v);
    const __m128 frac = _mm_sub_ps(v, _mm_cvtepi32_ps(t));
    // Compare masks are -1 where they hold.
    const __m128i up = _mm_castps_si128(_mm_cmpge_ps(frac, _mm_set1_ps(0.5f)));
    const __m128i down = _mm_castps_si128(_mm_cmple_ps(frac, _mm_set1_ps(-0.5f)));
    return _mm_add_epi32(_mm_sub_epi32(t, up), down);
}
#endif

struct YOXPointF {
    float x = 0;
    float y = 0;
};

// The corners of target turned by angle radians (counter-clockwise on screen) about its
// centre, in the order top-left, top-right, bottom-right, bottom-left; turn is
// YOXTurnOf(angle). Four lanes at once where the CPU has them: an emitter turns a quad for
// every particle, and every turned quad of both contexts comes through here, so a run of
// particles and the same quads drawn one by one land on the same pixels.
#if defined(__SSE2__)
struct YOXCorners4 {
    __m128 x, y;
};
inline YOXCorners4 RotatedCorners4(const YOXRect& target, const YOXTurn& turn) {
    static_assert(sizeof(YOXRect) == 16 && offsetof(YOXRect, right) == 4 &&
                  offsetof(YOXRect, top) == 8 && offsetof(YOXRect, bottom) == 12);
    // (left, right, top, bottom) as floats, then the corners' x (l, r, r, l), y (t, t, b, b)
    // and the centre ((l + r) / 2, (t + b) / 2).
    const __m128 f = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&target)));
    const __m128 xs = _mm_shuffle_ps(f, f, _MM_SHUFFLE(0, 1, 1, 0));
    const __m128 ys = _mm_shuffle_ps(f, f, _MM_SHUFFLE(3, 3, 2, 2));
    const __m128 half =
        _mm_mul_ps(_mm_add_ps(f, _mm_shuffle_ps(f, f, _MM_SHUFFLE(2, 3, 0, 1))), _mm_set1_ps(0.5f));
    const __m128 cx = _mm_shuffle_ps(half, half, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 cy = _mm_shuffle_ps(half, half, _MM_SHUFFLE(2, 2, 2, 2));
    // Screen y grows downwards: turning by -angle there looks counter-clockwise.
    const __m128 c = _mm_set1_ps(turn.c), s = _mm_set1_ps(turn.s);
    const __m128 dx = _mm_sub_ps(xs, cx), dy = _mm_sub_ps(ys, cy);
    return {_mm_sub_ps(_mm_add_ps(cx, _mm_mul_ps(dx, c)), _mm_mul_ps(dy, s)),
            _mm_add_ps(_mm_add_ps(cy, _mm_mul_ps(dx, s)), _mm_mul_ps(dy, c))};
}
#endif

inline void RotatedCorners(const YOXRect& target, const YOXTurn& turn, YOXPointF out[4]) {
#if defined(__SSE2__)
    const YOXCorners4 k = RotatedCorners4(target, turn);
    static_assert(sizeof(YOXPointF) == 2 * sizeof(float));
    _mm_storeu_ps(&out[0].x, _mm_unpacklo_ps(k.x, k.y));
    _mm_storeu_ps(&out[2].x, _mm_unpackhi_ps(k.x, k.y));
#else
    const float cx = (float(target.left) + float(target.right)) * 0.5f;
    const float cy = (float(target.top) + float(target.bottom)) * 0.5f;
    // Screen y grows downwards: turning by -angle there looks counter-clockwise.
    const float c = turn.c, s = turn.s;
    const float xs[4] = {float(target.left), float(target.right), float(target.right),
                         float(target.left)};
    const float ys[4] = {float(target.top), float(target.top), float(target.bottom),
                         float(target.bottom)};
    for (int i = 0; i < 4; ++i) {
        const float dx = xs[i] - cx, dy = ys[i] - cy;
        out[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c};
    }
#endif
}
inline void RotatedCorners(const YOXRect& target, float angle, YOXPointF out[4]) {
    RotatedCorners(target, YOXTurnOf(angle), out);
}

// Targets up to this size in both directions are checked for turns that change no pixel.
constexpr int64_t kSmallTurnExtent = 3;

// Whether target turned by angle (counter-clockwise on screen) covers exactly the pixels
// of the unturned target, a pixel being covered when its centre turned back lands inside
// the target (as the software context draws). False for targets larger than
// kSmallTurnExtent. A 2 x 2 target keeps its pixels at every angle.
bool TurnKeepsPixels(const YOXRect& target, float angle);

// The border of rect as lines, every pixel once (blend modes see each pixel once): the
// top and bottom rows whole, the left and right columns between them. line(from, to)
// draws from `from` up to, not including, `to` and returns nonzero when it drew.
template <class Line>
int RectBorderLines(const YOXRect& rect, Line line) {
    const YOXRect r = Normalized(rect);
    if (IsSpanEmpty(r)) return 0;
    int drawn = line(YOXPoint{r.left, r.top}, YOXPoint{r.right, r.top});
    const int64_t w = SpanWidth(r), h = SpanHeight(r);
    if (h > 1) drawn |= line(YOXPoint{r.left, r.bottom - 1}, YOXPoint{r.right, r.bottom - 1});
    if (h > 2) {
        drawn |= line(YOXPoint{r.left, r.top + 1}, YOXPoint{r.left, r.bottom - 1});
        if (w > 1)
            drawn |= line(YOXPoint{r.right - 1, r.top + 1}, YOXPoint{r.right - 1, r.bottom - 1});
    }
    return drawn;
}

// Largest ellipse extent accepted (larger rectangles draw nothing).
constexpr int64_t kMaxEllipseExtent = 1 << 15;

// Pixel spans of the ellipse inscribed in rect, row by row: span(y, x0, x1) with x1
// exclusive. A pixel belongs to the ellipse when its centre lies inside. With outline only
// the border pixels of the filled shape are given (pixels with a 4-neighbour outside).
// Returns false when rect is empty or too large.
bool EllipseSpans(const YOXRect& rect, bool outline,
                  const std::function<void(int y, int x0, int x1)>& span);

}  // namespace yox
