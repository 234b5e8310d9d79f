/*
 * Three logic components that react to window messages instead of drawing: TopmostLogic raises a
 * window that has a parent when it is shown, ResizeLogic sizes its window to its visible children
 * plus the ExtRect margins, and ArrayLogic places the visible children in lines and then sends
 * "OnArrayed". ResizeLogic and ArrayLogic each keep a pass budget that Render refills and the size
 * handlers spend, which bounds how often size messages can trigger a layout between frames. After
 * every step that may destroy the window, its handle is checked before the window is used again.
 */
#include "render/CRenderObject_LayoutLogic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/CIArchive.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "render/YOXLogicSupport.h"
#include "window/CYOXWindow.h"
#include "window/YOXFieldRun.h"
#include "window/YOXMessageNames.h"

namespace {

constexpr char kBool[] = "false|true|";

// Declares a read-only group with the four margins as editable ints in the order left, top, right,
// bottom; callback and userData go to every margin, so editing one reacts like the owner's other
// fields.
void DeclareMargins(CIEditHook* sink, YOXMargins& m, const char* group,
                    PropertyChangeCallback callback = nullptr, void* userData = nullptr) {
    sink->BeginGroup(&m, group, PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&m.left, "left", PK_EDIT, "", callback, userData);
    sink->EditInt(&m.top, "top", PK_EDIT, "", callback, userData);
    sink->EditInt(&m.right, "right", PK_EDIT, "", callback, userData);
    sink->EditInt(&m.bottom, "bottom", PK_EDIT, "", callback, userData);
    sink->PopGroup();
}

// The product is formed in double before yox::ToPos turns it into a position; e.g. v = 10 and f =
// 1.5 give ToPos(15.0).
int32_t Scaled(int32_t v, float f) {
    return yox::ToPos(static_cast<double>(v) * f);
}

}  // namespace

// ---- TopmostLogic.

CRenderObject_TopmostLogic::CRenderObject_TopmostLogic() {
    SetPropertySink(ClassSink<CRenderObject_TopmostLogic>());
    RegisterHandler(YOXMsg::OnShow, Bind<&CRenderObject_TopmostLogic::OnShow>());
}

void CRenderObject_TopmostLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "TopmostLogic", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->PopGroup();
}

void CRenderObject_TopmostLogic::OnShow(const char*, CYOXWindow* window, CYOXMessage&,
                                        CYOXWindow*) {
    if (window->GetParent()) window->TopMost();
}

// ---- ResizeLogic.

CRenderObject_ResizeLogic::CRenderObject_ResizeLogic() {
    SetPropertySink(ClassSink<CRenderObject_ResizeLogic>());
    RegisterHandler(YOXMsg::OnChildSize, Bind<&CRenderObject_ResizeLogic::OnChildSize>());
    RegisterHandler(YOXMsg::OnDeleteChild, Bind<&CRenderObject_ResizeLogic::OnChange>());
    RegisterHandler(YOXMsg::OnAddChild, Bind<&CRenderObject_ResizeLogic::OnChange>());
    RegisterHandler("OnResize", Bind<&CRenderObject_ResizeLogic::OnChange>());
    RegisterHandler(YOXMsg::OnZoom, Bind<&CRenderObject_ResizeLogic::OnZoom>());
}

void CRenderObject_ResizeLogic::Serial(CIArchive& ar) {
    YOXFieldRun<28> run(ar);
    run(ExtRect.left)(ExtRect.right)(ExtRect.top)(ExtRect.bottom);
    run(IsKeepHotPos)(IsSizeHeight)(IsSizeWidth);
    // After a successful load each flag is forced to 0 or 1: only a stored 1 stays set, so a
    // stored 2 or -1 reads as 0.
    if (run.Transfer() && ar.IsLoading())
        for (int32_t* b : {&IsKeepHotPos, &IsSizeHeight, &IsSizeWidth})
            *b = *b == 1 ? 1 : 0;
}

void CRenderObject_ResizeLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Resize", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    DeclareMargins(sink, ExtRect, "ExtRect");
    sink->EditBOOL(&IsKeepHotPos, "IsKeepHotPos", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsSizeHeight, "IsSizeHeight", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsSizeWidth, "IsSizeWidth", PK_CHOICE_INDEX, kBool);
    sink->PopGroup();
}

