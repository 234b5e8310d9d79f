/*
 * The editing state of the design view: it turns pointer, wheel and key messages into selection,
 * drags, resizes, nudges and overlay-menu commands on windows, and draws the design with outlines
 * on top. The selection and the current window are kept as window handles and looked up again
 * through FromHandle on every use, so deleted windows drop out without further bookkeeping. Every
 * design change goes through the undo stack: a left press opens a Move, Clone or Resize step that
 * the release closes, while keys, toggles and menu commands each open and close their own step.
 * The host is told DesignChanged only when End actually added a step. Messages that are not over a
 * design window are replayed from their start to the reference picker.
 */
#include "core/CEditWndState.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXCore.h"
#include "core/CEditUndoStack.h"
#include "core/IEditHost.h"
#include "graphics/CYOXDC.h"
#include "graphics/YOXColor.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXKeyCodes.h"

namespace {

// Half-width in pixels of the band around a window edge that starts a resize in EdgeZone.
constexpr int kEdge = 3;
// Zoom bounds for ctrl+wheel; each wheel event moves the scale by one fixed step whatever the
// delta, so going from 0.5 to 2.0 takes 150 events.
constexpr float kMinScale = 0.5f, kMaxScale = 2.0f, kScaleStep = 0.01f;
constexpr int kMaxOffset = 1024;

CYOXContext* Ctx() {
    return CYOXContext::GetCurrent();
}

// Handle 0 means no window; a window flagged deleted is treated as absent, which is how stale
// handles in the selection fall out.
CYOXWindow* FromHandle(uint32_t h) {
    CYOXContext* ctx = Ctx();
    CYOXWindow* w = ctx && h ? ctx->FromHandle(h) : nullptr;
    return w && !w->IsDeleted() ? w : nullptr;
}

CYOXWindow* Root() {
    CYOXContext* ctx = Ctx();
    return ctx ? ctx->GetWindowMgr().GetRoot() : nullptr;
}

// The caller must check the result before trusting v, since v is written whether or not the read
// succeeded.
bool ReadInt(CYOXMessage& msg, int& v) {
    int32_t x = 0;
    const bool ok = msg.SerialInt(x);
    v = x;
    return ok;
}

// Negative depths clamp to the first entry, and depths past 11 get a fixed colour instead of
// indexing past the table.
YOXColor DepthColour(int depth) {
    static constexpr YOXColor kTable[] = {
        YOXMakeColor(0, 0, 0),     YOXMakeColor(255, 0, 0),     YOXMakeColor(0, 255, 0),
        YOXMakeColor(0, 0, 255),   YOXMakeColor(255, 0, 255),   YOXMakeColor(255, 255, 0),
        YOXMakeColor(0, 255, 255), YOXMakeColor(0, 255, 255),   YOXMakeColor(0, 255, 255),
        YOXMakeColor(0, 255, 255), YOXMakeColor(255, 255, 255), YOXMakeColor(0, 0, 0, 0)};
    // Deeper windows keep the last visible colour of the table.
    if (depth < 0) depth = 0;
    if (depth > 11) return YOXMakeColor(255, 255, 255);
    return kTable[depth];
}

constexpr YOXColor kSelectedColour = YOXMakeColor(0, 0, 255);
constexpr YOXColor kCurrentColour = YOXMakeColor(100, 0, 255);
constexpr YOXColor kParentColour = YOXMakeColor(200, 100, 100);

bool SameParent(const std::vector<CYOXWindow*>& sel) {
    return !sel.empty() && sel[0]->GetParent();
}

void MovePos(CYOXWindow* w, int x, int y) {
    w->SetPos({x, y});
}

}  // namespace

// Does nothing when the state does not change, so OnEnter never runs twice in a row; the old state
// leaves before the new one enters, then the new state's host is asked for a frame.
void YOXSwitchEditState(IEditState*& current, IEditState* next) {
    if (current == next) return;
    if (current) current->OnLeave();
    if (next) next->OnEnter();
    current = next;
    if (next && next->GetHost()) next->GetHost()->RequestFrame();
}

CEditWndState::CEditWndState(CEditUndoStack& undo) : IEditState("CEditWndState"), m_undo(undo) {}

// Without a host no modifier is ever seen, so ctrl and shift gestures behave as plain clicks.
unsigned CEditWndState::Mods() const {
    return m_pHost ? m_pHost->GetModifiers() : 0;
}

// Called after most changes: marks the DC for redraw and asks the host for another frame.
void CEditWndState::Frame() {
    if (CYOXDC* dc = YOXGetCurrentDC()) dc->RequestRedraw();
    if (m_pHost) m_pHost->RequestFrame();
}

