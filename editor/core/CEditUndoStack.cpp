/*
 * Records editor changes to the window tree as undoable steps. Begin opens a step, and nested
 * calls only count depth. Watch and WatchContent capture a window's layout and status, or its own
 * record, before an edit; Flush compares those with the current state and appends state or content
 * actions. InsertChild, RemoveChild, MoveChild and ReparentChild make a structural change and
 * append an action, flushing first so earlier edits are recorded before it. End closes the
 * outermost step onto a bounded list; Undo replays a step's actions backward and Redo replays them
 * forward.
 */
#include "core/CEditUndoStack.h"

#include <utility>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXLayoutSerial.h"

namespace {

// End drops the oldest step once the list holds more than 500.
constexpr size_t kMaxSteps = 500;

// A window's serialized layout plus its status bits, compared by value in Flush to detect a
// change.
struct WindowState {
    std::vector<uint8_t> layout;
    uint32_t status = 0;
    bool operator==(const WindowState&) const = default;
};

WindowState StateOf(CYOXWindow& w) {
    CYOXMessage msg;
    YOXSerialLayout(msg, w.GetLayout());
    WindowState s;
    s.layout.assign(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
    s.status = w.GetStatus();
    return s;
}

// The layout is replaced only when the bytes deserialize. All 32 status bits are restored one by
// one except STATUS_IsNotDirty, which keeps its live value.
void ApplyState(CYOXWindow& w, const WindowState& s) {
    w.Invalidate();
    CYOXMessage msg;
    for (uint8_t b : s.layout)
        msg.SerialUInt8(b);
    msg.setMode(SM_READ);
    CYOXLayout layout;
    if (YOXSerialLayout(msg, layout)) w.GetLayout() = layout;
    for (int bit = 0; bit < 32; ++bit) {
        if (bit == STATUS_IsNotDirty) continue;
        if ((s.status >> bit) & 1u)
            w.SetBit(bit);
        else
            w.DelBit(bit);
    }
    w.SetDirty();
    w.Invalidate();
}

// Returns an empty vector on failure, and WindowFromRecord turns that into null, so an insert or
// remove action with no record does nothing on replay.
std::vector<uint8_t> RecordOf(CYOXWindow& w) {
    CYOXMessage msg;
    if (!w.SerialRecord(msg)) return {};
    return std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
}

CYOXWindow* WindowFromRecord(const std::vector<uint8_t>& bytes) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx || bytes.empty()) return nullptr;
    CYOXMessage msg;
    for (uint8_t b : bytes)
        msg.SerialUInt8(b);
    msg.setMode(SM_READ);
    CYOXWindow* w = ctx->CreateWindow();
    if (!w) return nullptr;
    if (!w->SerialRecord(msg)) {
        w->Delete();
        return nullptr;
    }
    w->SetDirty();
    return w;
}

// A window's own record: the stored record written as if its children were not stored.
struct ContentRecord {
    std::vector<uint8_t> bytes;
    bool noChildBit = false;  // the window's own "IsNotSerialChild" bit
    bool operator==(const ContentRecord&) const = default;
};

// The bit is set only for the read and cleared again only if it was clear before. Keeping its old
// value in noChildBit means that a change to the bit alone also counts as a change.
ContentRecord ContentOf(CYOXWindow& w) {
    ContentRecord r;
    r.noChildBit = w.IsBitSet(STATUS_IsNotSerialChild);
    w.SetBit(STATUS_IsNotSerialChild);
    CYOXMessage msg;
    const bool ok = w.SerialRecord(msg);
    if (!r.noChildBit) w.DelBit(STATUS_IsNotSerialChild);
    if (ok) r.bytes.assign(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
    return r;
}

// Reads a content record into w; its children stay as they are.
void ApplyContent(CYOXWindow& w, const ContentRecord& r) {
    // An empty record from a failed capture leaves the window untouched.
    if (r.bytes.empty()) return;
    w.Invalidate();
    CYOXMessage msg;
    for (uint8_t b : r.bytes)
        msg.SerialUInt8(b);
    msg.setMode(SM_READ);
    // Set while reading so the children are neither read nor replaced, then reset to the recorded
    // value.
    w.SetBit(STATUS_IsNotSerialChild);
    w.SerialRecord(msg);
    if (r.noChildBit)
        w.SetBit(STATUS_IsNotSerialChild);
    else
        w.DelBit(STATUS_IsNotSerialChild);
    w.SetDirty();
    w.Invalidate();
}

// Puts child at the bottom layer and raises it index times. For example, index 2 means LayerBottom
// followed by two LayerUp calls.
void PlaceAt(CYOXWindow& parent, CYOXWindow& child, int index) {
    parent.LayerBottom(&child);
    for (int i = 0; i < index; ++i)
        parent.LayerUp(&child);
}

}  // namespace

