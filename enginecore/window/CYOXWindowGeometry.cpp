// CYOXWindow: rectangles, positions, sizes and alignment. The record math lives in
// CYOXLayout; this file adds the caches, messages and redraw requests.
#include <cmath>
#include <limits>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"
#include "window/YOXMessageNames.h"
#include "window/YOXWindowWalk.h"

namespace {

// The union of both rectangles, widened by one on every side, is used as the redraw area so that
// both the old and the new place get repainted.
YOXRect Grown(YOXRect a, const YOXRect& b) {
    a.Combine(b);
    a.Inflate(1, 1, 1, 1);
    return a;
}

// Clears the clean flag on w and all its descendants, because a child's rectangle is computed from
// its parent's, so the next GetRect of each recomputes.
void DirtySubtree(CYOXWindow* w) {
    w->DelBit(STATUS_IsNotDirty);
    for (CYOXWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
        DirtySubtree(c);
}

}  // namespace

// ---- Cache.

void CYOXWindow::DirtyPreviewChain(CYOXWindow* w) {
    // Siblings laid out from their previous sibling depend on w's rectangle, so the run of
    // LAYOUT_FROM_PREVIEW siblings after w is dirtied as well. The run ends at the first sibling
    // laid out from its parent.
    for (; w && w->m_layout.nLayoutFrom == LAYOUT_FROM_PREVIEW; w = w->m_pNext)
        DirtySubtree(w);
}

void CYOXWindow::SetDirty() {
    DirtySubtree(this);
    DirtyPreviewChain(m_pNext);
}

YOXRect CYOXWindow::GetRect() {
    if (IsBitSet(STATUS_IsNotDirty)) return m_rcLayout;
    // A parentless window with a side-aligned layout takes its size from m_rcScreen and sits at
    // the origin. This path neither updates m_rcLayout nor sets the clean flag.
    if (!m_pParent && m_layout.HasSideAligned())
        return {0, m_rcScreen.Width(), 0, m_rcScreen.Height()};
    m_rcLayout = m_layout.GetRect(GetParentArea());
    // The screen rectangle follows the computed layout rectangle each time the cache is rebuilt.
    m_rcScreen = m_rcLayout;
    SetBit(STATUS_IsNotDirty);
    return m_rcLayout;
}

void CYOXWindow::SetScreenRect(const YOXRect& rect) {
    m_rcScreen = rect;
    SetDirty();
}

YOXRect CYOXWindow::GetParentArea() {
    // A window laid out from its preview is placed relative to its previous sibling's rectangle;
    // without a previous sibling it falls back to the parent.
    if (m_layout.nLayoutFrom == LAYOUT_FROM_PREVIEW && m_pPrev) return m_pPrev->GetRect();
    if (!m_pParent) return {};
    YOXRect r = m_pParent->GetRect();
    // An extern parent widens the area by its extents: left 10, right 100 with m_nExtX 5 and
    // m_nExtW 20 give left 15 and right 125.
    if (m_pParent->IsExternWnd()) {
        // The extents come from files and scripts as any int32: the edges saturate.
        const CYOXWindow& p = *m_pParent;
        r = {YOXSat32(int64_t{r.left} + p.m_nExtX),
             YOXSat32(int64_t{r.right} + p.m_nExtX + p.m_nExtW),
             YOXSat32(int64_t{r.top} + p.m_nExtY),
             YOXSat32(int64_t{r.bottom} + p.m_nExtY + p.m_nExtH)};
    }
    return r;
}

bool CYOXWindow::HasReferenceWindow() const {
    return m_layout.nLayoutFrom == LAYOUT_FROM_PREVIEW ? m_pPrev != nullptr : m_pParent != nullptr;
}

// ---- Position.

YOXPoint CYOXWindow::GetPos() {
    // The position is relative to the reference area: a rectangle at (50,30) in an area starting
    // at (10,10) gives (40,20).
    return GetRect().TopLeft() - GetParentArea().TopLeft();
}

void CYOXWindow::SetPos(const YOXPoint& point) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    // The old rectangle is taken before the move so that the redraw below covers the place the
    // window leaves.
    const YOXRect old = GetRect();
    // When the layout refuses the move, nothing is dirtied, sent or redrawn.
    if (!m_layout.MoveTo(GetParentArea(), point)) return;
    SetDirty();
    {
        CYOXMessage msg;
        // OnMove carries the absolute hot point as two ints, x then y.
        YOXPoint hot = GetHotPos(true);
        msg.SerialInt(hot.x);
        msg.SerialInt(hot.y);
        ProcMessage(YOXMsg::OnMove, msg, this);
    }
    ClearCharCache();
    InvalidateRect(Grown(old, GetRect()));
}