// An open step (a drag still in progress) is ended rather than dropped, so its changes stay
// undoable; the current window handle is left as it is.
void CEditWndState::ClearEditing() {
    if (m_undo.IsRecording()) m_undo.End();
    m_nDragMode = kDragNone;
    m_bButtonHeld = false;
    m_selection.clear();
}

void CEditWndState::OnEnter() {
    ClearEditing();
    if (CYOXContext* ctx = Ctx()) ctx->GetCfg().SetBool("IsEditing", nullptr, true);
    Frame();
}

void CEditWndState::OnLeave() {
    ClearEditing();
}

// A newly loaded design invalidates every stored handle, so the root handle is refreshed and the
// current window is forgotten before the picker reloads its configuration.
void CEditWndState::OnReload() {
    CYOXWindow* root = Root();
    m_hRoot = root ? root->GetWindowHandle() : 0;
    m_hCurrent = 0;
    ClearEditing();
    m_picker.SetConfigFile("PickerColor.cfg");
    m_picker.OnReload();
    Frame();
}

void CEditWndState::OnTick() {
    m_picker.OnTick();
    YOXCore_Tick();
}

void CEditWndState::ToggleReference() {
    // A tool that failed to load is tried again before it is shown.
    if (!m_picker.IsLoaded()) m_picker.OnReload();
    m_picker.ToggleVisible();
    Frame();
}

EditView CEditWndState::GetView() const {
    return EditCurrentView(m_fScale, m_nOffsetY);
}

// ---- Selection.

std::vector<CYOXWindow*> CEditWndState::GetSelection() const {
    std::vector<CYOXWindow*> out;
    for (uint32_t h : m_selection)
        if (CYOXWindow* w = FromHandle(h)) out.push_back(w);
    return out;
}

// The first live selected window; it is the reference that the align, fix and layer commands
// measure against.
CYOXWindow* CEditWndState::GetAnchor() const {
    for (uint32_t h : m_selection)
        if (CYOXWindow* w = FromHandle(h)) return w;
    return nullptr;
}

bool CEditWndState::IsSelected(const CYOXWindow* w) const {
    return w && std::find(m_selection.begin(), m_selection.end(), w->GetWindowHandle()) !=
                    m_selection.end();
}

// Only windows at the anchor's depth can join: with the anchor at depth 2, ctrl-clicking a depth-3
// window leaves the selection unchanged. Null and already-selected windows are ignored too.
void CEditWndState::AddToSelection(CYOXWindow* w) {
    if (!w || IsSelected(w)) return;
    CYOXWindow* first = GetAnchor();
    if (first && first->GetDepth() != w->GetDepth()) return;
    m_selection.push_back(w->GetWindowHandle());
}

// Old and new selections are both invalidated so their outlines repaint.
void CEditWndState::SelectOnly(CYOXWindow* window) {
    for (CYOXWindow* w : GetSelection())
        Redraw(w);
    m_selection.clear();
    if (window) {
        m_selection.push_back(window->GetWindowHandle());
        Redraw(window);
    }
    Frame();
}

CYOXWindow* CEditWndState::GetCurrentWindow() const {
    return FromHandle(m_hCurrent);
}

void CEditWndState::SetCurrentWindow(CYOXWindow* window) {
    m_hCurrent = window ? window->GetWindowHandle() : 0;
    if (m_pHost) m_pHost->ShowCurrentWindow(window);
}

void CEditWndState::Redraw(CYOXWindow* w) const {
    if (w) w->Invalidate();
}

// ---- Hit tests.

CYOXWindow* CEditWndState::HitEdit(int x, int y) const {
    CYOXWindow* root = Root();
    return root ? root->HitTest0(x, y, true) : nullptr;
}

CYOXWindow* CEditWndState::HitRuntime(int x, int y) const {
    CYOXWindow* root = Root();
    return root ? root->HitTest(x, y, true) : nullptr;
}

CYOXWindow* CEditWndState::Pick(int x, int y) const {
    return m_nSelectRule ? HitEdit(x, y) : HitRuntime(x, y);
}

int CEditWndState::EdgeZone(const YOXRect& r, int x, int y) {
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (in(x, r.left - kEdge, r.left + kEdge) && in(y, r.top + kEdge, r.bottom - kEdge))
        return kDragLeft;
    if (in(x, r.right - kEdge, r.right + kEdge) && in(y, r.top + kEdge, r.bottom - kEdge))
        return kDragRight;
    if (in(x, r.left + kEdge, r.right - kEdge) && in(y, r.top - kEdge, r.top + kEdge))
        return kDragTop;
    if (in(x, r.left + kEdge, r.right - kEdge) && in(y, r.bottom - kEdge, r.bottom + kEdge))
        return kDragBottom;
    return 0;
}