void CRenderObject_ResizeLogic::Resize(CYOXWindow* window) {
    YOXRect b{};
    if (!window || !yox::VisibleChildBounds(window, b)) return;
    // The handle and hot position are taken first because a later call may leave the window gone;
    // yox::LiveWindow checks the handle before the window is used again.
    const uint32_t h = window->GetWindowHandle();
    const YOXPoint hot = window->GetHotPos(false);
    // Sums are 64-bit and clamped to 0..INT32_MAX when applied: children spanning x 10..110 with
    // ExtRect left 5 and right 5 give width 110, and negative margins larger than the span give 0.
    const int64_t width = int64_t{b.right} - b.left + ExtRect.left + ExtRect.right;
    const int64_t height = int64_t{b.bottom} - b.top + ExtRect.top + ExtRect.bottom;
    if (IsSizeHeight)
        window->SetHeight(static_cast<int>(std::clamp<int64_t>(height, 0, INT32_MAX)));
    if (IsSizeWidth && yox::LiveWindow(h))
        window->SetWidth(static_cast<int>(std::clamp<int64_t>(width, 0, INT32_MAX)));
    if (IsKeepHotPos && yox::LiveWindow(h)) window->SetHotPos(hot, false);
}

void CRenderObject_ResizeLogic::OnChildSize(const char*, CYOXWindow* window, CYOXMessage&,
                                            CYOXWindow*) {
    // Each resize spends one unit of the budget Render refills to 2, so at most two OnChildSize
    // resizes happen between renders, however many child-size messages arrive.
    if (m_nBudget < 1) return;
    --m_nBudget;
    Resize(window);
}

void CRenderObject_ResizeLogic::OnChange(const char* name, CYOXWindow* window, CYOXMessage& msg,
                                         CYOXWindow* sender) {
    // Add, delete and "OnResize" set the budget to exactly 1 and spend it at once: one resize now,
    // and later OnChildSize messages are ignored until the next Render.
    m_nBudget = 1;
    OnChildSize(name, window, msg, sender);
}

void CRenderObject_ResizeLogic::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    float f = 1.0f;
    // When the factor is missing from the message or not finite, the margins stay as they are.
    if (!msg.SerialFloat(f) || !std::isfinite(f)) return;
    // Margins are scaled in place, so zooms compound: factor 2 then 0.5 takes a margin of 7 to 14
    // and back to 7.
    for (int32_t* m : {&ExtRect.left, &ExtRect.top, &ExtRect.right, &ExtRect.bottom})
        *m = Scaled(*m, f);
}

// ---- ArrayLogic.

