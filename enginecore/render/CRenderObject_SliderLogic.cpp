/*
 * Lets the mouse drag the owner window, or its parent when MoveParent is set, along x and/or y
 * inside the parent, inset by SliderArea. A press records the pointer and the window position
 * (and, when none is held yet, the origin); the first move sends OnSliderBegin, and each move sets
 * the position from the press position plus the pointer delta and sends OnSliderMove. A release
 * that moved decides from the direction and MinSlider whether to go back to the origin, stay, or
 * fling to the end of the range, sending OnSliderReset or OnSliderEnd. Render also enables
 * dragging on the moved window and drops a press the configuration no longer reports.
 */
#include "render/CRenderObject_SliderLogic.h"

#include <algorithm>
#include <cmath>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "render/YOXLogicSupport.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/YOXFieldRun.h"
#include "window/YOXMessageNames.h"

namespace {

constexpr char kBool[] = "false|true|";

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) {
    // A window larger than its range keeps covering it: the bounds swap.
    if (hi < lo) std::swap(lo, hi);
    return std::clamp(v, lo, hi);
}

}  // namespace

CRenderObject_SliderLogic::CRenderObject_SliderLogic() {
    SetPropertySink(ClassSink<CRenderObject_SliderLogic>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    RegisterHandler(YOXMsg::OnLClickDown, Bind<&CRenderObject_SliderLogic::OnLClickDown>());
    RegisterHandler(YOXMsg::OnLClickUp, Bind<&CRenderObject_SliderLogic::OnLClickUp>());
    RegisterHandler(YOXMsg::OnMouseMove, Bind<&CRenderObject_SliderLogic::OnMouseMove>());
    RegisterHandler(YOXMsg::OnZoom, Bind<&CRenderObject_SliderLogic::OnZoom>());
}

void CRenderObject_SliderLogic::Serial(CIArchive& ar) {
    YOXFieldRun<80> run(ar);
    run(SliderX)(SliderY)(AutoReset)(MinSlider.x)(MinSlider.y)(MoveParent)(IsMoveWin32)(IsDisable);
    run(SliderArea.left)(SliderArea.right)(SliderArea.top)(SliderArea.bottom);
    // The m_aExtent values are stored after SliderArea.
    for (int32_t& v : m_aExtent)
        run(v);
    // On load, stored booleans count as true only when exactly 1.
    if (run.Transfer() && ar.IsLoading())
        for (int32_t* b : {&SliderX, &SliderY, &AutoReset, &MoveParent, &IsMoveWin32, &IsDisable})
            *b = *b == 1 ? 1 : 0;
}

void CRenderObject_SliderLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Slider", PK_COMMANDS, "");
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditBOOL(&MoveParent, "MoveParent", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&SliderX, "SliderX", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&SliderY, "SliderY", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&AutoReset, "AutoReset", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsMoveWin32, "IsMoveWin32", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsDisable, "IsDisable", PK_CHOICE_INDEX, kBool);
    sink->BeginGroup(&MinSlider, "MinSlider", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&MinSlider.x, "x", PK_EDIT);
    sink->EditInt(&MinSlider.y, "y", PK_EDIT);
    sink->PopGroup();
    sink->BeginGroup(&SliderArea, "SliderArea", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&SliderArea.left, "left", PK_EDIT);
    sink->EditInt(&SliderArea.top, "top", PK_EDIT);
    sink->EditInt(&SliderArea.right, "right", PK_EDIT);
    sink->EditInt(&SliderArea.bottom, "bottom", PK_EDIT);
    sink->PopGroup();
    sink->PopGroup();
}

CYOXWindow* CRenderObject_SliderLogic::Moved(CYOXWindow* window) const {
    if (!window) return nullptr;
    return MoveParent ? window->GetParent() : window;
}

bool CRenderObject_SliderLogic::Inside(CYOXWindow* window, int x, int y) {
    YOXRect r = LayoutRect.GetRect(window->GetRect());
    r.Normalize();
    // Half-open test against the normalized layout rectangle, so reversed edges still work.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void CRenderObject_SliderLogic::Render(CYOXDC*, const YOXRect&) {
    CYOXWindow* owner = GetOwner();
    if (!owner || !owner->IsAlive()) return;
    if (m_bPressed) {
        YOXCoreCfg& cfg = owner->GetContext()->GetCfg();
        // A press is dropped once the context configuration stops reporting IsClickDown, even if
        // no OnLClickUp reached this object.
        if (!cfg.GetBool("IsClickDown")) m_bPressed = false;
    }
    if (CYOXWindow* w = Moved(owner)) w->SetBit(STATUS_EnableDrag);
}

