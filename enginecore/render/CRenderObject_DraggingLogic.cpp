/*
 * Turns the owner window into a scroll area moved by its extents (ExtX, ExtY). OnDrag records the
 * press, OnDragging moves float offsets with the pointer, and OnDragged, OnReset and OnDeleteChild
 * start an inertia run that Render advances at 30 steps per second. ApplyOffset clamps the offsets
 * to ComputeLimits, which comes from the visible children's bounds and Margin, then writes them to
 * the window. Drags along an axis this object does not take go to the nearest outer scroller.
 * Wheel and zoom messages adjust the extent or the pixel settings.
 */
#include "render/CRenderObject_DraggingLogic.h"

#include <algorithm>
#include <cmath>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "render/YOXLogicSupport.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXFieldRun.h"
#include "window/YOXMessageNames.h"

namespace {

constexpr char kBool[] = "false|true|";
// Inertia runs in steps of a thirtieth of a second.
constexpr float kStepsPerSecond = 30.0f;

// Turns NaN and infinities into 0 for the inertia values and the stored page length.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

CRenderObject_DraggingLogic::CRenderObject_DraggingLogic() {
    SetPropertySink(ClassSink<CRenderObject_DraggingLogic>());
    RegisterHandler(YOXMsg::OnMouseWheel, Bind<&CRenderObject_DraggingLogic::OnMouseWheel>());
    RegisterHandler(YOXMsg::OnDragging, Bind<&CRenderObject_DraggingLogic::OnDragging>());
    RegisterHandler(YOXMsg::OnDrag, Bind<&CRenderObject_DraggingLogic::OnDrag>());
    RegisterHandler(YOXMsg::OnDragged, Bind<&CRenderObject_DraggingLogic::OnDragged>());
    RegisterHandler("OnDraggingReset", Bind<&CRenderObject_DraggingLogic::OnReset>());
    RegisterHandler(YOXMsg::OnDeleteChild, Bind<&CRenderObject_DraggingLogic::OnDeleteChild>());
    RegisterHandler(YOXMsg::OnZoom, Bind<&CRenderObject_DraggingLogic::OnZoom>());
}

// ---- Stored form and properties.

void CRenderObject_DraggingLogic::Serial(CIArchive& ar) {
    // PageScrollLen is stored as an unsigned integer. Non-finite or non-positive values give 0,
    // values at or above the largest uint32 saturate, and others are truncated, so 120.7 is stored
    // as 120. The run lists fields in their stored order.
    uint32_t page = 0;
    if (ar.IsStoring()) {
        const float p = Finite(PageScrollLen);
        page = p <= 0.0f ? 0u : p >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(p);
    }
    YOXFieldRun<72> run(ar);
    run(Margin.left)(Margin.right)(Margin.top)(Margin.bottom)(DraggingX)(DraggingY);
    run(fSpeed)(fAccelerate)(IsPages)(fMinSpeed)(Trigger.x)(Trigger.y)(page);
    run(IsLoopMove)(IsMaxZeroX)(IsMaxZeroY)(CannotResetExt);
    // Only after a successful transfer are the loaded flags normalised, so a stored 2 reads back
    // as 0, and only then is the page length replaced.
    if (run.Transfer() && ar.IsLoading()) {
        for (int32_t* b : {&DraggingX, &DraggingY, &IsPages, &IsLoopMove, &IsMaxZeroX, &IsMaxZeroY,
                           &CannotResetExt})
            *b = *b == 1 ? 1 : 0;
        PageScrollLen = static_cast<float>(page);
    }
}

void CRenderObject_DraggingLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Dragging", PK_READONLY);
    sink->PushGroup();
    sink->BeginGroup(&Margin, "Margin", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&Margin.left, "left", PK_EDIT);
    sink->EditInt(&Margin.top, "top", PK_EDIT);
    sink->EditInt(&Margin.right, "right", PK_EDIT);
    sink->EditInt(&Margin.bottom, "bottom", PK_EDIT);
    sink->PopGroup();
    sink->EditBOOL(&IsMaxZeroX, "IsMaxZeroX", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsMaxZeroY, "IsMaxZeroY", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&DraggingX, "DraggingX", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&DraggingY, "DraggingY", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&CannotResetExt, "CannotResetExt", PK_CHOICE_INDEX, kBool);
    sink->EditFloat(&fMinSpeed, "%f", "fMinSpeed", PK_EDIT);
    sink->EditFloat(&fSpeed, "%f", "fSpeed", PK_EDIT);
    sink->EditFloat(&fAccelerate, "%f", "fAccelerate", PK_EDIT);
    sink->BeginGroup(&Trigger, "Trigger", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&Trigger.x, "x", PK_EDIT);
    sink->EditInt(&Trigger.y, "y", PK_EDIT);
    sink->PopGroup();
    sink->EditBOOL(&IsPages, "IsPages", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsLoopMove, "IsLoopMove", PK_CHOICE_INDEX, kBool);
    sink->EditFloat(&PageScrollLen, "%f", "PageScrollLen", PK_EDIT);
    sink->PopGroup();
}

