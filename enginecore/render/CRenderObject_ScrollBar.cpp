/*
 * Implements the two scroll bars and the progress bar. A scroll bar keeps its arrow, track and
 * thumb rectangles relative to its own rectangle: Render and each mouse handler first call
 * ComputeParts for the current size, then place the thumb from Pos with ThumbRect. Arrow presses
 * step Pos and start a repeating timer whose message reaches OnFirstTimer or OnSecondTimer;
 * OnLClickUp stops both timers and ends a drag. Dragging and track clicks turn a pointer
 * coordinate back into Pos through Span. The progress bar clips to the done part of its rectangle
 * and tiles its sprite under that clip.
 */
#include "render/CRenderObject_ScrollBar.h"

#include <algorithm>

#include "common/CIArchive.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXDC.h"
#include "property/CIEditHook.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"

namespace {

constexpr const char* kBool = "false|true|";
constexpr int kArrowInterval = 30;

// Swapped bounds are reordered so the clamp still works, e.g. lo 100, hi 0 and v 150 give 100.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    if (hi < lo) std::swap(lo, hi);
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

YOXRect Offset(const YOXRect& r, int dx, int dy) {
    // YOXRect is built as left, right, top, bottom throughout this file.
    return {r.left + dx, r.right + dx, r.top + dy, r.bottom + dy};
}

YOXRect SourceRectOf(Sprite& s) {
    YOXRect r;
    s.GetSourceRect(r);
    return r;
}

}  // namespace

// ---- Scroll bars.

CYOXScrollBarBase::CYOXScrollBarBase(bool vertical) : m_bVertical(vertical) {
    // Per-orientation names feed the property group, the arrow groups, the timer message names
    // (also registered as handlers below) and the change message sent by SetPos.
    nBlendMode = 2;  // colour only
    if (vertical) {
        m_szGroup = "VertScrollBar";
        m_szFirst = "Top";
        m_szSecond = "Bottom";
        m_szThumb = "VerThumbFile";
        m_szFirstTimer = "OnUpArrowTimer";
        m_szSecondTimer = "OnDownArrowTimer";
        m_szChanged = "OnVertScrollPositionChanged";
        // A strip along the right edge.
        LayoutRect.nLeftSide = ALIGNED_RIGHT;
        LayoutRect.nLeft = -15;
    } else {
        m_szGroup = "HorzScrollBar";
        m_szFirst = "Left";
        m_szSecond = "Right";
        m_szThumb = "Thumb";
        m_szFirstTimer = "OnLeftArrowTimer";
        m_szSecondTimer = "OnRightArrowTimer";
        m_szChanged = "OnHorzScrollPositionChanged";
        // A strip along the bottom edge.
        LayoutRect.nTopSide = ALIGNED_BOTTOM;
        LayoutRect.nTop = -15;
    }
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    RegisterHandler("OnLClickDown", Bind<&CYOXScrollBarBase::OnLClickDown>());
    RegisterHandler("OnMouseMove", Bind<&CYOXScrollBarBase::OnMouseMove>());
    RegisterHandler("OnLClickUp", Bind<&CYOXScrollBarBase::OnLClickUp>());
    // These handlers take the timer names chosen above, so each orientation answers only its own
    // timer messages.
    RegisterHandler(m_szFirstTimer, Bind<&CYOXScrollBarBase::OnFirstTimer>());
    RegisterHandler(m_szSecondTimer, Bind<&CYOXScrollBarBase::OnSecondTimer>());
    RegisterHandler("OnSetScrollPosition", Bind<&CYOXScrollBarBase::OnSetScrollPosition>());
}

CYOXScrollBarBase::~CYOXScrollBarBase() {
    // Timers still running when the bar is destroyed are killed so they stop firing at a dead
    // owner.
    if (CYOXTimerSystem* timers = CYOXTimerSystem::Instance()) {
        if (m_hFirstTimer) timers->KillTimer(m_hFirstTimer);
        if (m_hSecondTimer) timers->KillTimer(m_hSecondTimer);
    }
}

CRenderObject_HorzScrollBar::CRenderObject_HorzScrollBar() : CYOXScrollBarBase(false) {
    SetPropertySink(ClassSink<CRenderObject_HorzScrollBar>());
}

CRenderObject_VertScrollBar::CRenderObject_VertScrollBar() : CYOXScrollBarBase(true) {
    SetPropertySink(ClassSink<CRenderObject_VertScrollBar>());
}