struct CEditUndoStack::Action {
    // kState and kContent change one window in place, kInsert and kRemove recreate or delete a
    // child from its record, kOrder moves a child among its siblings, and kReparent moves it to
    // another parent.
    enum Kind { kState, kInsert, kRemove, kOrder, kReparent, kContent } kind = kState;
    Path path;  // kState: the window; others: the parent (kReparent: the old one)
    // For kInsert and kRemove this is the child's index; for kOrder and kReparent it is the old
    // index.
    int index = 0;
    int index2 = 0;  // kOrder, kReparent: the new index
    Path path2;      // kReparent: the new parent, in the tree without the window
    WindowState before, after;
    // The full stored record of an inserted or removed window, used to recreate it.
    std::vector<uint8_t> record;
    ContentRecord contentBefore, contentAfter;

    // forward is true for redo and false for undo; when the path no longer resolves, the action
    // does nothing.
    void Do(bool forward) const {
        CYOXWindow* target = Resolve(path);
        if (!target) return;
        switch (kind) {
            case kState:
                ApplyState(*target, forward ? after : before);
                break;
            case kInsert:
            case kRemove:
                // An insert redone or a remove undone recreates the window; the other two cases
                // delete the child at index.
                if ((kind == kInsert) == forward) {
                    if (CYOXWindow* w = WindowFromRecord(record)) {
                        // A recreated window that the parent refuses is deleted rather than left
                        // without a parent.
                        if (!target->AddChild(w, true)) {
                            w->Delete();
                            return;
                        }
                        PlaceAt(*target, *w, index);
                        w->Invalidate();
                    }
                } else if (CYOXWindow* w = target->GetChildByIndex(index)) {
                    w->Invalidate();
                    target->DeleteChild(w, true);
                }
                break;
            case kContent:
                ApplyContent(*target, forward ? contentAfter : contentBefore);
                break;
            case kOrder:
                // Forward moves the child at index to index2; backward moves the child at index2
                // back to index.
                if (CYOXWindow* w = target->GetChildByIndex(forward ? index : index2))
                    PlaceAt(*target, *w, forward ? index2 : index);
                break;
            case kReparent: {
                // Both parent paths hold in the tree without the window, so the parent it
                // goes to is resolved after it left the other one.
                CYOXWindow* from = forward ? target : Resolve(path2);
                CYOXWindow* w = from ? from->GetChildByIndex(forward ? index : index2) : nullptr;
                if (!w) return;
                w->Invalidate();
                from->DeleteChild(w, false);
                CYOXWindow* to = Resolve(forward ? path2 : path);
                // If the new parent is missing or refuses the window, it is added back to from,
                // and the action stops there.
                if (!to || !to->AddChild(w, true)) {
                    from->AddChild(w, true);
                    return;
                }
                PlaceAt(*to, *w, forward ? index2 : index);
                // Applies the layout recorded in ReparentChild, whose position was adjusted for
                // the new parent.
                ApplyState(*w, forward ? after : before);
                break;
            }
        }
    }
};

struct CEditUndoStack::Step {
    std::string name;
    std::vector<Action> actions;
};

struct CEditUndoStack::Watched {
    uint32_t handle;
    WindowState before;
};

struct CEditUndoStack::WatchedContent {
    uint32_t handle;
    ContentRecord before;
};

CEditUndoStack::CEditUndoStack() = default;
CEditUndoStack::~CEditUndoStack() = default;

// Child indices from the root down; the root gives an empty path. For example, the third child of
// the root's first child gives {0, 2}.
CEditUndoStack::Path CEditUndoStack::PathOf(const CYOXWindow* window) {
    Path path;
    for (const CYOXWindow* w = window; w && w->GetParent(); w = w->GetParent())
        path.insert(path.begin(), w->GetChildIndex());
    return path;
}