// ---- Events.

void CEditWndState::OnMessage(const char* name, CYOXMessage& msg) {
    if (!YOXGetCurrentDC() || !name) return;
    const std::string_view n(name);
    m_bOverWindow = false;
    int x = 0, y = 0;
    const bool pointer = n == "OnLClickDown" || n == "OnLClickUp" || n == "OnMouseMove" ||
                         n == "OnRClickDown" || n == "OnMouseWheel" || n == "OnLDBClick" ||
                         n == "OnRDBClick" || n == "OnRClickUp";
    if (pointer) {
        if (!ReadInt(msg, x) || !ReadInt(msg, y)) return;
    }
    if (n == "OnLClickDown") {
        OnLClickDown(x, y);
    } else if (n == "OnMouseMove") {
        OnMouseMove(x, y);
    } else if (n == "OnLClickUp") {
        OnLClickUp(x, y);
    } else if (n == "OnRClickDown") {
        OnRClickDown(x, y);
    } else if (n == "OnMouseWheel") {
        int delta = 0;
        ReadInt(msg, delta);
        OnMouseWheel(x, y, delta);
    } else if (n == "OnKeyDown") {
        uint32_t vk = 0;
        if (msg.SerialUInt32(vk)) OnKeyDown(vk);
    }
    if (!m_bOverWindow) {
        msg.setMsgPos(0);
        m_picker.OnMessage(name, msg);
    }
    Frame();
}

// Coordinates arrive in view space and are converted to engine space before any hit test.
void CEditWndState::OnLClickDown(int vx, int vy) {
    const YOXPoint p = ToEngine(vx, vy);
    m_bOverWindow = HitEdit(p.x, p.y) != nullptr;
    for (CYOXWindow* s : GetSelection())
        Redraw(s);
    Redraw(GetCurrentWindow());
    CYOXWindow* w = Pick(p.x, p.y);
    // A press on empty space leaves the selection and drag mode unchanged and opens no undo step.
    if (!w) return;
    m_ptPress = p;
    if (m_pHost) m_pHost->SetStatusText(w->GetLongName().str());
    SetCurrentWindow(w);
    m_bButtonHeld = true;
    if (m_undo.IsRecording()) m_undo.End();  // a press whose release never came

    const unsigned mods = Mods();
    const bool ctrl = mods & kModCtrl, shift = mods & kModShift;
    const std::vector<CYOXWindow*> sel = GetSelection();
    if (!ctrl && !shift && sel.size() == 1) {
        // The edge is tested on the single selected window's rect, not on the picked window, so a
        // press near a selected window's edge resizes it even when Pick found another window under
        // the pointer.
        if (const int zone = EdgeZone(sel[0]->GetRect(), p.x, p.y)) {
            m_nDragMode = zone;
            if (m_pHost)
                m_pHost->SetCursor(zone == kDragLeft || zone == kDragRight
                                       ? EditCursor::SizeHorizontal
                                       : EditCursor::SizeVertical);
            YOXCore_RecordPos(sel[0]);
            m_undo.Begin("Resize");
            m_undo.Watch(sel[0]);
            return;
        }
    }
    Redraw(w);
    // A plain press starts a new selection with kDragNone, which OnMouseMove still treats as a
    // move; ctrl adds w and moves, and shift adds w and clones on the first movement.
    if (!ctrl && !shift) {
        m_selection.clear();
        m_nDragMode = kDragNone;
        if (m_pHost) m_pHost->SelectInTree(w);
        YOXCore_RecordPos(w);
    } else if (ctrl) {
        m_nDragMode = kDragMove;
        YOXCore_RecordPos(w);
    } else {
        m_nDragMode = kDragClone;
    }
    // After a plain press the cleared selection always takes w; with ctrl or shift a window at
    // another depth is refused, and then only the existing selection is watched and dragged.
    AddToSelection(w);
    // Every selected window is watched before anything moves, so End can compare the whole drag as
    // one step.
    m_undo.Begin(m_nDragMode == kDragClone ? "Clone" : "Move");
    for (CYOXWindow* s : GetSelection())
        m_undo.Watch(s);
}