void CYOXScrollBarBase::Serial(CIArchive& ar) {
    First.Serial(ar);
    Second.Serial(ar);
    Thumb.Serial(ar);
    // The chain stops at the first field that fails, leaving the later ones unchanged.
    ar.Serial(Min) && ar.Serial(Max) && ar.Serial(Page) && ar.Serial(TrackPos) && ar.Serial(Pos);
}

void CYOXScrollBarBase::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, m_szGroup, PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->BeginGroup(this, "ScrollInfo", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&Min, "Min", PK_EDIT);
    sink->EditInt(&Max, "Max", PK_EDIT);
    sink->EditInt(&Page, "Page", PK_EDIT);
    sink->EditInt(&Pos, "Pos", PK_EDIT);
    sink->EditInt(&TrackPos, "TrackPos", PK_EDIT);
    sink->PopGroup();
    First.DeclareProperties(sink, m_szFirst);
    Second.DeclareProperties(sink, m_szSecond);
    Thumb.DeclareProperties(sink, m_szThumb);
    sink->PopGroup();
}

void CYOXScrollBarBase::ComputeParts(int w, int h) {
    const int len = m_bVertical ? h : w;
    // Each arrow gets its sprite's length but at most a third of the bar, e.g. a bar 90 high with
    // 40-pixel arrow images gets arrows 0..30 and 60..90 and a track 30..60; a negative source
    // length gives an empty arrow.
    const int third = len / 3;
    const int firstLen = std::min(third, Length(SourceRectOf(First)));
    const int secondLen = std::min(third, Length(SourceRectOf(Second)));
    if (m_bVertical) {
        m_rcFirst = {0, w, 0, std::max(firstLen, 0)};
        m_rcSecond = {0, w, len - std::max(secondLen, 0), len};
        m_rcTrack = {0, w, m_rcFirst.bottom, m_rcSecond.top};
    } else {
        m_rcFirst = {0, std::max(firstLen, 0), 0, h};
        m_rcSecond = {len - std::max(secondLen, 0), len, 0, h};
        m_rcTrack = {m_rcFirst.right, m_rcSecond.left, 0, h};
    }
}

int64_t CYOXScrollBarBase::Span() {
    // The distance the thumb's near edge can travel: track length minus thumb length, never below
    // 0 (track 30, thumb 10 gives 20).
    const int64_t span = int64_t{Length(m_rcTrack)} - Length(SourceRectOf(Thumb));
    return span < 0 ? 0 : span;
}

YOXRect CYOXScrollBarBase::ThumbRect(const YOXRect& R) {
    const YOXRect src = SourceRectOf(Thumb);
    const int64_t range = int64_t{Max} - Min;
    // Pos maps linearly onto Span, e.g. Min 0, Max 100, Pos 50 and a span of 20 put the thumb 10
    // pixels into the track. The thumb's size is its sprite's source size, not the bar's width.
    const int64_t along =
        range == 0 ? 0 : (int64_t{Pos} - Min) * Span() / range;  // no division by a zero range
    if (m_bVertical) {
        const int32_t top = static_cast<int32_t>(R.top + m_rcTrack.top + along);
        return {R.left, R.left + src.Width(), top, top + src.Height()};
    }
    const int32_t left = static_cast<int32_t>(R.left + m_rcTrack.left + along);
    return {left, left + src.Width(), R.top, R.top + src.Height()};
}

YOXRect CYOXScrollBarBase::BarRect() const {
    CYOXWindow* owner = GetOwner();
    // Mouse handlers get no rectangle, so the bar's rectangle is rebuilt from the owner's; without
    // an owner it is empty and no click hits.
    return owner ? LayoutRect.GetRect(owner->GetRect()) : YOXRect{};
}

void CYOXScrollBarBase::Render(CYOXDC* dc, const YOXRect& rect) {
    // With Max equal to Min there is no range to show, and clicks are ignored for the same reason.
    if (!dc || !IsVisible || Max == Min) return;
    const YOXRect R = LayoutRect.GetRect(rect);
    ComputeParts(R.Width(), R.Height());
    dc->FillRect(R, YOXMakeColor(255, 255, 255, 255));
    First.Draw(dc, Offset(m_rcFirst, R.left, R.top));
    Second.Draw(dc, Offset(m_rcSecond, R.left, R.top));
    Thumb.Draw(dc, ThumbRect(R));
}

void CYOXScrollBarBase::SetPos(int p) {
    const int32_t clamped = Clamp(p, Min, Max);
    // Only a real change is stored and reported, so repeating the same position sends nothing.
    if (clamped == Pos) return;
    Pos = clamped;
    if (CYOXWindow* owner = GetOwner()) {
        CYOXMessage msg;
        int32_t value = Pos;
        // The new Pos is written into the message, which is then switched to SM_READ so the
        // owner's handler can read it back.
        msg.SerialInt(value);
        msg.setMode(SM_READ);
        owner->ProcMessage(m_szChanged, msg, owner);
    }
}