// ---- Offsets and limits.

CRenderObject_DraggingLogic::Limits CRenderObject_DraggingLogic::ComputeLimits(
    CYOXWindow* w) const {
    // Gives invalid limits when no child is visible. Otherwise the offset range lies between the
    // offset that puts the content's left edge at the window's left plus margin and the one that
    // puts its right edge at the window's right minus margin. For a window from 0 to 100 with no
    // margins, content from 0 to 300 gives -200 to 0, and content from 0 to 50 gives 0 to 50.
    Limits l;
    YOXRect c{};
    if (!yox::VisibleChildBounds(w, c)) return l;
    const YOXRect wr = w->GetRect();
    // The children's bounds without the current offset.
    double cl = double(c.left) - w->GetExtX(), cr = double(c.right) - w->GetExtX();
    double ct = double(c.top) - w->GetExtY(), cb = double(c.bottom) - w->GetExtY();
    // With IsPages the content grows to a whole number of window sizes, so 250 wide in a 100-wide
    // window counts as 300.
    if (IsPages) {
        const double pw = double(wr.right) - wr.left, ph = double(wr.bottom) - wr.top;
        if (pw > 0) cr = cl + std::ceil((cr - cl) / pw) * pw;
        if (ph > 0) cb = ct + std::ceil((cb - ct) / ph) * ph;
    }
    const double ax = double(wr.left) + Margin.left - cl, bx = double(wr.right) - Margin.right - cr;
    const double ay = double(wr.top) + Margin.top - ct, by = double(wr.bottom) - Margin.bottom - cb;
    l.lowX = std::min(ax, bx);
    l.highX = std::max(ax, bx);
    l.lowY = std::min(ay, by);
    l.highY = std::max(ay, by);
    l.valid = true;
    return l;
}

bool CRenderObject_DraggingLogic::ApplyOffset(CYOXWindow* w, bool* hitXOut, bool* hitYOut) {
    const Limits l = ComputeLimits(w);
    bool hitX = false, hitY = false;
    // A value is pulled up to a lower limit only when that limit is at or below 0, and down to an
    // upper limit only when it is at or above 0. With limits 0 to 50, 60 becomes 50 and -10
    // becomes 0, and both count as hits.
    auto clamp = [](float& v, double low, double high, bool& hit) {
        if (!std::isfinite(v)) v = 0.0f;
        if (v < low && low <= 0) {
            v = static_cast<float>(low);
            hit = true;
        } else if (v > high && high >= 0) {
            v = static_cast<float>(high);
            hit = true;
        }
    };
    if (l.valid) {
        clamp(m_fOffsetX, l.lowX, l.highX, hitX);
        clamp(m_fOffsetY, l.lowY, l.highY, hitY);
    }
    // The IsMaxZero caps apply after clamping and do not count as hits.
    if (IsMaxZeroX && m_fOffsetX > 0) m_fOffsetX = 0;
    if (IsMaxZeroY && m_fOffsetY > 0) m_fOffsetY = 0;
    // Only dragged axes are written, and only when the converted value differs. The window is
    // checked alive again before the Y write.
    if (DraggingX && yox::ToPos(m_fOffsetX) != w->GetExtX()) w->SetExtX(yox::ToPos(m_fOffsetX));
    if (DraggingY && w->IsAlive() && yox::ToPos(m_fOffsetY) != w->GetExtY())
        w->SetExtY(yox::ToPos(m_fOffsetY));
    if (hitXOut) *hitXOut = hitX;
    if (hitYOut) *hitYOut = hitY;
    // True when each dragged axis hit a limit, and also true when neither axis is dragged.
    return (!DraggingX || hitX) && (!DraggingY || hitY);
}