// Follows the indices from the root and returns null if the root or any step along the way is
// missing.
CYOXWindow* CEditUndoStack::Resolve(const Path& path) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return nullptr;
    CYOXWindow* w = ctx->GetWindowMgr().GetRoot();
    for (int i : path) {
        if (!w) return nullptr;
        w = w->GetChildByIndex(i);
    }
    return w;
}

void CEditUndoStack::Begin(const std::string& name) {
    // Only the outermost Begin creates a step and clears the watch lists; a nested Begin's name is
    // ignored.
    if (m_nDepth++ == 0) {
        m_pOpen = std::make_unique<Step>();
        m_pOpen->name = name;
        m_watched.clear();
        m_watchedContent.clear();
    }
}

// Drops the open step and the watches without recording anything, and resets the depth so the next
// Begin opens a new step.
void CEditUndoStack::Abandon() {
    m_nDepth = 0;
    m_pOpen.reset();
    m_watched.clear();
    m_watchedContent.clear();
}

// Watches are keyed by window handle, and a second call for the same window is ignored, so before
// stays the earliest state in the step.
void CEditUndoStack::Watch(CYOXWindow* window) {
    if (!m_pOpen || !window) return;
    for (const Watched& w : m_watched)
        if (w.handle == window->GetWindowHandle()) return;
    m_watched.push_back({window->GetWindowHandle(), StateOf(*window)});
}

void CEditUndoStack::WatchContent(CYOXWindow* window) {
    if (!m_pOpen || !window) return;
    for (const WatchedContent& w : m_watchedContent)
        if (w.handle == window->GetWindowHandle()) return;
    m_watchedContent.push_back({window->GetWindowHandle(), ContentOf(*window)});
}

// After an action is recorded, before takes the current value, so a later Flush records only
// further changes. Windows deleted since the watch began are skipped.
void CEditUndoStack::Flush() {
    if (!m_pOpen) return;
    CYOXContext* ctx = CYOXContext::GetCurrent();
    for (Watched& w : m_watched) {
        CYOXWindow* window = ctx ? ctx->FromHandle(w.handle) : nullptr;
        if (!window || window->IsDeleted()) continue;
        WindowState now = StateOf(*window);
        if (now == w.before) continue;
        Action a;
        a.kind = Action::kState;
        a.path = PathOf(window);
        a.before = w.before;
        a.after = now;
        m_pOpen->actions.push_back(std::move(a));
        w.before = std::move(now);
    }
    for (WatchedContent& w : m_watchedContent) {
        CYOXWindow* window = ctx ? ctx->FromHandle(w.handle) : nullptr;
        if (!window || window->IsDeleted()) continue;
        ContentRecord now = ContentOf(*window);
        if (now == w.before) continue;
        Action a;
        a.kind = Action::kContent;
        a.path = PathOf(window);
        a.contentBefore = w.before;
        a.contentAfter = now;
        m_pOpen->actions.push_back(std::move(a));
        w.before = std::move(now);
    }
}

// The parent path and index come from the window's current place: kInsert is noted after AddChild
// and kRemove before DeleteChild, so both describe the tree with the window in it.
void CEditUndoStack::NoteStructure(int kind, CYOXWindow& window) {
    if (!m_pOpen) return;
    Action a;
    a.kind = static_cast<Action::Kind>(kind);
    a.path = PathOf(window.GetParent());
    a.index = window.GetChildIndex();
    a.record = RecordOf(window);
    m_pOpen->actions.push_back(std::move(a));
}

bool CEditUndoStack::InsertChild(CYOXWindow* parent, CYOXWindow* child) {
    if (!parent || !child || child->GetParent()) return false;
    // Flushing first records pending state changes with paths that are valid before the tree
    // changes.
    Flush();
    if (!parent->AddChild(child, true)) return false;
    NoteStructure(Action::kInsert, *child);
    child->Invalidate();
    return true;
}

bool CEditUndoStack::RemoveChild(CYOXWindow* window) {
    if (!window || !window->GetParent()) return false;
    Flush();
    CYOXWindow* parent = window->GetParent();
    NoteStructure(Action::kRemove, *window);
    window->Invalidate();
    return parent->DeleteChild(window, true);
}