void CYOXScrollBarBase::Step(int direction) {
    // Arrow steps move by TrackPos, computed in 64 bits before clamping; unlike SetPos they only
    // invalidate the owner and send no change message.
    Pos = Clamp(int64_t{Pos} + int64_t{direction} * TrackPos, Min, Max);
    if (CYOXWindow* owner = GetOwner()) owner->Invalidate();
}

void CYOXScrollBarBase::StopTimers() {
    // An empty m_strTimer means no arrow timer is running, so nothing is killed.
    if (m_strTimer.empty()) return;
    if (CYOXTimerSystem* timers = CYOXTimerSystem::Instance()) {
        timers->KillTimer(m_hFirstTimer);
        timers->KillTimer(m_hSecondTimer);
    }
    m_hFirstTimer = m_hSecondTimer = 0;
    m_strTimer = "";
}

void CYOXScrollBarBase::OnLClickDown(const char*, CYOXWindow* window, CYOXMessage& msg,
                                     CYOXWindow*) {
    int32_t x = 0, y = 0;
    if (!msg.SerialInt(x) || !msg.SerialInt(y)) return;
    if (!IsVisible || Max == Min) return;
    const YOXRect R = BarRect();
    if (!R.IsIncludePoint(x, y)) return;
    ComputeParts(R.Width(), R.Height());
    // The part rectangles are relative to the bar, so they are tested with lx, ly; ThumbRect is on
    // screen and is tested with x, y.
    const int lx = x - R.left, ly = y - R.top;
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    CYOXWindow* owner = window ? window : GetOwner();
    const YOXRect thumb = ThumbRect(R);
    if (m_rcFirst.IsIncludePoint(lx, ly)) {
        Step(-1);
        // Any earlier timer is killed before the new name is recorded, since StopTimers also
        // clears m_strTimer.
        StopTimers();
        m_strTimer = m_szFirstTimer;
        if (timers) m_hFirstTimer = timers->SetTimer(owner, m_szFirstTimer, kArrowInterval, -1, 1);
    } else if (m_rcSecond.IsIncludePoint(lx, ly)) {
        Step(1);
        StopTimers();
        m_strTimer = m_szSecondTimer;
        if (timers)
            m_hSecondTimer = timers->SetTimer(owner, m_szSecondTimer, kArrowInterval, -1, 1);
    } else if (thumb.IsIncludePoint(x, y)) {
        m_bDragging = true;
        // The grab offset inside the thumb is kept so that dragging does not make the thumb jump
        // under the pointer.
        m_nGrab = Along(x, y) - Near(thumb);
    } else if (m_rcTrack.IsIncludePoint(lx, ly)) {
        const int64_t span = Span();
        const int64_t trackNear = int64_t{Near(R)} + Near(m_rcTrack);
        const int64_t p = Along(x, y);
        // A click before the thumb puts its near edge on the pointer, a click after it puts its
        // far edge there. Example: track from 30, thumb 10 long at 30, span 20, range 0..100; a
        // click at 45 gives offset 45-10-30 = 5 and Pos 25, so the thumb ends at 45.
        const int64_t offset =
            p < Near(thumb) ? p - trackNear : p - Length(SourceRectOf(Thumb)) - trackNear;
        if (span > 0) SetPos(static_cast<int>(Min + offset * (int64_t{Max} - Min) / span));
    }
    if (owner) owner->Invalidate();
}

void CYOXScrollBarBase::OnMouseMove(const char*, CYOXWindow* window, CYOXMessage& msg,
                                    CYOXWindow*) {
    int32_t x = 0, y = 0;
    if (!m_bDragging || !msg.SerialInt(x) || !msg.SerialInt(y)) return;
    const YOXRect R = BarRect();
    ComputeParts(R.Width(), R.Height());
    const int64_t span = Span();
    if (span == 0) return;
    // The pointer minus the grab offset gives where the thumb's near edge should sit, measured
    // from the track's start on screen.
    const int64_t offset = int64_t{Along(x, y)} - m_nGrab - Near(m_rcTrack) - Near(R);
    SetPos(static_cast<int>(
        std::clamp<int64_t>(Min + offset * (int64_t{Max} - Min) / span, INT32_MIN, INT32_MAX)));
    if (CYOXWindow* owner = window ? window : GetOwner()) owner->Invalidate();
}

void CYOXScrollBarBase::OnLClickUp(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    // A release anywhere stops arrow repetition and dragging, even outside the bar.
    StopTimers();
    m_bDragging = false;
}