// Finds the nearest ancestor that can be dragged, but gives up at the first ancestor that can take
// focus.
CYOXWindow* CRenderObject_DraggingLogic::OuterScroller(CYOXWindow* w) const {
    for (CYOXWindow* a = w->GetParent(); a; a = a->GetParent()) {
        if (a->IsBitSet(STATUS_IsCanFocus)) return nullptr;
        if (a->IsBitSet(STATUS_EnableDrag)) return a;
    }
    return nullptr;
}

void CRenderObject_DraggingLogic::SendXY(CYOXWindow* w, const char* name, int x, int y) {
    CYOXMessage m;
    m.SerialInt(x);
    m.SerialInt(y);
    w->ProcMessage(name, m, w);
}

// Drags this object does not take are sent to the outer scroller after looping children. Nothing
// is sent when there is no outer scroller or when either window is gone.
void CRenderObject_DraggingLogic::PassOn(CYOXWindow* w, const char* name, int x, int y) {
    CYOXWindow* outer = OuterScroller(w);
    if (!outer) return;
    ApplyLoop(w);
    if (!w->IsAlive() || !outer->IsAlive()) return;
    SendXY(outer, name, x, y);  // a fresh message: a fresh execute count
}

void CRenderObject_DraggingLogic::ApplyLoop(CYOXWindow* w) {
    if (!IsLoopMove || !w->IsAlive()) return;
    CYOXWindow* first = nullptr;
    CYOXWindow* last = nullptr;
    for (CYOXWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (c->IsDeleted() || !c->IsBitSet(STATUS_IsVisible)) continue;
        if (!first) first = c;
        last = c;
    }
    if (!first || first == last) return;
    const YOXRect wr = w->GetRect();
    const YOXRect fr = first->GetRect(), lr = last->GetRect();
    if (DraggingX) {
        if (fr.right <= wr.left && lr.right <= wr.right + (fr.right - fr.left)) {
            // The first child left the window on the left: it follows the last one.
            first->SetPos({last->GetPos().x + last->GetWidth(), first->GetPos().y});
            w->LayerBottom(first);
        } else if (lr.left >= wr.right && fr.left >= wr.left - (lr.right - lr.left)) {
            last->SetPos({first->GetPos().x - last->GetWidth(), last->GetPos().y});
            w->LayerTop(last);
        }
    } else if (DraggingY) {
        if (fr.bottom <= wr.top && lr.bottom <= wr.bottom + (fr.bottom - fr.top)) {
            first->SetPos({first->GetPos().x, last->GetPos().y + last->GetHeight()});
            w->LayerBottom(first);
        } else if (lr.top >= wr.bottom && fr.top >= wr.top - (lr.bottom - lr.top)) {
            last->SetPos({last->GetPos().x, first->GetPos().y - last->GetHeight()});
            w->LayerTop(last);
        }
    }
}

// ---- Frames.

void CRenderObject_DraggingLogic::StartInertia(float dx, float dy, float speed, float distance) {
    m_fDirX = Finite(dx);
    m_fDirY = Finite(dy);
    m_fCurSpeed = Finite(speed);
    m_fRemaining = std::max(0.0f, Finite(distance));
    m_bInertia = true;
}