bool CEditUndoStack::MoveChild(CYOXWindow* window, int index) {
    if (!window || !window->GetParent()) return false;
    CYOXWindow* parent = window->GetParent();
    // The index is clamped to [0, count-1], so 7 with 3 children becomes 2. Moving a window to
    // where it already is returns true without adding an action.
    const int count = parent->GetChildCount();
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    const int from = window->GetChildIndex();
    if (from == index) return true;
    Flush();
    PlaceAt(*parent, *window, index);
    // The move happens even when no step is open; only the recording depends on m_pOpen.
    if (m_pOpen) {
        Action a;
        a.kind = Action::kOrder;
        a.path = PathOf(parent);
        a.index = from;
        a.index2 = index;
        m_pOpen->actions.push_back(std::move(a));
    }
    return true;
}

bool CEditUndoStack::ReparentChild(CYOXWindow* window, CYOXWindow* parent) {
    if (!window || !parent || !window->GetParent()) return false;
    // A window cannot be moved into itself or into one of its own descendants.
    if (window == parent || window->IsAncestorOf(parent)) return false;
    Flush();
    CYOXWindow* old = window->GetParent();
    Action a;
    a.kind = Action::kReparent;
    a.path = PathOf(old);
    a.index = window->GetChildIndex();
    a.before = StateOf(*window);
    const YOXPoint abs = window->GetRect().TopLeft();
    window->Invalidate();
    old->DeleteChild(window, false);
    // Taken after the removal, since Do resolves path2 in the tree without the window.
    a.path2 = PathOf(parent);
    // On refusal the window goes back to its old parent and index, and nothing is recorded.
    if (!parent->AddChild(window, true)) {
        old->AddChild(window, true);
        PlaceAt(*old, *window, a.index);
        return false;
    }
    // Back at the absolute position it had.
    const YOXPoint now = window->GetRect().TopLeft();
    const YOXPoint pos = window->GetPos();
    // Shifts the position by the change in absolute top-left. For example, abs (100,50), now
    // (130,50) and pos (10,0) give pos (-20,0).
    window->SetPos({pos.x + abs.x - now.x, pos.y + abs.y - now.y});
    window->Invalidate();
    a.index2 = window->GetChildIndex();
    a.after = StateOf(*window);
    // Watched windows compare against the state after the move.
    for (Watched& w : m_watched)
        if (w.handle == window->GetWindowHandle()) w.before = a.after;
    if (m_pOpen) m_pOpen->actions.push_back(std::move(a));
    return true;
}

bool CEditUndoStack::End() {
    if (m_nDepth == 0) return false;
    // Inner Ends only lower the depth and return false; only the outermost one flushes and closes
    // the step.
    if (--m_nDepth > 0) return false;
    Flush();
    std::unique_ptr<Step> step = std::move(m_pOpen);
    m_watched.clear();
    m_watchedContent.clear();
    // A step with no actions is discarded and End returns false.
    if (!step || step->actions.empty()) return false;
    // A new step drops the steps that were undone.
    if (m_nPos < m_steps.size()) {
        m_steps.resize(m_nPos);
        if (m_nClean > static_cast<long>(m_nPos)) m_nClean = -1;
    }
    m_steps.push_back(std::move(step));
    ++m_nPos;
    // Dropping the oldest step shifts every position down by one, and a clean mark at 0 becomes
    // -1.
    if (m_steps.size() > kMaxSteps) {
        m_steps.erase(m_steps.begin());
        --m_nPos;
        m_nClean = m_nClean > 0 ? m_nClean - 1 : -1;
    }
    return true;
}

std::string CEditUndoStack::GetUndoName() const {
    return CanUndo() ? m_steps[m_nPos - 1]->name : std::string();
}

std::string CEditUndoStack::GetRedoName() const {
    return CanRedo() ? m_steps[m_nPos]->name : std::string();
}

bool CEditUndoStack::Undo() {
    // Refused while a step is being recorded.
    if (IsRecording() || !CanUndo()) return false;
    // Actions run in reverse, so each one sees the tree as the later actions left it.
    const Step& step = *m_steps[--m_nPos];
    for (auto it = step.actions.rbegin(); it != step.actions.rend(); ++it)
        it->Do(false);
    return true;
}

bool CEditUndoStack::Redo() {
    if (IsRecording() || !CanRedo()) return false;
    const Step& step = *m_steps[m_nPos++];
    for (const Action& a : step.actions)
        a.Do(true);
    return true;
}

// Afterwards there are no steps, and the clean mark sits at position 0.
void CEditUndoStack::Clear() {
    Abandon();
    m_steps.clear();
    m_nPos = 0;
    m_nClean = 0;
}