CRenderObject_ArrayLogic::CRenderObject_ArrayLogic() {
    SetPropertySink(ClassSink<CRenderObject_ArrayLogic>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    for (const char* n :
         {YOXMsg::OnAddChild, YOXMsg::OnDeleteChild, YOXMsg::OnLoad, YOXMsg::OnShow, "OnArray"})
        RegisterHandler(n, Bind<&CRenderObject_ArrayLogic::OnRaise>());
    RegisterHandler(YOXMsg::OnSized, Bind<&CRenderObject_ArrayLogic::OnSized>());
    RegisterHandler(YOXMsg::OnChildSize, Bind<&CRenderObject_ArrayLogic::OnSized>());
}

void CRenderObject_ArrayLogic::Serial(CIArchive& ar) {
    YOXFieldRun<56> run(ar);
    run(mode)(FixWidth)(FixHeight)(FrameMargin.left)(FrameMargin.top)(IsWraped);
    run(MarginX)(MarginY)(FrameMargin.right)(FrameMargin.bottom);
    run(SetWindowSize)(IsKeepHotPos)(IsUserControl)(RowsOrCols);
    // As in ResizeLogic, only a stored 1 keeps a flag set; mode, sizes, margins and RowsOrCols are
    // kept as read.
    if (run.Transfer() && ar.IsLoading())
        for (int32_t* b : {&IsWraped, &SetWindowSize, &IsKeepHotPos, &IsUserControl})
            *b = *b == 1 ? 1 : 0;
}

void CRenderObject_ArrayLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // Fields given cb re-arrange the owner as soon as they are edited; mode, FixWidth and
    // FixHeight have no callback and take effect at the next arrangement.
    auto cb = &OnFieldChanged;
    sink->BeginGroup(this, "Array", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditInt(&mode, "mode", PK_CHOICE_INDEX, "FixWidthX|FixHeightY|JionX|JionY|");
    sink->EditInt(&FixWidth, "FixWidth", PK_EDIT);
    sink->EditInt(&FixHeight, "FixHeight", PK_EDIT);
    sink->EditBOOL(&IsWraped, "IsWraped", PK_CHOICE_INDEX, kBool, cb, this);
    sink->EditInt(&RowsOrCols, "RowsOrCols", PK_EDIT, "", cb, this);
    sink->EditInt(&MarginX, "MarginX", PK_EDIT, "", cb, this);
    sink->EditInt(&MarginY, "MarginY", PK_EDIT, "", cb, this);
    DeclareMargins(sink, FrameMargin, "FrameMargin", cb, this);
    sink->EditBOOL(&IsKeepHotPos, "IsKeepHotPos", PK_CHOICE_INDEX, kBool, cb, this);
    sink->EditBOOL(&SetWindowSize, "SetWindowSize", PK_CHOICE_INDEX, kBool, cb, this);
    sink->EditBOOL(&IsUserControl, "IsUserControl", PK_CHOICE_INDEX, kBool, cb, this);
    sink->PopGroup();
}

void CRenderObject_ArrayLogic::OnFieldChanged(void* userData, const char*, void*, CYOXMessage*) {
    auto* self = static_cast<CRenderObject_ArrayLogic*>(userData);
    if (!self) return;
    CYOXWindow* w = self->GetOwner();
    if (w && w->IsAlive()) self->Arrange(w);
}

void CRenderObject_ArrayLogic::OnRaise(const char* name, CYOXWindow* window, CYOXMessage&,
                                       CYOXWindow*) {
    if (IsUserControl && std::strcmp(name, YOXMsg::OnLoad) != 0 &&
        std::strcmp(name, "OnArray") != 0)
        return;
    // The raise adds one before the test, so it arranges only if the budget is then positive: 10
    // becomes 11 and arranges, -3 becomes -2 and does not.
    ++m_nBudget;
    if (window->GetFirstChild() && m_nBudget > 0) Arrange(window);
}

void CRenderObject_ArrayLogic::OnSized(const char*, CYOXWindow* window, CYOXMessage& msg,
                                       CYOXWindow*) {
    // Every size message spends a unit even when it does nothing more: from a refilled 10, the
    // first nine may arrange and the tenth finds 0 and returns.
    --m_nBudget;
    bool heightChanged = false;
    msg.SerialBool(heightChanged);
    if (m_nBudget <= 0) return;
    if (window->GetWidth() == m_nLastWidth && window->GetHeight() == m_nLastHeight) return;
    Arrange(window);
}

void CRenderObject_ArrayLogic::Arrange(CYOXWindow* window) {
    if (!window || !window->IsAlive()) return;
    const uint32_t handle = window->GetWindowHandle();
    // Children are kept as handles, not pointers, because placing one may remove others; each is
    // looked up again and skipped if gone or moved to another parent.
    std::vector<uint32_t> children;
    for (CYOXWindow* c = window->GetFirstChild(); c; c = c->GetNextSibling())
        if (!c->IsDeleted() && c->IsBitSet(STATUS_IsVisible))
            children.push_back(c->GetWindowHandle());
    const YOXPoint hot = window->GetHotPos(false);
    const YOXRect wr = window->GetRect();
    const YOXRect area = LayoutRect.GetRect(wr);
    // X modes fill lines along x and stack lines along y, Y modes the other way round; Join modes
    // use each child's own size, Fix modes the FixWidth/FixHeight cell.
    const bool alongX = mode == eArrayFixWidthX || mode == eArrayJionX;
    const bool join = mode == eArrayJionX || mode == eArrayJionY;
    // Work in "main" (the direction of a row) and "cross" axes; all sizes in 64 bits.
    const int64_t marginBefore = alongX ? FrameMargin.left : FrameMargin.top;
    const int64_t marginAfter = alongX ? FrameMargin.right : FrameMargin.bottom;
    const int64_t areaMain =
        alongX ? int64_t{area.right} - area.left : int64_t{area.bottom} - area.top;
    auto mainSize = [&](CYOXWindow* c) -> int64_t {
        if (!join) return alongX ? FixWidth : FixHeight;
        return alongX ? c->GetWidth() : c->GetHeight();
    };
    auto crossSize = [&](CYOXWindow* c) -> int64_t {
        if (!join) return alongX ? FixHeight : FixWidth;
        return alongX ? c->GetHeight() : c->GetWidth();
    };
    int64_t spacing = alongX ? MarginX : MarginY;
    const int64_t crossSpacing = alongX ? MarginY : MarginX;
    int64_t perLine = INT64_MAX;
    if (IsWraped && !children.empty()) {
        CYOXWindow* first = yox::LiveWindow(children.front());
        const int64_t cell = first ? mainSize(first) : 0;
        const int64_t free = areaMain - marginBefore - marginAfter - cell;
        // A RowsOrCols of 2 or more fixes the count; otherwise as many cells as fit in the free
        // room are taken, at least 1.
        if (RowsOrCols >= 2)
            perLine = RowsOrCols;
        else
            perLine = cell > 0 && free > 0 ? free / cell + 1 : 1;  // no cell size: one a line
        if (perLine < 2) perLine = 1;
        // With two or more per line the spacing spreads the cells from margin to margin, replacing
        // MarginX/MarginY: area 300, margins 10 and 10, cell 50 give free 230, 5 per line and
        // spacing 230 / 4 - 50 = 7, cells at 10, 67, 124, 181, 238. A RowsOrCols larger than fits
        // gives a negative spacing, so cells overlap.
        if (perLine >= 2) spacing = free / (perLine - 1) - cell;
    }
    // Start point relative to the area children are placed in (which already follows the
    // window's scroll offsets).
    const int64_t startX = int64_t{area.left} - wr.left + FrameMargin.left;
    const int64_t startY = int64_t{area.top} - wr.top + FrameMargin.top;
    int64_t mainPos = alongX ? startX : startY;
    int64_t crossPos = alongX ? startY : startX;
    int64_t lineCross = 0;
    int64_t inLine = 0, lastLine = 0;
    for (uint32_t h : children) {
        CYOXWindow* c = yox::LiveWindow(h);
        if (!c || c->GetParent() != window) continue;
        // A full line restarts the main axis and moves the cross axis past that line's largest
        // cross size plus the cross spacing.
        if (inLine >= perLine) {
            mainPos = alongX ? startX : startY;
            crossPos += lineCross + crossSpacing;
            lineCross = 0;
            inLine = 0;
        }
        const int64_t ms = mainSize(c), cs = crossSize(c);
        const YOXPoint p = alongX ? YOXPoint{yox::ToPos(static_cast<double>(mainPos)),
                                             yox::ToPos(static_cast<double>(crossPos))}
                                  : YOXPoint{yox::ToPos(static_cast<double>(crossPos)),
                                             yox::ToPos(static_cast<double>(mainPos))};
        c->SetPos(p);
        // If placing the child destroyed the arranged window, stop without touching it or the
        // recorded size.
        if (!yox::LiveWindow(handle)) return;
        mainPos += ms + spacing;
        lineCross = std::max(lineCross, cs);
        ++inLine;
        lastLine = inLine;
    }
    YOXRect bounds{};
    if (SetWindowSize && yox::VisibleChildBounds(window, bounds)) {
        // Only one side is fitted: wrapping along x sizes the height, every other case the width.
        const bool sizeHeight = alongX && IsWraped;
        // Frame margins are added only when the final line holds at least two children: bounds 120
        // high with margins 10 and 10 give 140 for three, 120 for one.
        const bool withMargins = lastLine >= 2;
        if (sizeHeight) {
            int64_t v = int64_t{bounds.bottom} - bounds.top;
            if (withMargins) v += FrameMargin.top + FrameMargin.bottom;
            window->SetHeight(static_cast<int>(std::clamp<int64_t>(v, 0, INT32_MAX)));
        } else {
            int64_t v = int64_t{bounds.right} - bounds.left;
            if (withMargins) v += FrameMargin.left + FrameMargin.right;
            window->SetWidth(static_cast<int>(std::clamp<int64_t>(v, 0, INT32_MAX)));
        }
        if (!yox::LiveWindow(handle)) return;
    }
    if (IsKeepHotPos) window->SetHotPos(hot, false);
    if (!yox::LiveWindow(handle)) return;
    // The size is recorded so a later OnSized with the same size does nothing.
    m_nLastWidth = window->GetWidth();
    m_nLastHeight = window->GetHeight();
    CYOXMessage msg;
    // Join modes send two zero ints with "OnArrayed", Fix modes an empty message; the window is
    // its own sender.
    if (join) {
        int32_t zero = 0;
        msg.SerialInt(zero);
        msg.SerialInt(zero);
    }
    window->ProcMessage("OnArrayed", msg, window);
}
