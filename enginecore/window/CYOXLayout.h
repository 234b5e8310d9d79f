#pragma once
// CYOXLayout: how the four edges of a window (or a render object) hang on a reference
// rectangle. The rectangle itself is computed on demand from this record.
//
// This header is the record and its pure computations; the window-level operations
// (messages, dirty marks, invalidation) live with CYOXWindow.

#include <cstdint>

#include "common/YOXRect.h"

// Side values of the left and right edges.
enum { ALIGNED_LEFT = 0, ALIGNED_RIGHT = 1, ALIGNED_HCENTER = 2 };
// Side values of the top and bottom edges.
enum { ALIGNED_TOP = 0, ALIGNED_BOTTOM = 1, ALIGNED_VCENTER = 2 };
// Side numbers used by the operations (script constants).
enum { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
// Layout-from values.
enum { LAYOUT_FROM_PARENT = 0, LAYOUT_FROM_PREVIEW = 1 };

// Offsets are parts per ten thousand of the reference size when percent is set.
inline constexpr int kLayoutPercentScale = 10000;

struct YOXLayoutLimit {
    int32_t nMin = 0;
    int32_t nMax = 0;
    int32_t bValid = 0;
};

class CYOXLayout {
public:
    // Fields in stored order.
    uint8_t nLeftSide = 0;
    uint8_t nTopSide = 0;
    uint8_t nRightSide = 0;
    uint8_t nBottomSide = 0;
    int32_t nLeft = 0;
    int32_t nRight = 0;
    int32_t nTop = 0;
    int32_t nBottom = 0;
    int32_t nLayoutFrom = LAYOUT_FROM_PARENT;
    int32_t bPercent = 0;
    YOXLayoutLimit limitLeft;
    YOXLayoutLimit limitRight;
    YOXLayoutLimit limitBottom;
    YOXLayoutLimit limitTop;

    // All zero (a render object's default).
    void Reset();
    // A new window's record: sides 0, offsets left 20, right 70, top 20, bottom 70.
    void ResetForWindow();

    // True when some side value is not 0 (not the "normal" layout).
    bool HasSideAligned() const;

    // Edge positions x0, x1, y0, y1 against a reference of size (w, h), before any
    // swap; with percent set the reference counts as 10000 x 10000. A side value
    // outside 0..2 puts its edge at 0.
    struct Edges {
        int32_t x0, x1, y0, y1;
    };
    Edges ComputeEdges(int32_t w, int32_t h) const;

    // The rectangle against reference ref (raw offsets when ref is empty).
    YOXRect GetRect(const YOXRect& ref) const;
    // |x1 - x0| against a reference width (percent scaled to pixels); height likewise.
    int32_t GetWidth(int32_t refWidth) const;
    int32_t GetHeight(int32_t refHeight) const;

    // Clamps the offsets of the edges whose limit is valid (left, right, top, bottom).
    // Sides 0 and 2 keep the offset within [min, max]; any other side value uses the
    // mirrored clamp (below max becomes max, else above min becomes min).
    void ApplyLimits();

    // Moves the record so the top-left lies at point (coordinates of ref's area, whose
    // top-left is the origin). Returns false when nothing can move (percent layout
    // against an empty reference).
    bool MoveTo(const YOXRect& ref, const YOXPoint& point);
    // Makes the width w (height h) against the reference size, honouring limits. A
    // percent layout against a zero reference size cannot be resized (nothing changes).
    void SetWidth(int32_t w, int32_t refWidth);
    void SetHeight(int32_t h, int32_t refHeight);
    // Re-anchors one side (SIDE_*) to align keeping its edge on screen; a valid limit
    // of that side moves along. refWidth/refHeight are the reference size. Returns
    // false (nothing changes) for a side or align value out of range.
    bool SetAligned(int side, int align, int32_t refWidth, int32_t refHeight);
    // Raw offset of one side (SIDE_*), with the limits applied after setting.
    // Out-of-range sides are ignored (set) or read as 0 (get).
    void SetSideOffset(int side, int32_t offset);
    int32_t GetSideOffset(int side) const;
    // All sides 0 and the offsets taken from rect.
    void NormalAligned(const YOXRect& rect);
    // Percent switch: converts every offset and limit bound to or from parts per
    // ten thousand of the reference size. Nothing happens when the flag already has
    // that value. Returns false (nothing changes) when switching on against a zero
    // reference width or height.
    bool SetPercent(bool on, int32_t refWidth, int32_t refHeight);
    // Multiplies offsets and limit bounds by f (truncating toward zero); nothing for
    // percent or a non-finite f.
    void Zoom(float f);

    // The anchor point of rect for a hot align 0..6 (without hot offsets); an align
    // outside 0..6 gives the top-left.
    static YOXPoint HotAnchor(const YOXRect& rect, int hotAlign);
};

// Automatic-scaling factor: host DPI / design DPI rounded to the nearest whole
// number; 1 when that rounds to 0 or the design DPI is not positive.
int YOXAutoScaleFactor(int hostDpi, int designDpi);