// The delta is measured from the previous event and m_ptPress is advanced each time, so motion is
// incremental: a press at (100,100) and a move to (105,98) shift the selection by (5,-2).
void CEditWndState::OnMouseMove(int vx, int vy) {
    const YOXPoint p = ToEngine(vx, vy);
    m_bOverWindow = HitEdit(p.x, p.y) != nullptr;
    const int dx = p.x - m_ptPress.x, dy = p.y - m_ptPress.y;
    m_ptPress = p;
    const unsigned mods = Mods();
    if (m_bButtonHeld) {
        std::vector<CYOXWindow*> sel = GetSelection();
        switch (m_nDragMode) {
            // On the first movement each selected window that has a parent gets a clone appended
            // through the undo stack; a copy that cannot be inserted is deleted. Nothing moves
            // during this event; from the next event on the selected originals move and the copies
            // stay where the originals were.
            case kDragClone:
                for (CYOXWindow* w : sel) {
                    CYOXWindow* parent = w->GetParent();
                    if (!parent) continue;
                    if (CYOXWindow* copy = w->Clone()) {
                        if (!m_undo.InsertChild(parent, copy)) copy->Delete();
                    }
                }
                m_nDragMode = kDragMove;
                break;
            case kDragLeft:
            case kDragRight:
            case kDragTop:
            // Left and top resizes move the position and shrink the size by the same delta so the
            // opposite edge stays put: a window at x=100 with width 80 dragged by dx=10 ends at
            // x=110 with width 70. The window is looked up again by handle after SetPos, and its
            // size is left alone if it no longer resolves.
            case kDragBottom: {
                CYOXWindow* a = sel.empty() ? nullptr : sel[0];
                if (!a) break;
                const uint32_t h = a->GetWindowHandle();
                const YOXPoint pos = a->GetPos();
                if (m_nDragMode == kDragLeft) {
                    const int width = a->GetWidth();
                    a->SetPos({pos.x + dx, pos.y});
                    if ((a = FromHandle(h))) a->SetWidth(width - dx);
                } else if (m_nDragMode == kDragRight) {
                    a->SetWidth(a->GetWidth() + dx);
                } else if (m_nDragMode == kDragTop) {
                    const int height = a->GetHeight();
                    a->SetPos({pos.x, pos.y + dy});
                    if ((a = FromHandle(h))) a->SetHeight(height - dy);
                } else {
                    a->SetHeight(a->GetHeight() + dy);
                }
                break;
            }
            // Reached for kDragMove and also for kDragNone after a plain press; windows with
            // STATUS_IsLockPos are skipped.
            default:
                if (dx == 0 && dy == 0) break;
                for (CYOXWindow* w : sel) {
                    if (w->IsBitSet(STATUS_IsLockPos)) continue;
                    const YOXPoint pos = w->GetPos();
                    w->SetPos({pos.x + dx, pos.y + dy});
                }
                break;
        }
        return;
    }
    // With no button held the cursor previews the edge zone of the anchor, or of the current
    // window when nothing is selected. Modifiers skip this because a press with ctrl or shift
    // never resizes, and SetCursor is called only when the shape changes.
    if (mods & (kModCtrl | kModShift)) return;
    CYOXWindow* target = GetAnchor();
    if (!target) target = GetCurrentWindow();
    EditCursor cursor = EditCursor::Arrow;
    if (target) {
        const int zone = EdgeZone(target->GetRect(), p.x, p.y);
        if (zone == kDragLeft || zone == kDragRight)
            cursor = EditCursor::SizeHorizontal;
        else if (zone == kDragTop || zone == kDragBottom)
            cursor = EditCursor::SizeVertical;
    }
    if (cursor != m_cursor && m_pHost) m_pHost->SetCursor(cursor);
    m_cursor = cursor;
}

// A shift press released without movement keeps kDragClone until the next press sets the mode
// again. Ending the step drops it when nothing changed, so a click without a drag does not report
// DesignChanged.
void CEditWndState::OnLClickUp(int vx, int vy) {
    const YOXPoint p = ToEngine(vx, vy);
    m_bOverWindow = HitEdit(p.x, p.y) != nullptr;
    m_bButtonHeld = false;
    switch (m_nDragMode) {
        case kDragMove:
        case kDragLeft:
        case kDragTop:
        case kDragRight:
        case kDragBottom:
            m_nDragMode = kDragNone;
            for (CYOXWindow* w : GetSelection())
                YOXCore_RecordPos(w);
            break;
        default:
            break;
    }
    if (m_undo.IsRecording() && m_undo.End() && m_pHost) m_pHost->DesignChanged();
}