void CRenderObject_DraggingLogic::EndInertia(CYOXWindow* w) {
    m_bInertia = false;
    m_fRemaining = 0.0f;
    // The handle is taken before ApplyLoop so the end message is sent only if the window still
    // exists afterwards.
    const uint32_t h = w->GetWindowHandle();
    ApplyLoop(w);
    if (yox::LiveWindow(h)) yox::SendEmpty(w, "OnDraggingMoveEnd");
}

void CRenderObject_DraggingLogic::Render(CYOXDC*, const YOXRect&) {
    CYOXWindow* w = GetOwner();
    if (!w || !w->IsAlive()) return;
    if (!w->IsBitSet(STATUS_EnableDrag)) w->SetBit(STATUS_EnableDrag);
    if (!w->IsBitSet(STATUS_IsExternWindow)) w->SetBit(STATUS_IsExternWindow);
    // Frames are counted from the press so OnDragged can measure the release speed.
    ++m_nFrames;
    if (!m_bInertia) return;
    // Speed grows by fAccelerate per second spread over 30 steps, with fMinSpeed as its floor.
    // Each step is a thirtieth of the speed, capped by the distance left, so 300 pixels per second
    // with 25 left gives a step of 10.
    m_fCurSpeed = std::max(m_fCurSpeed + fAccelerate / kStepsPerSecond, fMinSpeed);
    float step = std::min(m_fCurSpeed / kStepsPerSecond, m_fRemaining);
    // A run without speed would never arrive: it goes the rest of the way at once.
    if (!(step > 0.0f)) step = m_fRemaining;
    const float beforeX = m_fOffsetX, beforeY = m_fOffsetY;
    m_fOffsetX += step * m_fDirX;
    m_fOffsetY += step * m_fDirY;
    const bool hitBoth = ApplyOffset(w);
    // ApplyOffset can end the window, so it is checked before the window is used again.
    if (!w->IsAlive()) return;
    const float moved = std::hypot(m_fOffsetX - beforeX, m_fOffsetY - beforeY);
    // Held back by a limit on one axis, the step still counts: the run ends.
    m_fRemaining -= moved > 0.0f ? moved : step;
    if (hitBoth || m_fRemaining <= 0.0f) EndInertia(w);
}

// ---- Pointer messages.

void CRenderObject_DraggingLogic::OnDrag(const char*, CYOXWindow* window, CYOXMessage& msg,
                                         CYOXWindow*) {
    int32_t x = 0, y = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    // A drag on both axes is taken at once and marks the message executed. A single-axis drag
    // waits for OnDragging to decide and meanwhile passes the press on to an outer scroller.
    m_ptStart = m_ptLast = {x, y};
    m_ptStartOffset = {window->GetExtX(), window->GetExtY()};
    m_fOffsetX = static_cast<float>(window->GetExtX());
    m_fOffsetY = static_cast<float>(window->GetExtY());
    m_nFrames = 0;
    m_bEngaged = false;
    // Clearing the remaining distance makes Render end a running inertia on its next frame: the
    // step becomes 0 and the remaining distance is already 0.
    m_fRemaining = 0.0f;
    if (DraggingX && DraggingY) {
        m_bEngaged = true;
        m_bInertia = false;
        window->GetContext()->GetWindowMgr().SetDrag(window);
        msg.IncExecuteCount();
        return;
    }
    PassOn(window, YOXMsg::OnDrag, x, y);
}

