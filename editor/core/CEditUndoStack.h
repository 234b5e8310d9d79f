#pragma once
// CEditUndoStack: every change to the design passes through here as one step that can be
// undone and redone. A step is a list of actions on windows named by their path of child
// indices from the root, which stays valid under undo and redo because the tree is always
// back in the state the step was recorded in:
//
//   state    a window's layout record and status bits, before and after
//   insert   a window (its stored record) added under a parent at an index
//   remove   the same, taken out
//   order    a child moved from one index to another among its siblings
//   reparent a child taken from one parent and appended to another (same window, same
//            handle), with its layout before and after
//   content  a window's own record (properties and render objects, not its children),
//            before and after
//
// Recording: Begin a step, Watch the windows whose layout or status may change (their
// state is compared when the step ends, or when a structural change comes first), make
// structural changes only through InsertChild / RemoveChild / MoveChild, then End. Steps
// nest: only the outermost End closes. A step that changed nothing is dropped. Begin and
// End pairs may span several events (one drag is one step).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CYOXContext;
class CYOXWindow;

class CEditUndoStack {
public:
    using Path = std::vector<int>;

    CEditUndoStack();
    ~CEditUndoStack();
    CEditUndoStack(const CEditUndoStack&) = delete;
    CEditUndoStack& operator=(const CEditUndoStack&) = delete;

    void Begin(const std::string& name);
    // Closes the step; returns true when a step was added to the stack.
    bool End();
    bool IsRecording() const { return m_nDepth > 0; }
    // Drops the open step's record (its changes stay in the design).
    void Abandon();

    void Watch(CYOXWindow* window);
    // Like Watch, for everything the window stores of itself: its properties and its
    // render objects (property edits, render-object commands). Children are not included.
    void WatchContent(CYOXWindow* window);
    // Appends child (a fresh window without parent) to parent. False when it cannot.
    bool InsertChild(CYOXWindow* parent, CYOXWindow* child);
    // Deletes window from its parent.
    bool RemoveChild(CYOXWindow* window);
    // Moves window to index among its siblings.
    bool MoveChild(CYOXWindow* window, int index);
    // Takes window from its parent and appends it to parent as last child, keeping its
    // absolute position. False when window has no parent, or parent is window itself or
    // one of its descendants.
    bool ReparentChild(CYOXWindow* window, CYOXWindow* parent);

    bool CanUndo() const { return m_nPos > 0; }
    bool CanRedo() const { return m_nPos < m_steps.size(); }
    std::string GetUndoName() const;
    std::string GetRedoName() const;
    bool Undo();
    bool Redo();
    size_t GetCount() const { return m_steps.size(); }

    // Modified state: the stack position when the design was last saved or loaded.
    void SetClean() { m_nClean = static_cast<long>(m_nPos); }
    bool IsModified() const { return m_nClean != static_cast<long>(m_nPos); }
    // Forgets everything (a new design was loaded).
    void Clear();

    static Path PathOf(const CYOXWindow* window);
    // The window at path under the current context's root, or null.
    static CYOXWindow* Resolve(const Path& path);

    struct Action;
    struct Step;

private:
    struct Watched;
    void Flush();
    // Records an insert or remove of window (a child of its parent) in the open step.
    void NoteStructure(int kind, CYOXWindow& window);

    std::vector<std::unique_ptr<Step>> m_steps;
    size_t m_nPos = 0;  // steps [0, m_nPos) are done
    long m_nClean = 0;  // -1: no position is clean
    int m_nDepth = 0;
    std::unique_ptr<Step> m_pOpen;
    std::vector<Watched> m_watched;
    struct WatchedContent;
    std::vector<WatchedContent> m_watchedContent;
};