YOXPoint CRenderObject_SliderLogic::Clamp(CYOXWindow* w, YOXPoint p) const {
    CYOXWindow* parent = w->GetParent();
    if (!parent) return p;
    const int64_t pw = parent->GetWidth(), ph = parent->GetHeight();
    const int64_t ww = w->GetWidth(), wh = w->GetHeight();
    // Keeps the window inside its parent less the SliderArea insets, e.g. parent width 300, window
    // 50, left 10 and right 20 allow x from 10 to 230.
    const int64_t x = Clamp64(p.x, SliderArea.left, pw - SliderArea.right - ww);
    const int64_t y = Clamp64(p.y, SliderArea.top, ph - SliderArea.bottom - wh);
    return {static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
}

bool CRenderObject_SliderLogic::MoveTo(CYOXWindow* w, const YOXPoint& p) {
    // The handle is read before SetPos so the window can be checked afterwards; false means w is
    // no longer that live window and must not be used.
    const uint32_t h = w->GetWindowHandle();
    if (w->GetPos() != p) w->SetPos(p);
    return yox::LiveWindow(h) == w;
}

void CRenderObject_SliderLogic::OnLClickDown(const char*, CYOXWindow* window, CYOXMessage& msg,
                                             CYOXWindow*) {
    if (IsDisable) return;
    int32_t x = 0, y = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    CYOXWindow* w = Moved(window);
    if (!w || !Inside(window, x, y)) return;
    m_bPressed = true;
    m_bMoving = false;
    m_ptStart = m_ptLast = {x, y};
    m_ptPressPos = w->GetPos();
    // The origin is only recorded while it is (0,0), so it stays at the position of the first
    // press; a window that really sits at (0,0) has it recorded again on every press.
    if (m_ptOrigin.x == 0 && m_ptOrigin.y == 0) m_ptOrigin = m_ptPressPos;
    msg.IncExecuteCount();
}

void CRenderObject_SliderLogic::OnMouseMove(const char*, CYOXWindow* window, CYOXMessage& msg,
                                            CYOXWindow*) {
    if (IsDisable || !m_bPressed) return;
    int32_t x = 0, y = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    CYOXWindow* w = Moved(window);
    if (!w || !w->GetParent()) return;
    const uint32_t hw = w->GetWindowHandle();
    if (!m_bMoving) {
        m_bMoving = true;
        // m_bMoving is already set, so OnSliderBegin is sent once per press even when this returns
        // early; w is looked up again by handle because the begin handler may have removed it.
        if (!yox::SendEmpty(w, "OnSliderBegin") || !window->IsAlive()) return;
        if (!(w = yox::LiveWindow(hw))) return;
    }
    const bool inEditor = window->GetContext()->GetCfg().GetBool("IsEditTool");
    if (IsMoveWin32 && !inEditor) {
        // The host window is not moved by the engine on this platform; the press is kept.
        m_ptLast = {x, y};
        msg.IncExecuteCount();
        return;
    }
    const YOXPoint old = w->GetPos();
    YOXPoint p = old;
    // The position is the press position plus the whole pointer delta since the press, not summed
    // per move, so rounding does not build up. Example: press position (100,40), press point
    // (10,10), pointer (25,30), SliderX only: p becomes (115,40).
    if (SliderX) p.x = yox::ToPos(double(m_ptPressPos.x) + (double(x) - m_ptStart.x));
    if (SliderY) p.y = yox::ToPos(double(m_ptPressPos.y) + (double(y) - m_ptStart.y));
    p = Clamp(w, p);
    // Clamping can also move a disabled axis, so its old value is restored.
    if (!SliderX) p.x = old.x;
    if (!SliderY) p.y = old.y;
    m_ptLast = {x, y};
    msg.IncExecuteCount();
    if (!MoveTo(w, p)) return;
    CYOXMessage out;
    // OnSliderMove carries the pointer and how far the window moved on each axis.
    int32_t v[4] = {x, y, p.x - old.x, p.y - old.y};
    for (int32_t& i : v)
        out.SerialInt(i);
    w->ProcMessage("OnSliderMove", out, w);
}

void CRenderObject_SliderLogic::SendEnd(CYOXWindow* w, const char* name, float dx, float dy) {
    CYOXMessage out;
    YOXPoint p = w->GetPos();
    out.SerialInt(p.x);
    out.SerialInt(p.y);
    out.SerialFloat(dx);
    out.SerialFloat(dy);
    w->ProcMessage(name, out, w);
}

void CRenderObject_SliderLogic::OnLClickUp(const char*, CYOXWindow* window, CYOXMessage& msg,
                                           CYOXWindow*) {
    if (IsDisable) return;
    int32_t x = 0, y = 0;
    msg.SerialInt(x);
    msg.SerialInt(y);
    const bool wasMoving = m_bMoving;
    const bool wasPressed = m_bPressed;
    // Press state is cleared before any check so that every release ends the drag.
    m_bPressed = false;
    m_bMoving = false;
    if (!wasPressed || !wasMoving || !Inside(window, x, y)) return;
    msg.IncExecuteCount();
    CYOXWindow* w = Moved(window);
    if (!w || !w->GetParent() || IsMoveWin32) return;
    const YOXPoint pos = w->GetPos();
    const double mx = SliderX ? double(pos.x) - m_ptPressPos.x : 0.0;
    const double my = SliderY ? double(pos.y) - m_ptPressPos.y : 0.0;
    const double len = std::sqrt(mx * mx + my * my);
    // Moves shorter than about 3.16 pixels end here, e.g. (2,2) gives 8 while (3,1) gives 10 and
    // goes on; this also keeps len from being zero below.
    if (len * len < 10.0) return;
    const float dx = static_cast<float>(mx / len), dy = static_cast<float>(my / len);
    // With no MinSlider set there is no threshold: AutoReset returns to the origin without a
    // message, otherwise OnSliderEnd reports the position as it is.
    if (MinSlider.x == 0 && MinSlider.y == 0) {
        if (AutoReset)
            MoveTo(w, m_ptOrigin);
        else
            SendEnd(w, "OnSliderEnd", dx, dy);
        return;
    }
    // The threshold is measured from the origin, not from the press position, e.g. MinSlider.x 40,
    // origin x 100 and position 130 give 30, which is too short.
    const int64_t fromX = std::llabs(int64_t{pos.x} - m_ptOrigin.x);
    const int64_t fromY = std::llabs(int64_t{pos.y} - m_ptOrigin.y);
    const bool shortX = SliderX && MinSlider.x > 0 && fromX < MinSlider.x;
    const bool shortY = SliderY && MinSlider.y > 0 && fromY < MinSlider.y;
    if (shortX || shortY) {
        if (MoveTo(w, m_ptOrigin)) SendEnd(w, "OnSliderReset", dx, dy);
        return;
    }
    if (AutoReset) {
        MoveTo(w, m_ptOrigin);
        return;
    }
    // The two ends of the range along the direction; the one nearer to a point 5 pixels
    // further on wins.
    const double far = 1e7;
    const YOXPoint endA = Clamp(w, {yox::ToPos(pos.x - dx * far), yox::ToPos(pos.y - dy * far)});
    const YOXPoint endB = Clamp(w, {yox::ToPos(pos.x + dx * far), yox::ToPos(pos.y + dy * far)});
    const double px = pos.x + 5.0 * dx, py = pos.y + 5.0 * dy;
    auto dist = [&](const YOXPoint& e) { return std::hypot(e.x - px, e.y - py); };
    YOXPoint target = dist(endA) <= dist(endB) ? endA : endB;
    if (!SliderX) target.x = pos.x;
    if (!SliderY) target.y = pos.y;
    if (MoveTo(w, target)) SendEnd(w, "OnSliderEnd", dx, dy);
}

void CRenderObject_SliderLogic::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    float f = 1.0f;
    // A missing or non-finite factor leaves the thresholds unchanged.
    if (!msg.SerialFloat(f) || !std::isfinite(f)) return;
    MinSlider.x = yox::ToPos(MinSlider.x * double(f));
    MinSlider.y = yox::ToPos(MinSlider.y * double(f));
}