void CRenderObject_DraggingLogic::OnDragging(const char*, CYOXWindow* window, CYOXMessage& msg,
                                             CYOXWindow*) {
    if (!DraggingX && !DraggingY) return;
    // A message that was already executed, or a window without children, is ignored.
    if (msg.getExecuteCount() > 0 || !window->GetFirstChild()) return;
    int32_t x = 0, y = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    if (!m_bEngaged) {
        const int64_t ax = std::llabs(int64_t{x} - m_ptStart.x);
        const int64_t ay = std::llabs(int64_t{y} - m_ptStart.y);
        const int64_t along = DraggingX ? ax : ay, across = DraggingX ? ay : ax;
        // A single-axis drag is taken once it has moved at least 6 pixels along its axis and
        // further along than across. 8 across by 3 up engages a horizontal drag; 5 by 0 does not
        // and goes to the outer scroller.
        if (along >= 6 && along > across) {
            m_bEngaged = true;
            // Resetting m_ptLast to the press point makes the first move include the whole travel
            // since the press.
            m_ptLast = m_ptStart;
            window->GetContext()->GetWindowMgr().SetDrag(window);
        } else {
            PassOn(window, YOXMsg::OnDragging, x, y);
            return;
        }
    }
    m_bInertia = false;
    msg.IncExecuteCount();
    if (DraggingX) m_fOffsetX += static_cast<float>(int64_t{x} - m_ptLast.x);
    if (DraggingY) m_fOffsetY += static_cast<float>(int64_t{y} - m_ptLast.y);
    m_ptLast = {x, y};
    const bool hitBoth = ApplyOffset(window);
    // When the pointer pushes every dragged axis to its limit, looping children are recycled.
    if (hitBoth && IsLoopMove && window->IsAlive()) ApplyLoop(window);
}

void CRenderObject_DraggingLogic::OnDragged(const char*, CYOXWindow* window, CYOXMessage& msg,
                                            CYOXWindow*) {
    // Travel is measured from the press. Without pages or looping, a release slower than 10 pixels
    // per frame starts no run; 120 pixels over 4 frames is 30 and does start one. The run covers
    // one page, PageScrollLen when at least 1 and otherwise the window width. It follows the
    // travel's unit direction, or its sign on a single axis.
    int32_t x = 0, y = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    m_fRemaining = 0.0f;
    if (!m_bEngaged) return;
    m_bEngaged = false;
    const float vx = static_cast<float>(int64_t{x} - m_ptStart.x);
    const float vy = static_cast<float>(int64_t{y} - m_ptStart.y);
    const float len = std::hypot(DraggingX ? vx : 0.0f, DraggingY ? vy : 0.0f);
    // Pixels per frame over the whole drag.
    const float perFrame = len / static_cast<float>(std::max(1, m_nFrames));
    if (!IsPages && !IsLoopMove && perFrame < 10.0f) return;
    const float page =
        PageScrollLen >= 1.0f ? PageScrollLen : static_cast<float>(window->GetWidth());
    float dx = 0.0f, dy = 0.0f;
    if (DraggingX && DraggingY) {
        if (len > 0) {
            dx = vx / len;
            dy = vy / len;
        }
    } else if (DraggingX) {
        dx = vx > 0 ? 1.0f : vx < 0 ? -1.0f : 0.0f;
    } else {
        dy = vy > 0 ? 1.0f : vy < 0 ? -1.0f : 0.0f;
    }
    float distance = page;
    // With a trigger set, travel beyond it on a dragged axis continues until the total from the
    // press is one page, so page 300 with 80 pixels of travel leaves 220, and sends
    // OnDraggingTrigger. Travel within it runs back to the offset at press and sends
    // OnDraggingReset. StartInertia below overwrites every inertia field, replacing any run that a
    // handler of those messages started.
    if (Trigger.x != 0 || Trigger.y != 0) {
        const bool beyond =
            (DraggingX && std::fabs(vx) > Trigger.x) || (DraggingY && std::fabs(vy) > Trigger.y);
        const uint32_t h = window->GetWindowHandle();
        if (beyond) {
            distance = page - std::fabs(vx * dx + vy * dy);
            SendXY(window, "OnDraggingTrigger", yox::ToPos(vx), yox::ToPos(vy));
        } else {
            dx = -dx;
            dy = -dy;
            distance = std::hypot(m_fOffsetX - m_ptStartOffset.x, m_fOffsetY - m_ptStartOffset.y);
            SendXY(window, "OnDraggingReset", yox::ToPos(vx), yox::ToPos(vy));
        }
        // A handler may have deleted the window, so nothing more is done when its handle no longer
        // resolves.
        if (!yox::LiveWindow(h)) return;
    }
    // The release speed is measured per frame; inertia counts pixels per second.
    StartInertia(dx, dy, fSpeed + perFrame * kStepsPerSecond, distance);
    msg.IncExecuteCount();
}