YOXPoint CYOXWindow::GetHotPos(bool absolute) {
    YOXPoint p;
    GetHotPosByRect(GetRect(), p, absolute);
    return p;
}

void CYOXWindow::GetHotPosByRect(const YOXRect& rect, YOXPoint& point, bool absolute) {
    // The hot point is the anchor that m_nHotAlign picks on the rectangle, plus the fixed hot
    // offsets.
    point = CYOXLayout::HotAnchor(rect, m_nHotAlign) + YOXPoint(m_nHotOffsetX, m_nHotOffsetY);
    if (!absolute) point = point - GetParentArea().TopLeft();
}

void CYOXWindow::SetHotPos(const YOXPoint& point, bool absolute) {
    if (m_bDeleted) return;
    YOXPoint p = point;
    // Relative positions are relative to the parent area, as GetHotPos gives them.
    if (absolute) p = p - GetParentArea().TopLeft();
    const YOXRect r = GetRect();
    // The anchor is taken on the rectangle moved to the origin, so subtracting it and the offsets
    // gives the top-left. If HotAnchor gives (20,10) and the offsets are 0, a hot point of
    // (100,50) puts the top-left at (80,40).
    const YOXPoint anchor = CYOXLayout::HotAnchor({0, r.Width(), 0, r.Height()}, m_nHotAlign);
    SetPos(p - anchor - YOXPoint(m_nHotOffsetX, m_nHotOffsetY));
}

// ---- Size.

int CYOXWindow::GetWidth() {
    // Same parentless side-aligned case as GetRect: the width comes from m_rcScreen.
    if (m_layout.HasSideAligned() && !m_pParent) return m_rcScreen.Width();
    return m_layout.GetWidth(GetParentArea().Width());
}

int CYOXWindow::GetHeight() {
    if (m_layout.HasSideAligned() && !m_pParent) return m_rcScreen.Height();
    return m_layout.GetHeight(GetParentArea().Height());
}

// The message holds a bool and the width and height as ints. It goes to this window, then
// unconditionally to every descendant as OnParentSize and to each ancestor in turn as OnChildSize.
void CYOXWindow::NotifySized(bool heightChanged) {
    CYOXMessage msg;
    bool h = heightChanged;
    int32_t width = GetWidth(), height = GetHeight();
    msg.SerialBool(h);
    msg.SerialInt(width);
    msg.SerialInt(height);
    ProcMessage(YOXMsg::OnSized, msg, this);
    BroadcastDown(YOXMsg::OnParentSize, msg, true);
    BroadcastUp(YOXMsg::OnChildSize, msg, true);
}

void CYOXWindow::SetWidth(int w) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    const YOXRect old = GetRect();
    // Measured before the change so that an unchanged result can skip the redraw and the size
    // messages.
    const int before = GetWidth();
    if (m_layout.HasSideAligned() && !m_pParent)
        m_rcScreen.right = m_rcScreen.left + w;  // such a window takes its size from here
    else
        m_layout.SetWidth(w, GetParentArea().Width());
    SetDirty();
    // The layout was still updated and dirtied; only the redraw and the notifications are skipped.
    if (GetWidth() == before) return;
    ClearCharCache();
    InvalidateRect(Grown(old, GetRect()));
    NotifySized(false);
}

void CYOXWindow::SetHeight(int h) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    const YOXRect old = GetRect();
    const int before = GetHeight();
    if (m_layout.HasSideAligned() && !m_pParent)
        m_rcScreen.bottom = m_rcScreen.top + h;
    else
        m_layout.SetHeight(h, GetParentArea().Height());
    SetDirty();
    if (GetHeight() == before) return;
    ClearCharCache();
    InvalidateRect(Grown(old, GetRect()));
    NotifySized(true);
}

// ---- Alignment.

bool CYOXWindow::SetAligned(int side, int align) {
    // The parent area is passed to the layout with the new alignment. No redraw is requested here;
    // DoLayoutAction invalidates once after all its steps.
    if (m_bDeleted) return false;
    const YOXRect area = GetParentArea();
    if (!m_layout.SetAligned(side, align, area.Width(), area.Height())) return false;
    SetDirty();
    ClearCharCache();
    return true;
}