// Right-clicking an unselected window replaces the selection with it without the depth check,
// while clicking inside the selection keeps it so the menu offers the multi-window commands. A
// click on empty space clears the selection.
void CEditWndState::OnRClickDown(int vx, int vy) {
    const YOXPoint p = ToEngine(vx, vy);
    m_bOverWindow = HitEdit(p.x, p.y) != nullptr;
    CYOXWindow* w = Pick(p.x, p.y);
    if (w) {
        if (!IsSelected(w)) {
            m_selection.clear();
            m_selection.push_back(w->GetWindowHandle());
        }
        Redraw(w);
        if (m_pHost) m_pHost->ShowContextMenu(vx, vy, MenuTexts(GetSelection().size() > 1));
    } else if (!m_selection.empty()) {
        Redraw(GetAnchor());
        m_selection.clear();
    }
}

// A delta of 0 counts as zoom out because of the comparison with 1. Without ctrl the delta scrolls
// vertically and is clamped to ±1024; the picker gets the same scale and offsets so the reference
// image stays aligned with the design.
void CEditWndState::OnMouseWheel(int, int, int delta) {
    if (Mods() & kModCtrl) {
        m_fScale += delta < 1 ? -kScaleStep : kScaleStep;
        m_fScale = std::clamp(m_fScale, kMinScale, kMaxScale);
    } else {
        m_nOffsetY = std::clamp(m_nOffsetY + delta, -kMaxOffset, kMaxOffset);
    }
    m_picker.SetScale(m_fScale);
    m_picker.SetOffsets(m_nOffsetX, m_nOffsetY);
    if (CYOXWindow* root = Root()) root->Invalidate();
}

// Each arrow key nudges by one unit; any other key returns before a step is opened.
void CEditWndState::OnKeyDown(uint32_t vk) {
    int dx = 0, dy = 0;
    switch (YOXTranslateVirtualKey(static_cast<int>(vk))) {
        case YOXKEY_UP:
            dy = -1;
            break;
        case YOXKEY_RIGHT:
            dx = 1;
            break;
        case YOXKEY_DOWN:
            dy = 1;
            break;
        case YOXKEY_LEFT:
            dx = -1;
            break;
        default:
            return;
    }
    m_undo.Begin("Nudge");
    for (CYOXWindow* w : GetSelection()) {
        // Windows with either lock bit are skipped; if every one is skipped nothing is watched,
        // End adds no step and the host is not told.
        if (w->IsBitSet(STATUS_IsLockPos) || w->IsBitSet(STATUS_IsLocked)) continue;
        YOXCore_RecordPos(w);
        m_undo.Watch(w);
        const YOXPoint pos = w->GetPos();
        w->SetPos({pos.x + dx, pos.y + dy});
    }
    if (m_undo.End() && m_pHost) m_pHost->DesignChanged();
}

// ---- Shell commands.

bool CEditWndState::IsSingleVisible() const {
    const std::vector<CYOXWindow*> sel = GetSelection();
    return sel.size() == 1 && sel[0]->IsVisible();
}

bool CEditWndState::IsSingleLocked() const {
    const std::vector<CYOXWindow*> sel = GetSelection();
    return sel.size() == 1 && sel[0]->IsBitSet(STATUS_IsLocked);
}

bool CEditWndState::IsSingleMouseBlocked() const {
    const std::vector<CYOXWindow*> sel = GetSelection();
    return sel.size() == 1 && sel[0]->IsBitSet(STATUS_IsDisable);
}

namespace {

// Wraps a single-window edit in its own undo step, watching the window before fn runs; with any
// other selection size it returns false and opens no step.
template <typename Fn>
bool OnSingle(const std::vector<CYOXWindow*>& sel, CEditUndoStack& undo, const char* name,
              IEditHost* host, Fn fn) {
    if (sel.size() != 1) return false;
    undo.Begin(name);
    undo.Watch(sel[0]);
    fn(sel[0]);
    sel[0]->Invalidate();
    if (undo.End() && host) host->DesignChanged();
    return true;
}

void ToggleBit(CYOXWindow* w, int bit) {
    if (w->IsBitSet(bit))
        w->DelBit(bit);
    else
        w->SetBit(bit);
}

}  // namespace

void CEditWndState::ToggleHide() {
    OnSingle(GetSelection(), m_undo, "Hide/Show", m_pHost, [](CYOXWindow* w) {
        if (w->IsVisible())
            w->Hide();
        else
            w->Show();
    });
    Frame();
}

void CEditWndState::ToggleMouse() {
    OnSingle(GetSelection(), m_undo, "Mouse On/Off", m_pHost,
             [](CYOXWindow* w) { ToggleBit(w, STATUS_IsDisable); });
    Frame();
}

