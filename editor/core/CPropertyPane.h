#pragma once
// CPropertyPane: the property pane without its widgets. It shows the current window (its
// properties, its layout and its render objects) as the property tree, remembers which
// groups are expanded across rebuilds, and carries out every edit the pane's editors and
// commands make: each one is one undo step, prepared and announced the way the engine
// expects (layout changes keep the window in place, "BeCareOfAttribute" windows hear the
// new value, the remote debugger is told, the changed area is redrawn).
//
// Scratch files live in the file system's working folder: "YOXWindow.sha" (a window copied
// with Ctrl+Copy) and "rgba" (a copied colour).

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/YOXRect.h"
#include "core/CEditHook.h"

class CEditUndoStack;
class CYOXContext;
class CYOXWindow;
class IEditHost;

class CPropertyPane {
public:
    CPropertyPane(CEditUndoStack& undo, IEditHost* host = nullptr);
    ~CPropertyPane();
    CPropertyPane(const CPropertyPane&) = delete;
    CPropertyPane& operator=(const CPropertyPane&) = delete;

    // The engine context the windows live in (made current around every operation).
    void SetContext(CYOXContext* context) { m_pContext = context; }

    // ---- The shown window.
    // Clears the tree and lets window declare its properties into it (null: empty pane).
    void ShowWindow(CYOXWindow* window);
    CYOXWindow* GetWindow() const;
    // Rebuilds the tree from the window (values and render objects read afresh).
    void Rebuild();
    const CEditHook& GetTree() const { return m_tree; }
    CEditHook& GetTree() { return m_tree; }
    // Counts the rebuilds: a widget holding nodes knows when they went stale.
    uint64_t GetGeneration() const { return m_nGeneration; }

    // The refresh requested by edits and engine changes; the pane's timer takes it.
    void RequestRefresh() { m_bRefresh = true; }
    bool TakeRefresh();

    // ---- Expanded groups (kept by key across rebuilds).
    void SetExpanded(PropertyNode& node, bool expanded);
    // A click on the name: toggles; expanding a node whose only child is a group expands
    // that child too.
    void ToggleExpanded(PropertyNode& node);
    // The menu's "expand" / "collapse": the node and its direct children.
    void ExpandWithChildren(PropertyNode& node, bool expanded);
    // Rows to show: visible nodes whose ancestors are all expanded, in pre-order.
    std::vector<PropertyNode*> VisibleRows() const;

    // ---- Edits. Each returns whether the object was written; every change is one undo step.
    // A new value text for node (edit box, drop-downs, spin, slider, document dialog). A
    // text the value's type cannot read leaves the value as it was.
    bool Edit(PropertyNode& node, const std::string& text);
    // The value cell of an editable boolean: "true"/"1" become "false", "false"/"0"
    // become "true"; other texts are left alone.
    bool ToggleBool(PropertyNode& node);
    static bool IsToggleBool(const PropertyNode& node);
    // Colour groups (kind 6): red, green and blue written, alpha kept.
    bool SetColour(PropertyNode& group, uint8_t r, uint8_t g, uint8_t b);
    // The colour's four bytes (red, green, blue, alpha), or false when node is no colour.
    static bool GetColour(const PropertyNode& group, uint8_t rgba[4]);
    // A file chosen in the open-file dialog: copied into the resource root unless it lies
    // there already (an existing file of that name is kept); the value becomes its name.
    bool ChooseFile(PropertyNode& node, const std::string& chosenPath);
    // The folder the file dialog starts in.
    std::string GetResourceRoot() const;

    // ---- Commands.
    // A command of a kind 5 or 6 row's menu: "expand", "collapse", a colour's "copy" and
    // "paste", "Copy"/"Paste" on the window group with Ctrl ("OnWinCopy", "OnWinPaste"),
    // any other option through the group's callback.
    bool RunCommand(PropertyNode& group, const std::string& command, bool ctrl);
    // Stores the shown window into "YOXWindow.sha".
    bool CopyWindow();
    // Replaces the shown window's content by the window in "YOXWindow.sha". The clipboard
    // object is loaded into a new window first; a missing or damaged file leaves the window
    // as it was (false).
    bool PasteWindow();
    // The subtree clipboard: Ctrl+Shift+click copies node's subtree (path -> value), Ctrl+
    // click pastes it onto a node of the same path.
    void CopySubtree(const PropertyNode& node);
    bool PasteSubtree(PropertyNode& node);
    // A property dragged onto target: the target's group hears "name_" with the path.
    bool Drop(PropertyNode& target, const std::string& draggedPath);

    // Called when the window's name was edited (the tree pane refreshes the item).
    void SetRenamedHandler(std::function<void(CYOXWindow*)> fn) { m_onRenamed = std::move(fn); }

private:
    // One undo step around fn; the step name is what the user sees in "Undo ...".
    bool Change(const std::string& name, CYOXWindow* w, const std::function<bool()>& fn);
    void Prepare(PropertyNode& node, const std::string& text);
    void Announce(PropertyNode& node);
    bool Write(PropertyNode& node, const std::string& text);
    void RefillExpanded();
    bool ReplaceFromArchive(CYOXWindow& w, const std::vector<uint8_t>& bytes);
    std::string ScratchPath(const char* name) const;

    CEditUndoStack& m_undo;
    IEditHost* m_pHost;
    CYOXContext* m_pContext = nullptr;
    CEditHook m_tree;
    uint32_t m_hWindow = 0;
    uint64_t m_nGeneration = 0;
    bool m_bRefresh = false;
    YOXRect m_area{};
    std::set<std::string> m_expanded;   // keys of the expanded groups
    std::set<std::string> m_collapsed;  // keys collapsed although they start expanded
    std::function<void(CYOXWindow*)> m_onRenamed;
    // The subtree clipboard (lives as long as the program's pane).
    std::map<std::string, std::string> m_clipboard;
    std::string m_clipboardPath;
};