// Changes only the layout record: no cache is dirtied, and a parentless window is refused.
bool CYOXWindow::SetSideAligned(int side, int align) {
    if (m_bDeleted || !m_pParent) return false;
    const YOXRect area = GetParentArea();
    return m_layout.SetAligned(side, align, area.Width(), area.Height());
}

void CYOXWindow::SetSideOffset(int side, int offset) {
    // Sides outside SIDE_LEFT through SIDE_BOTTOM are ignored.
    if (m_bDeleted || !m_pParent || side < SIDE_LEFT || side > SIDE_BOTTOM) return;
    BusyScope busy(*this);
    m_layout.SetSideOffset(side, offset);
    SetDirty();
    ClearCharCache();
    // A top or bottom offset changes the height, so the size notification says so.
    NotifySized(side == SIDE_TOP || side == SIDE_BOTTOM);
}

int CYOXWindow::GetSideOffset(int side) const {
    // A parentless window reports 0 for every side.
    return m_pParent ? m_layout.GetSideOffset(side) : 0;
}

bool CYOXWindow::SetPercent(bool on) {
    if (m_bDeleted) return false;
    const YOXRect area = GetParentArea();
    if (!m_layout.SetPercent(on, area.Width(), area.Height())) return false;
    SetDirty();
    ClearCharCache();
    return true;
}

// Switching modes keeps the window where it is on screen. Its rectangle is read under the old
// reference, then its position and size are set again against the new reference area.
bool CYOXWindow::SetLayoutFrom(int from) {
    if (m_bDeleted || (from != LAYOUT_FROM_PARENT && from != LAYOUT_FROM_PREVIEW)) return false;
    if (m_layout.nLayoutFrom == from) return true;
    const YOXRect old = GetRect();
    m_layout.nLayoutFrom = from;
    const YOXRect area = GetParentArea();
    m_layout.MoveTo(area, old.TopLeft() - area.TopLeft());
    m_layout.SetWidth(old.Width(), area.Width());
    m_layout.SetHeight(old.Height(), area.Height());
    SetDirty();
    ClearCharCache();
    return true;
}

bool CYOXWindow::DoLayoutAction(std::string_view action) {
    struct Step {
        int side, align;
    };
    struct Action {
        std::string_view name;
        Step steps[4];
        int count;
    };
    // Each action is a list of SetAligned calls, applied in order.
    static constexpr Action kActions[] = {
        {"fill", {{SIDE_TOP, 0}, {SIDE_BOTTOM, 1}, {SIDE_LEFT, 0}, {SIDE_RIGHT, 1}}, 4},
        {"top", {{SIDE_TOP, 0}, {SIDE_BOTTOM, 0}}, 2},
        {"bottom", {{SIDE_TOP, 1}, {SIDE_BOTTOM, 1}}, 2},
        {"left", {{SIDE_LEFT, 0}, {SIDE_RIGHT, 0}}, 2},
        {"right", {{SIDE_LEFT, 1}, {SIDE_RIGHT, 1}}, 2},
        {"left_right", {{SIDE_LEFT, 0}, {SIDE_RIGHT, 1}}, 2},
        {"top_bottom", {{SIDE_TOP, 0}, {SIDE_BOTTOM, 1}}, 2},
        {"center", {{SIDE_TOP, 2}, {SIDE_BOTTOM, 2}, {SIDE_LEFT, 2}, {SIDE_RIGHT, 2}}, 4},
    };
    if (m_bDeleted) return false;
    const Action* found = nullptr;
    for (const Action& a : kActions)
        if (a.name == action) found = &a;
    // Fails for names not in the table and for windows with neither a previous sibling (in preview
    // mode) nor a parent to align against.
    if (!found || !HasReferenceWindow()) return false;

    const YOXRect old = GetRect();
    for (int i = 0; i < found->count; ++i)
        SetAligned(found->steps[i].side, found->steps[i].align);
    // "fill" also zeroes the four side offsets, so the window covers the reference area exactly,
    // subject to the layout limits.
    if (action == "fill") {
        m_layout.nLeft = m_layout.nRight = m_layout.nTop = m_layout.nBottom = 0;
        m_layout.ApplyLimits();
        SetDirty();
    }
    InvalidateRect(Grown(old, GetRect()));
    return true;
}