void CYOXScrollBarBase::OnSetScrollPosition(const char*, CYOXWindow*, CYOXMessage& msg,
                                            CYOXWindow*) {
    int32_t p = 0;
    if (msg.SerialInt(p)) SetPos(p);
}

// ---- ProgressControl.

CRenderObject_ProgressControl::CRenderObject_ProgressControl() {
    SetPropertySink(ClassSink<CRenderObject_ProgressControl>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
}

void CRenderObject_ProgressControl::Serial(CIArchive& ar) {
    // The sprite is read only when every earlier field was transferred.
    if (!(ar.Serial(mode) && ar.Serial(FixWidth) && ar.Serial(FixHeight) &&
          ar.Serial(nCurrentProgress) && ar.Serial(nTotalProgress) &&
          ar.SerialUIBoolean(IsRightToLeft) && ar.SerialUIBoolean(IsBottomToTop)))
        return;
    sprite.Serial(ar);
}

void CRenderObject_ProgressControl::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "ProgressControl", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->BeginGroup(&Offset, "Offset", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&Offset.x, "x", PK_EDIT);
    sink->EditInt(&Offset.y, "y", PK_EDIT);
    sink->PopGroup();
    sink->EditInt(&mode, "mode", PK_CHOICE_INDEX, "FixWidthX|FixHeightY|JionX|JionY|");
    sink->EditInt(&FixWidth, "FixWidth", PK_EDIT);
    sink->EditInt(&FixHeight, "FixHeight", PK_EDIT);
    sink->EditBOOL(&IsRightToLeft, "IsRightToLeft", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsBottomToTop, "IsBottomToTop", PK_CHOICE_INDEX, kBool);
    sink->EditInt(&nTotalProgress, "nTotalProgress", PK_EDIT);
    sink->EditInt(&nCurrentProgress, "nCurrentProgress", PK_EDIT);
    sprite.DeclareProperties(sink, nullptr);
    sink->PopGroup();
}

void CRenderObject_ProgressControl::Render(CYOXDC* dc, const YOXRect& rect) {
    // A zero total also prevents the division below.
    if (!dc || nCurrentProgress == 0 || nTotalProgress == 0) return;
    YOXRect src;
    sprite.GetSourceRect(src);
    if (src.Width() <= 0 || src.Height() <= 0) return;
    const int iw = src.Width(), ih = src.Height();
    const YOXRect R = LayoutRect.GetRect(rect);
    const bool horizontal = mode == FixWidthX || mode == JionX;
    if (!horizontal && mode != FixHeightY && mode != JionY) return;
    const int64_t length = horizontal ? R.Width() : R.Height();
    // The done length, e.g. a width of 200 at 30 of 100 gives 60.
    const int64_t d = length * nCurrentProgress / nTotalProgress;
    if (d == 0) return;
    // The Fix modes space the tiles by FixWidth or FixHeight; the Jion modes place them edge to
    // edge at the image's own size.
    const int64_t step =
        horizontal ? (mode == FixWidthX ? FixWidth : iw) : (mode == FixHeightY ? FixHeight : ih);
    if (step <= 0 || length <= 0) return;
    // Enough tiles to cover the whole length (rounded up, 200 with step 50 gives 4); the clip
    // below shows only the done part.
    const int64_t n = (length + step - 1) / step;
    const bool reverse = horizontal ? IsRightToLeft != 0 : IsBottomToTop != 0;
    YOXRect clip = R;
    if (horizontal) {
        // In reverse the done part grows from the right or bottom edge, and the tiles start there
        // too.
        if (reverse)
            clip.left = static_cast<int32_t>(R.right - d);
        else
            clip.right = static_cast<int32_t>(R.left + d);
    } else {
        if (reverse)
            clip.top = static_cast<int32_t>(R.bottom - d);
        else
            clip.bottom = static_cast<int32_t>(R.top + d);
    }
    dc->PushClipRect(clip, false);
    for (int64_t i = 0; i < n; ++i) {
        const int64_t along = i * step;
        YOXRect at;
        if (horizontal) {
            const int64_t left = reverse ? R.right - iw - along : R.left + along;
            at = {static_cast<int32_t>(left), static_cast<int32_t>(left + iw), R.top, R.top + ih};
        } else {
            const int64_t top = reverse ? R.bottom - ih - along : R.top + along;
            at = {R.left, R.left + iw, static_cast<int32_t>(top), static_cast<int32_t>(top + ih)};
        }
        sprite.Draw(dc, at);
    }
    dc->PopClipRect();
}
