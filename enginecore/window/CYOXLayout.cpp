/*
 * Computes window rectangles from a CYOXLayout, where each of the four edges is an offset from a
 * reference line (the start, end or middle of the reference width or height) chosen by that edge's
 * side value. Offsets may be in percent units of kLayoutPercentScale. ComputeEdges64 is the shared
 * step: it turns side values and offsets into edges, which GetRect, GetWidth and GetHeight then
 * order, convert from percent and shift. Setters that change a side, a unit system or a zoom
 * rewrite offsets and limits together. Most setters end with ApplyLimits, which clamps offsets to
 * the optional per-side limits.
 */
#include "window/CYOXLayout.h"

#include <cmath>
#include <limits>
#include <utility>

// All intermediate arithmetic runs in 64 bits and is saturated back to int32, so that
// extreme offsets from stored files give extreme rectangles instead of overflow.

namespace {

constexpr int64_t kScale = kLayoutPercentScale;

int32_t Sat(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Where side value `side` puts the reference line inside a reference of size s
// (0, s or s >> 1); false for a side value outside 0..2.
bool SideBase(int side, int64_t s, int64_t& base) {
    switch (side) {
        case 0:
            base = 0;
            return true;
        case 1:
            base = s;
            return true;
        case 2:
            base = s >> 1;
            return true;
        default:
            return false;
    }
}

int64_t EdgeOf(int side, int64_t s, int32_t offset) {
    int64_t base = 0;
    // An out-of-range side puts the edge at 0 whatever the offset; side 1 with s 200 and offset
    // -20 gives 180.
    return SideBase(side, s, base) ? base + offset : 0;
}

struct Edges64 {
    int64_t x0, x1, y0, y1;
};

// Direct clamp for sides 0 and 2, mirrored for the others.
bool IsDirectSide(int side) {
    return side == ALIGNED_LEFT || side == ALIGNED_HCENTER;
}

void ClampToLimit(int32_t& offset, int side, const YOXLayoutLimit& limit) {
    if (!limit.bValid) return;
    // For sides 0 and 2, nMin..nMax bounds the offset directly: a limit of 10..50 turns 60 into 50
    // and 5 into 10.
    if (IsDirectSide(side)) {
        if (offset > limit.nMax)
            offset = limit.nMax;
        else if (offset < limit.nMin)
            offset = limit.nMin;
    } else {
        // For the other sides the roles swap: with nMin -10 and nMax -50, the offset is held
        // between -50 and -10.
        if (offset < limit.nMax)
            offset = limit.nMax;
        else if (offset > limit.nMin)
            offset = limit.nMin;
    }
}

// value * mul / div, truncating toward zero, saturated.
int32_t MulDiv(int32_t value, int64_t mul, int64_t div) {
    // The product is formed in 64 bits before the division, so 30000 * 30000 / 200 stays exact.
    return Sat(static_cast<int64_t>(value) * mul / div);
}

int32_t ZoomValue(int32_t v, float f) {
    const float p = static_cast<float>(v) * f;  // int x float, as a float product
    // 2147483648.0f is 2^31, one past the int32 maximum; products at or beyond it saturate instead
    // of overflowing the cast.
    if (p >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (p <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(p);  // truncates toward zero
}

// Side access by side number (SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM).
struct SideRef {
    uint8_t* side;
    int32_t* offset;
    YOXLayoutLimit* limit;
    bool horizontal;

    static bool Get(CYOXLayout& l, int n, SideRef& out) {
        switch (n) {
            case SIDE_LEFT:
                out = {&l.nLeftSide, &l.nLeft, &l.limitLeft, true};
                return true;
            case SIDE_TOP:
                out = {&l.nTopSide, &l.nTop, &l.limitTop, false};
                return true;
            case SIDE_RIGHT:
                out = {&l.nRightSide, &l.nRight, &l.limitRight, true};
                return true;
            case SIDE_BOTTOM:
                out = {&l.nBottomSide, &l.nBottom, &l.limitBottom, false};
                return true;
            default:
                return false;
        }
    }
};

Edges64 ComputeEdges64(const CYOXLayout& l, int64_t w, int64_t h) {
    // Percent offsets are already parts of kScale, so both reference sizes become kScale and the
    // edges stay in percent units.
    if (l.bPercent) w = h = kScale;
    return {EdgeOf(l.nLeftSide, w, l.nLeft), EdgeOf(l.nRightSide, w, l.nRight),
            EdgeOf(l.nTopSide, h, l.nTop), EdgeOf(l.nBottomSide, h, l.nBottom)};
}

// Percent units to pixels of a reference of size s.
int64_t ToPixels(int64_t v, int64_t s) {
    // Example: v = kScale / 2 with s = 300 gives 150 pixels.
    return v * s / kScale;
}

}  // namespace

void CYOXLayout::Reset() {
    *this = CYOXLayout{};
}

void CYOXLayout::ResetForWindow() {
    Reset();
    // Offsets 20..70 on both axes, in the units Reset left.
    nLeft = 20;
    nRight = 70;
    nTop = 20;
    nBottom = 70;
}

bool CYOXLayout::HasSideAligned() const {
    return nLeftSide != 0 || nTopSide != 0 || nRightSide != 0 || nBottomSide != 0;
}

CYOXLayout::Edges CYOXLayout::ComputeEdges(int32_t w, int32_t h) const {
    const Edges64 e = ComputeEdges64(*this, w, h);
    return {Sat(e.x0), Sat(e.x1), Sat(e.y0), Sat(e.y1)};
}

YOXRect CYOXLayout::GetRect(const YOXRect& ref) const {
    // An empty reference returns the raw offsets, with no side bases, no ordering and no percent
    // conversion.
    if (ref.IsEmpty()) return {nLeft, nRight, nTop, nBottom};
    const int64_t w = static_cast<int64_t>(ref.right) - ref.left;
    const int64_t h = static_cast<int64_t>(ref.bottom) - ref.top;
    Edges64 e = ComputeEdges64(*this, w, h);
    // Ordering keeps width and height non-negative when a far edge lies before its near edge.
    if (e.x1 < e.x0) std::swap(e.x0, e.x1);
    if (e.y1 < e.y0) std::swap(e.y0, e.y1);
    // Percent edges become pixels only after ordering, each axis scaled by its own reference size.
    if (bPercent) {
        e.x0 = ToPixels(e.x0, w);
        e.x1 = ToPixels(e.x1, w);
        e.y0 = ToPixels(e.y0, h);
        e.y1 = ToPixels(e.y1, h);
    }
    return {Sat(e.x0 + ref.left), Sat(e.x1 + ref.left), Sat(e.y0 + ref.top), Sat(e.y1 + ref.top)};
}

int32_t CYOXLayout::GetWidth(int32_t refWidth) const {
    const Edges64 e = ComputeEdges64(*this, refWidth, 0);
    // Only the difference is used, so the height passed in is 0; taking its absolute value makes
    // the width independent of edge order.
    int64_t d = e.x1 > e.x0 ? e.x1 - e.x0 : e.x0 - e.x1;
    if (bPercent) d = ToPixels(d, refWidth);
    return Sat(d);
}

int32_t CYOXLayout::GetHeight(int32_t refHeight) const {
    const Edges64 e = ComputeEdges64(*this, 0, refHeight);
    int64_t d = e.y1 > e.y0 ? e.y1 - e.y0 : e.y0 - e.y1;
    if (bPercent) d = ToPixels(d, refHeight);
    return Sat(d);
}

void CYOXLayout::ApplyLimits() {
    ClampToLimit(nLeft, nLeftSide, limitLeft);
    ClampToLimit(nRight, nRightSide, limitRight);
    ClampToLimit(nTop, nTopSide, limitTop);
    ClampToLimit(nBottom, nBottomSide, limitBottom);
}

bool CYOXLayout::MoveTo(const YOXRect& ref, const YOXPoint& point) {
    // The reference moved to the origin: only its size matters.
    const int64_t w = static_cast<int64_t>(ref.right) - ref.left;
    const int64_t h = static_cast<int64_t>(ref.bottom) - ref.top;
    // A pixel layout can still move against an empty reference; a percent one has no size to
    // convert with.
    if (ref.IsEmpty() && bPercent) return false;

    const Edges64 e = ComputeEdges64(*this, w, h);
    int64_t x0 = e.x0, y0 = e.y0;
    if (bPercent) {
        x0 = ToPixels(x0, w);
        y0 = ToPixels(y0, h);
    }
    // dx and dy are how far the near edges must travel to land on point. For a left side 0 with
    // nLeft 30 and point.x 100, dx is 70, and nLeft and nRight both grow by 70, keeping the width.
    int64_t dx = point.x - x0;
    int64_t dy = point.y - y0;
    if (bPercent) {
        // A zero extent cannot be expressed in parts of itself: that axis stays.
        dx = w != 0 ? dx * kScale / w : 0;
        dy = h != 0 ? dy * kScale / h : 0;
    }
    nLeft = Sat(nLeft + dx);
    nRight = Sat(nRight + dx);
    nTop = Sat(nTop + dy);
    nBottom = Sat(nBottom + dy);
    // A limit may clamp one offset of an axis but not the other, which changes the size.
    ApplyLimits();
    return true;
}

namespace {

// Shared by SetWidth/SetHeight: near/far are the left/right (top/bottom) fields.
void ResizeAxis(CYOXLayout& l, int nearSide, int farSide, int32_t& nearOff, int32_t& farOff,
                int32_t size, int32_t refSize) {
    int64_t s = size;
    int64_t ref = refSize;
    if (l.bPercent) {
        // A percent layout with a zero reference size cannot convert, so nothing changes.
        if (ref == 0) return;
        s = s * kScale / ref;
        ref = kScale;
    }
    const int64_t e0 = EdgeOf(nearSide, ref, nearOff);
    const int64_t e1 = EdgeOf(farSide, ref, farOff);
    // Only the far offset moves, by the gap between the wanted far edge e0 + s and the current
    // one; near edge 10, far edge 50 and size 100 move farOff by 60.
    farOff = Sat(farOff + (e0 + s) - e1);
    const int32_t before = farOff;
    l.ApplyLimits();
    const int64_t moved = static_cast<int64_t>(farOff) - before;
    // If a limit clamped the far offset, the near offset is shifted by the same amount so the size
    // holds, then clamped again.
    if (moved != 0) {
        nearOff = Sat(nearOff + moved);
        l.ApplyLimits();
    }
}

}  // namespace

void CYOXLayout::SetWidth(int32_t w, int32_t refWidth) {
    ResizeAxis(*this, nLeftSide, nRightSide, nLeft, nRight, w, refWidth);
}

void CYOXLayout::SetHeight(int32_t h, int32_t refHeight) {
    ResizeAxis(*this, nTopSide, nBottomSide, nTop, nBottom, h, refHeight);
}

bool CYOXLayout::SetAligned(int side, int align, int32_t refWidth, int32_t refHeight) {
    SideRef sd;
    // Unknown side numbers and alignment values leave the layout unchanged.
    if (!SideRef::Get(*this, side, sd)) return false;
    int64_t s = sd.horizontal ? refWidth : refHeight;
    if (bPercent) s = kScale;
    int64_t newBase = 0;
    if (!SideBase(align, s, newBase)) return false;
    const int current = *sd.side;
    if (current == align) return true;

    // Keep the edge where it is: new offset = edge - base(align). (A side value out of
    // range had its edge at 0.)
    const int64_t edge = EdgeOf(current, s, *sd.offset);
    // Example: a right side with side value 0 and offset 150 in a 200-wide reference, switched to
    // side 1: the edge is 150 and the new base 200, so delta is -200 and the offset becomes -50.
    const int64_t delta = (edge - newBase) - *sd.offset;
    *sd.offset = Sat(*sd.offset + delta);
    // The limit moves by the same delta, so it still bounds the same edge positions.
    if (sd.limit->bValid) {
        sd.limit->nMin = Sat(sd.limit->nMin + delta);
        sd.limit->nMax = Sat(sd.limit->nMax + delta);
        // The clamp of sides 0/2 and of the other sides read min and max the other
        // way round; swap so the limit keeps the same screen interval.
        if (IsDirectSide(current) != IsDirectSide(align)) std::swap(sd.limit->nMin, sd.limit->nMax);
    }
    *sd.side = static_cast<uint8_t>(align);
    ApplyLimits();
    return true;
}

void CYOXLayout::SetSideOffset(int side, int32_t offset) {
    SideRef sd;
    // Unknown side numbers are ignored.
    if (!SideRef::Get(*this, side, sd)) return;
    *sd.offset = offset;
    ApplyLimits();
}

int32_t CYOXLayout::GetSideOffset(int side) const {
    SideRef sd;
    // The offset is only read; the const_cast lets one SideRef::Get serve both the reading and the
    // writing methods.
    if (!SideRef::Get(const_cast<CYOXLayout&>(*this), side, sd)) return 0;
    return *sd.offset;
}

void CYOXLayout::NormalAligned(const YOXRect& rect) {
    // Every side value becomes 0 and the rectangle is copied in as offsets; limits and bPercent
    // are left as they are.
    nLeftSide = nTopSide = nRightSide = nBottomSide = 0;
    nLeft = rect.left;
    nRight = rect.right;
    nTop = rect.top;
    nBottom = rect.bottom;
}

bool CYOXLayout::SetPercent(bool on, int32_t refWidth, int32_t refHeight) {
    if ((bPercent != 0) == on) return true;
    int64_t mulX, divX, mulY, divY;
    if (on) {
        // Converting to percent divides by the reference size, so a zero width or height refuses
        // the change.
        if (refWidth == 0 || refHeight == 0) return false;
        mulX = mulY = kScale;
        divX = refWidth;
        divY = refHeight;
    } else {
        mulX = refWidth;
        mulY = refHeight;
        divX = divY = kScale;
    }
    // Horizontal values scale with the width and vertical ones with the height, truncating: offset
    // 50 in a 200-wide reference becomes 50 * kScale / 200, a quarter of kScale.
    for (int32_t* v :
         {&nLeft, &nRight, &limitLeft.nMin, &limitLeft.nMax, &limitRight.nMin, &limitRight.nMax})
        *v = MulDiv(*v, mulX, divX);
    for (int32_t* v :
         {&nTop, &nBottom, &limitTop.nMin, &limitTop.nMax, &limitBottom.nMin, &limitBottom.nMax})
        *v = MulDiv(*v, mulY, divY);
    bPercent = on ? 1 : 0;
    return true;
}

void CYOXLayout::Zoom(float f) {
    // Percent layouts are not zoomed, and a NaN or infinite factor is ignored; offsets and limits
    // are scaled alike, so the limits still bound the same zoomed edges.
    if (bPercent || !std::isfinite(f)) return;
    for (int32_t* v :
         {&nLeft, &nRight, &nTop, &nBottom, &limitLeft.nMin, &limitLeft.nMax, &limitRight.nMin,
          &limitRight.nMax, &limitBottom.nMin, &limitBottom.nMax, &limitTop.nMin, &limitTop.nMax})
        *v = ZoomValue(*v, f);
}

YOXPoint CYOXLayout::HotAnchor(const YOXRect& rect, int hotAlign) {
    const int64_t w = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t h = static_cast<int64_t>(rect.bottom) - rect.top;
    // Alignments 1 and 3 halve with division (toward zero), 2 with an arithmetic shift;
    // they differ for odd negative sizes.
    switch (hotAlign) {
        case 1:
            return {Sat(rect.left + w / 2), rect.top};
        case 2:
            // Example: w = -5 gives -5 >> 1 = -3 here, while -5 / 2 = -2 in alignments 1 and 3.
            return {Sat(rect.left + (w >> 1)), Sat(rect.top + (h >> 1))};
        case 3:
            return {Sat(rect.left + w / 2), rect.bottom};
        case 4:
            return {rect.left, rect.bottom};
        case 5:
            return {rect.right, rect.bottom};
        case 6:
            return {rect.right, rect.top};
        // Alignment 0 and any unknown value anchor at the left-top corner.
        default:
            return {rect.left, rect.top};
    }
}

int YOXAutoScaleFactor(int hostDpi, int designDpi) {
    // A non-positive DPI on either side means no scaling.
    if (designDpi <= 0 || hostDpi <= 0) return 1;
    // Nearest whole number, halves rounding up.
    const int64_t f = (2 * static_cast<int64_t>(hostDpi) + designDpi) / (2 * int64_t{designDpi});
    // A host DPI under half the design DPI rounds to 0, so the factor is kept at 1 or more.
    return f == 0 ? 1 : static_cast<int>(f);
}