// ---- Derived geometry.

YOXRect CYOXWindow::GetVisualFrame(bool absolute, bool includeSelf) {
    YOXRect frame{};
    // Visible children add their own rectangle when they clip their children, else their full
    // visual frame, so the frame covers everything that can show.
    if (!IsHideChildren()) {
        for (CYOXWindow* c = m_pFirstChild; c; c = c->m_pNext) {
            if (!c->IsBitSet(STATUS_IsVisible)) continue;
            frame.Combine(c->IsClipChildren() ? c->GetRect() : c->GetVisualFrame(true, true));
        }
    }
    // With no visible child, or hidden children, the frame is the window's own rectangle.
    if (frame.IsEmpty()) frame = GetRect();
    if (includeSelf) frame.Combine(GetRect());
    if (!absolute && m_pParent) {
        // The relative form subtracts the parent's rectangle origin, not the extended parent area.
        const YOXPoint tl = m_pParent->GetRect().TopLeft();
        frame.OffsetPoint({-tl.x, -tl.y});
    }
    return frame;
}

void CYOXWindow::Zoom(float f) {
    if (m_bDeleted) return;
    BusyScope busy(*this);
    // Children are zoomed first; if one of their handlers deleted this window, the window's own
    // layout and render rectangles are left alone.
    YOXForEachChild(*this, [f](CYOXWindow& c) { c.Zoom(f); });
    if (m_bDeleted) return;
    m_layout.Zoom(f);
    for (const auto& r : m_renders)
        if (r) r->LayoutRect.Zoom(f);
    SetDirty();
    ClearCharCache();
    CYOXMessage msg;
    msg.SerialFloat(f);
    ProcMessage(YOXMsg::OnZoom, msg, this, true);
}

float CYOXWindow::Distance(CYOXWindow* other) {
    if (!other) return 0.0f;
    const YOXPoint a = GetHotPos(false);
    const YOXPoint b = other->GetHotPos(false);
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    // Computed in double so the squares of large coordinate differences cannot overflow; points
    // (0,0) and (3,4) give 5.
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void CYOXWindow::MoveToCenter() {
    if (m_bDeleted) return;
    // Centre in the parent's rectangle, expressed in the coordinates SetPos takes.
    const YOXRect parent = m_pParent ? m_pParent->GetRect() : YOXRect{};
    // A parent at left 100 and width 200 with a window 50 wide gives x = 175 on screen, which is
    // then made relative to the reference area. Without a parent the rectangle is empty, so the
    // target is minus half the window's size.
    const YOXPoint target(parent.left + (parent.Width() - GetWidth()) / 2,
                          parent.top + (parent.Height() - GetHeight()) / 2);
    SetPos(target - GetParentArea().TopLeft());
}

void CYOXWindow::GetCloseSiblings(std::string_view className, float distance, WndArray& array) {
    if (!m_pParent) return;
    const YOXPoint me = GetHotPos(false);
    // Squared distances are compared, so no square root is needed; siblings exactly at distance
    // are excluded.
    const double limit = static_cast<double>(distance) * distance;
    double best = std::numeric_limits<double>::infinity();
    for (CYOXWindow* c = m_pParent->m_pFirstChild; c; c = c->m_pNext) {
        if (c == this) continue;
        if (!className.empty() && c->m_strClassName.view() != className) continue;
        const YOXPoint p = c->GetHotPos(false);
        const double dx = static_cast<double>(p.x) - me.x;
        const double dy = static_cast<double>(p.y) - me.y;
        const double d2 = dx * dx + dy * dy;
        if (d2 >= limit) continue;
        array.push_back(c);
        // Only the front is kept ordered: each new closest sibling is swapped to the front. With
        // squared distances 25 then 9, the array ends as the second sibling, then the first.
        // Elements already in array take part in the swap.
        if (d2 < best) {
            best = d2;
            std::swap(array.front(), array.back());
        }
    }
}

// The nearest window with the flag, starting at this window itself and going up to the root.
CYOXWindow* CYOXWindow::GetIMEAjustWindow() {
    for (CYOXWindow* w = this; w; w = w->m_pParent)
        if (w->IsBitSet(STATUS_IsIMEAjust)) return w;
    return nullptr;
}
