/*
 * Render orders the laid-out rectangle, asks GetEndPoints for the ends of the chosen line and
 * draws it with the configured width and color, clipped to that rectangle.
 */
#include "render/CRenderObject_Line.h"

#include <algorithm>

#include "common/CIArchive.h"
#include "graphics/CYOXDC.h"
#include "property/CIEditHook.h"

namespace {

// Clamps into int32 the end points that step one past the rectangle.
int32_t Sat(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CRenderObject_Line::CRenderObject_Line() {
    SetPropertySink(ClassSink<CRenderObject_Line>());
    // Fills the window.
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
}

void CRenderObject_Line::Serial(CIArchive& ar) {
    YOXFieldRun<12> run(ar);
    YOXAddRenderColor(run, LineColor)(nLineWidth)(nLineType).Transfer();
}

void CRenderObject_Line::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Line", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditInt(&nLineType, "nLineType", PK_CHOICE_INDEX, "Ascend|Descend|Vertical|Horizon|");
    sink->EditInt(&nLineWidth, "nLineWidth", PK_SLIDER, "0:255");
    YOXDeclareRenderColor(sink, LineColor, "LineColor");
    sink->PopGroup();
}

// The diagonals join opposite corner pixels of the rectangle: the falling one runs from
// the top-left pixel, the rising one is its mirror image from the bottom-left pixel, so
// both cover one pixel per column (or row) of the rectangle.
bool CRenderObject_Line::GetEndPoints(int32_t type, const YOXRect& r, YOXPoint& from,
                                      YOXPoint& to) {
    // Edges are widened to 64 bits so b - 1, t - 1 and the midpoints cannot overflow before Sat
    // clamps them.
    const int64_t l = r.left, rt = r.right, t = r.top, b = r.bottom;
    switch (type) {
        case Ascend:
            // For the rectangle 0,0 to 10,10 the rising line goes from (0,9) towards (10,-1) and
            // so covers (0,9) up to (9,0).
            from = {r.left, Sat(b - 1)};
            to = {r.right, Sat(t - 1)};
            return true;
        case Descend:
            from = {r.left, r.top};
            to = {r.right, r.bottom};
            return true;
        case Vertical: {
            // The midpoint rounds towards the left edge: edges 0 and 10 give x = 5, edges 0 and 9
            // give 4.
            const int32_t x = Sat(l + (rt - l) / 2);
            from = {x, r.top};
            to = {x, r.bottom};
            return true;
        }
        case Horizon: {
            const int32_t y = Sat(t + (b - t) / 2);
            from = {r.left, y};
            to = {r.right, y};
            return true;
        }
        default:
            return false;
    }
}

void CRenderObject_Line::Render(CYOXDC* dc, const YOXRect& rect) {
    if (!dc) return;
    YOXRect r = LayoutRect.GetRect(rect);
    // Normalize puts the edges in order, which GetEndPoints expects.
    r.Normalize();
    YOXPoint from, to;
    if (!GetEndPoints(nLineType, r, from, to)) return;
    // The clip keeps a wide line inside the rectangle; the previous width is restored after
    // drawing.
    dc->PushClipRect(r, false);
    const int previous = dc->SetLineWidth(nLineWidth);
    dc->DrawLine(from, to, LineColor.Get());
    dc->SetLineWidth(previous);
    dc->PopClipRect();
}