void CRenderObject_DraggingLogic::OnReset(const char*, CYOXWindow* window, CYOXMessage&,
                                          CYOXWindow*) {
    // Runs the extents back to 0 in a straight line at fMinSpeed, starting from the window's
    // actual extents. Nothing happens when they are already 0.
    const float ox = static_cast<float>(window->GetExtX()),
                oy = static_cast<float>(window->GetExtY());
    const float len = std::hypot(ox, oy);
    if (len <= 0.0f) return;
    m_fOffsetX = ox;
    m_fOffsetY = oy;
    StartInertia(-ox / len, -oy / len, fMinSpeed, len);
}

void CRenderObject_DraggingLogic::OnDeleteChild(const char*, CYOXWindow* window, CYOXMessage&,
                                                CYOXWindow*) {
    // After a child is removed, extents outside the limits run back to the nearest limit on
    // dragged axes, with the same sign rules as ApplyOffset. With no visible child left they run
    // to 0. The run keeps the current speed when it exceeds fMinSpeed.
    if (CannotResetExt) return;
    const Limits l = ComputeLimits(window);
    const float ox = static_cast<float>(window->GetExtX()),
                oy = static_cast<float>(window->GetExtY());
    float tx = ox, ty = oy;
    if (l.valid) {
        if (DraggingX && ox < l.lowX && l.lowX <= 0) tx = static_cast<float>(l.lowX);
        if (DraggingX && ox > l.highX && l.highX >= 0) tx = static_cast<float>(l.highX);
        if (DraggingY && oy < l.lowY && l.lowY <= 0) ty = static_cast<float>(l.lowY);
        if (DraggingY && oy > l.highY && l.highY >= 0) ty = static_cast<float>(l.highY);
    } else {
        // No children left: back to the start.
        if (DraggingX) tx = 0;
        if (DraggingY) ty = 0;
    }
    const float len = std::hypot(tx - ox, ty - oy);
    if (len <= 0.0f) return;
    m_fOffsetX = ox;
    m_fOffsetY = oy;
    StartInertia((tx - ox) / len, (ty - oy) / len, std::max(m_fCurSpeed, fMinSpeed), len);
}

void CRenderObject_DraggingLogic::OnMouseWheel(const char*, CYOXWindow* window, CYOXMessage& msg,
                                               CYOXWindow*) {
    // The pointer position is read only to reach delta. Scrolling is vertical only: the overflow
    // is the children's height plus the vertical margins minus the window height, and the new
    // extent is clamped to -overflow..0. With 500 of content in 300, an extent of -150 and a delta
    // of -120 give -200.
    int32_t x = 0, y = 0, delta = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    msg.SerialInt(delta);
    if (!DraggingY) return;
    YOXRect c{};
    if (!yox::VisibleChildBounds(window, c)) return;
    const int64_t content = int64_t{c.bottom} - c.top + Margin.top + Margin.bottom;
    const int64_t overflow = content - window->GetHeight();
    if (overflow <= 0) return;
    const int64_t y2 = std::clamp<int64_t>(int64_t{window->GetExtY()} + delta, -overflow, 0);
    m_fOffsetY = static_cast<float>(y2);
    window->SetExtY(static_cast<int>(y2));
    msg.IncExecuteCount();
}

// Scales the pixel settings by the zoom factor, converting margins and triggers back with ToPos.
// An unreadable or non-finite factor changes nothing.
void CRenderObject_DraggingLogic::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    float f = 1.0f;
    if (!msg.SerialFloat(f) || !std::isfinite(f)) return;
    for (int32_t* m :
         {&Margin.left, &Margin.top, &Margin.right, &Margin.bottom, &Trigger.x, &Trigger.y})
        *m = yox::ToPos(*m * double(f));
    fSpeed *= f;
    fMinSpeed *= f;
    fAccelerate *= f;
    PageScrollLen *= f;
}