void CEditWndState::ToggleLock() {
    OnSingle(GetSelection(), m_undo, "Lock/Unlock", m_pHost,
             [](CYOXWindow* w) { ToggleBit(w, STATUS_IsLocked); });
    Frame();
}

// ---- Overlay menu.

const std::vector<std::string>& CEditWndState::MenuTexts(bool several) {
    using Texts = std::vector<std::string>;
    static const Texts kSides = {"left left",       "right right",    "top top", "bottom bottom",
                                 "left right",      "top bottom",     "fill",    "",
                                 "array join by x", "array join by y"};
    auto join = [](std::initializer_list<Texts> parts) {
        Texts all;
        for (const Texts& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    static const Texts kOne =
        join({{"add child", "delete child", "delete all childs", "", "bring layer top",
               "bring layer bottom", "bring layer up", "bring layer down", "", "horizontal center",
               "vertical center", "", "as class", ""},
              kSides});
    static const Texts kSeveral = join({{"delete all", ""},
                                        kSides,
                                        {"", "fix width", "fix height", "", "aligned left",
                                         "aligned top", "aligned right", "aligned bottom"}});
    return several ? kSeveral : kOne;
}

// Beyond needing an anchor, only "as class" can be disabled: it needs the callback and an anchor
// with a non-empty class name.
bool CEditWndState::IsMenuCommandEnabled(const std::string& text) const {
    CYOXWindow* anchor = GetAnchor();
    if (!anchor) return false;
    if (text == "as class") return m_asClass != nullptr && !anchor->GetClassName().empty();
    return true;
}

namespace {

// Sets the alignment values of a pair of sides, then marks the window dirty and repaints it.
void SideModes(CYOXWindow* w, int sideA, int sideB, int alignA, int alignB) {
    w->SetAligned(sideA, alignA);
    w->SetAligned(sideB, alignB);
    w->SetDirty();
    w->Invalidate();
}

}  // namespace

// Each helper builds a command from a per-window edit: forEach edits every selected window,
// afterAnchor every window but the anchor, which serves as the reference, and each window is
// watched before its edit so End can compare it. The lambdas capture sel by reference, and
// arrayJoin can replace it.
bool CEditWndState::RunMenuCommand(const std::string& text) {
    CYOXWindow* anchor = GetAnchor();
    if (!anchor || !IsMenuCommandEnabled(text)) return false;
    std::vector<CYOXWindow*> sel = GetSelection();
    using Fn = std::function<bool()>;
    auto forEach = [&](auto fn) {
        return [&, fn]() {
            for (CYOXWindow* w : sel) {
                m_undo.Watch(w);
                fn(w);
            }
            return true;
        };
    };
    auto afterAnchor = [&](auto fn) {
        return [&, fn]() {
            for (size_t i = 1; i < sel.size(); ++i) {
                m_undo.Watch(sel[i]);
                fn(sel[i]);
            }
            return true;
        };
    };
    // The target index is computed from the anchor's current index and the last index among its
    // siblings, and MoveChild's result becomes the command's result.
    auto layer = [&](auto op) {
        return [&, op]() {
            CYOXWindow* parent = anchor->GetParent();
            if (!parent) return false;
            const int i = anchor->GetChildIndex();
            const int last = parent->GetChildCount() - 1;
            anchor->Invalidate();
            return m_undo.MoveChild(anchor, op(i, last));
        };
    };
    // With one selected window its children (at least two) become both sel and the selection. Each
    // later window is placed right after the previous one, which has already been placed: starting
    // at (10,20) with widths 30 and 40, the second lands at (40,20) and the third at (80,20). The
    // first window is neither moved nor watched.
    auto arrayJoin = [&](bool byX) {
        return [&, byX]() {
            if (sel.size() == 1) {
                std::vector<CYOXWindow*> children;
                for (CYOXWindow* c = anchor->GetFirstChild(); c; c = c->GetNextSibling())
                    children.push_back(c);
                if (children.size() >= 2) {
                    sel = children;
                    m_selection.clear();
                    for (CYOXWindow* c : children)
                        m_selection.push_back(c->GetWindowHandle());
                }
            }
            if (sel.size() < 2) return true;
            const YOXPoint first = sel[0]->GetPos();
            for (size_t i = 1; i < sel.size(); ++i) {
                const YOXPoint prev = sel[i - 1]->GetPos();
                m_undo.Watch(sel[i]);
                if (byX)
                    sel[i]->SetPos({prev.x + sel[i - 1]->GetWidth(), first.y});
                else
                    sel[i]->SetPos({first.x, prev.y + sel[i - 1]->GetHeight()});
            }
            return true;
        };
    };
    // The anchor's size and position are read once before any command runs, and every reference
    // command uses these values.
    const int aw = anchor->GetWidth(), ah = anchor->GetHeight();
    const YOXPoint ap = anchor->GetPos();

    const std::map<std::string, Fn, std::less<>> table = {
        {"add child",
         [&] {
             CYOXContext* ctx = Ctx();
             CYOXWindow* w = ctx ? ctx->CreateWindow() : nullptr;
             if (!w) return false;
             char name[32];
             std::snprintf(name, sizeof name, "child%d", anchor->GetChildCount());
             w->SetName(name);
             if (!m_undo.InsertChild(anchor, w)) {
                 w->Delete();
                 return false;
             }
             m_undo.Watch(w);
             w->SetPos({10 - anchor->GetExtX(), 10 - anchor->GetExtY()});
             SetCurrentWindow(w);
             return true;
         }},
        {"delete child",
         [&] {
             CYOXWindow* parent = nullptr;
             for (CYOXWindow* w : sel) {
                 if (!w->GetParent() || w->IsDeleted()) continue;
                 parent = w->GetParent();
                 m_undo.RemoveChild(w);
             }
             m_selection.clear();
             if (parent && !parent->IsDeleted()) {
                 CYOXWindow* next = parent->GetFirstChild() ? parent->GetFirstChild() : parent;
                 m_selection.push_back(next->GetWindowHandle());
                 SetCurrentWindow(next);
             } else {
                 SetCurrentWindow(GetCurrentWindow());
             }
             return parent != nullptr;
         }},
        {"delete all childs",
         [&] {
             anchor->Invalidate();
             while (CYOXWindow* c = anchor->GetLastChild())
                 m_undo.RemoveChild(c);
             SetCurrentWindow(GetCurrentWindow());
             return true;
         }},
        {"bring layer top", layer([](int, int last) { return last; })},
        {"bring layer bottom", layer([](int, int) { return 0; })},
        {"bring layer up", layer([](int i, int) { return i + 1; })},
        {"bring layer down", layer([](int i, int) { return i - 1; })},
        {"horizontal center",
         [&] {
             CYOXWindow* parent = anchor->GetParent();
             if (!parent) return false;
             YOXCore_RecordPos(anchor);
             m_undo.Watch(anchor);
             anchor->SetPos({(parent->GetWidth() - aw) / 2, ap.y});
             return true;
         }},
        {"vertical center",
         [&] {
             CYOXWindow* parent = anchor->GetParent();
             if (!parent) return false;
             YOXCore_RecordPos(anchor);
             m_undo.Watch(anchor);
             anchor->SetPos({ap.x, (parent->GetHeight() - ah) / 2});
             return true;
         }},
        {"as class", [&] { return m_asClass(anchor, m_pAsClassUser); }},
        {"left left", forEach([](CYOXWindow* w) { SideModes(w, SIDE_LEFT, SIDE_RIGHT, 0, 0); })},
        {"right right", forEach([](CYOXWindow* w) { SideModes(w, SIDE_LEFT, SIDE_RIGHT, 1, 1); })},
        {"left right", forEach([](CYOXWindow* w) { SideModes(w, SIDE_LEFT, SIDE_RIGHT, 0, 1); })},
        {"top top", forEach([](CYOXWindow* w) { SideModes(w, SIDE_TOP, SIDE_BOTTOM, 0, 0); })},
        {"bottom bottom",
         forEach([](CYOXWindow* w) { SideModes(w, SIDE_TOP, SIDE_BOTTOM, 1, 1); })},
        {"top bottom", forEach([](CYOXWindow* w) { SideModes(w, SIDE_TOP, SIDE_BOTTOM, 0, 1); })},
        {"fill", forEach([](CYOXWindow* w) {
             SideModes(w, SIDE_LEFT, SIDE_RIGHT, 0, 1);
             SideModes(w, SIDE_TOP, SIDE_BOTTOM, 0, 1);
             for (int side : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM})
                 w->SetSideOffset(side, 0);
             w->Invalidate();
         })},
        {"array join by x", arrayJoin(true)},
        {"array join by y", arrayJoin(false)},
        {"fix width", afterAnchor([aw](CYOXWindow* w) { w->SetWidth(aw); })},
        {"fix height", afterAnchor([ah](CYOXWindow* w) { w->SetHeight(ah); })},
        {"aligned left", afterAnchor([ap](CYOXWindow* w) {
             w->SetPos({ap.x, w->GetPos().y});
         })},
        {"aligned top", afterAnchor([ap](CYOXWindow* w) {
             w->SetPos({w->GetPos().x, ap.y});
         })},
        {"aligned right", afterAnchor([ap, aw](CYOXWindow* w) {
             w->SetPos({ap.x + aw - w->GetWidth(), w->GetPos().y});
         })},
        {"aligned bottom", afterAnchor([ap, ah](CYOXWindow* w) {
             w->SetPos({w->GetPos().x, ap.y + ah - w->GetHeight()});
         })},
    };
    // The lookup comes before Begin, so an unknown text opens no step; "delete all" runs "delete
    // child", which already acts on the whole selection.
    auto it = table.find(text == "delete all" ? std::string("delete child") : text);
    if (it == table.end()) return false;
    m_undo.Begin(text);
    const bool ok = it->second();
    if (m_undo.End() && m_pHost) m_pHost->DesignChanged();
    Frame();
    return ok;
}

// ---- Drawing.

void CEditWndState::DrawOutlines(CYOXWindow& w, bool) const {
    // Children are pushed last to first so they are drawn in sibling order; a locked window skips
    // its whole subtree. The current window's colour wins over the selected colour, which wins
    // over the depth colour.
    CYOXDC* dc = YOXGetCurrentDC();
    if (!dc) return;
    // Depth first without recursion: designs can be deep.
    std::vector<CYOXWindow*> stack{&w};
    while (!stack.empty()) {
        CYOXWindow* v = stack.back();
        stack.pop_back();
        if (v->IsBitSet(STATUS_IsLocked)) continue;
        YOXColor c = DepthColour(v->GetDepth());
        if (v->GetWindowHandle() == m_hCurrent)
            c = kCurrentColour;
        else if (IsSelected(v))
            c = kSelectedColour;
        dc->DrawRect(v->GetRect(), c);
        for (CYOXWindow* k = v->GetLastChild(); k; k = k->GetPrevSibling())
            stack.push_back(k);
    }
}

// Draws the picker first, then the design under a scale transform centred on the DC, then the
// outlines on top. The transform is popped only when the push reported success, and the current
// window's parent is outlined as well.
void CEditWndState::OnRender() {
    CYOXDC* dc = YOXGetCurrentDC();
    CYOXContext* ctx = Ctx();
    if (!dc || !ctx) return;
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    if (!mgr.GetRoot()) {
        dc->Clear();
        m_picker.OnRender();
        return;
    }
    // The reference image lies under the design.
    m_picker.OnRender();
    YOXCoreCfg& cfg = ctx->GetCfg();
    cfg.SetBool("IsAutoScale", nullptr, true);
    cfg.SetInt("nAutoOffsetX", nullptr, m_nOffsetX);
    cfg.SetInt("nAutoOffsetY", nullptr, m_nOffsetY);
    const int pushed =
        dc->PushTransform(dc->GetWidth() / 2, dc->GetHeight() / 2, m_fScale, m_fScale);
    mgr.Render(*dc);
    for (CYOXWindow* w : GetSelection())
        DrawOutlines(*w, true);
    if (CYOXWindow* current = GetCurrentWindow()) {
        if (CYOXWindow* parent = current->GetParent())
            dc->DrawRect(parent->GetRect(), kParentColour);
        DrawOutlines(*current, true);
    }
    if (pushed) dc->PopTransform();
}

// Gives a readout only while the button is held and a current window exists. The position box is
// placed from 2 to 22 units above the window's top-left corner and the size box from 2 to 22 below
// its bottom-right corner, both in view coordinates.
EditDragReadout CEditWndState::GetDragReadout() const {
    EditDragReadout out;
    CYOXWindow* w = GetCurrentWindow();
    if (!m_bButtonHeld || !w) return out;
    out.active = true;
    const YOXPoint pos = w->GetPos();
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d", pos.x, pos.y);
    out.position = text;
    std::snprintf(text, sizeof text, "w:%d h:%d", w->GetWidth(), w->GetHeight());
    out.size = text;
    const YOXRect r = w->GetRect();
    const EditView v = GetView();
    const YOXPoint tl = EditEngineToView(v, r.left, r.top);
    const YOXPoint br = EditEngineToView(v, r.right, r.bottom);
    out.positionBox = YOXRect(tl.x, tl.x + 40, tl.y - 22, tl.y - 2);
    out.sizeBox = YOXRect(br.x, br.x + 40, br.y + 2, br.y + 22);
    return out;
}
