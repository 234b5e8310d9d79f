#pragma once
// CEditWndTree: the window tree pane without its widget. It mirrors the design's window
// tree as nodes (name and handle per window, children in engine order), keeps the mirror in
// step through the engine's add-child and delete-child hooks and a reconciling pass after
// edits (renames, reordering, undo), and carries the pane's commands. A listener (the Qt
// model) hears every change of the mirror before and after it happens.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CEditorCore;
class CYOXContext;
class CYOXWindow;

struct EditTreeNode {
    uint32_t handle = 0;
    std::string name;
    EditTreeNode* parent = nullptr;
    std::vector<EditTreeNode*> children;
    int row = 0;  // index among the parent's children (or among the top level)
};

class IEditTreeListener {
public:
    virtual ~IEditTreeListener() = default;
    // parent null: the top level.
    virtual void BeginInsert(EditTreeNode* parent, int first, int last) = 0;
    virtual void EndInsert() = 0;
    virtual void BeginRemove(EditTreeNode* parent, int first, int last) = 0;
    virtual void EndRemove() = 0;
    virtual void NameChanged(EditTreeNode* node) = 0;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
};

// Commands of the pane's popup menu.
namespace tree_cmd {
enum : int {
    kRefresh = 2024,
    kAddChild = 2025,
    kDelete = 2026,
    kEdit = 2027,
    kLoad = 2028,
    kSave = 2029,
    kDeleteChilds = 2030,
    kSaveAs = 2031,
    kZoomOut = 2032,
    kZoomIn = 2033,
    kZhEn = 2034,
    kCopyLongName = 2035,
    kSyn = 2036,
};
}

struct EditTreeMenuItem {
    int id;
    const char* text;
};

class CEditWndTree {
public:
    explicit CEditWndTree(CEditorCore& core);
    ~CEditWndTree();
    CEditWndTree(const CEditWndTree&) = delete;
    CEditWndTree& operator=(const CEditWndTree&) = delete;

    void SetListener(IEditTreeListener* listener) { m_pListener = listener; }
    // Installs the engine hooks (again after each load; a load detaches them first).
    void Attach();
    void Detach();

    // ---- The mirror.
    // Clears and fills the mirror from the engine's root.
    void Rebuild();
    // Brings the mirror in step with the engine: names, child order, windows that came and
    // went without a hook (a rebuild when the root itself changed).
    void Reconcile();
    const std::vector<EditTreeNode*>& TopLevel() const { return m_top; }
    EditTreeNode* NodeOf(const CYOXWindow* window) const;
    EditTreeNode* NodeOf(uint32_t handle) const;
    CYOXWindow* WindowOf(const EditTreeNode* node) const;
    size_t GetNodeCount() const { return m_nodes.size(); }
    // Whether the mirror equals the engine's tree (names, order, handles).
    bool IsInStep() const;

    // ---- Selection.
    // The tree's selected window changed (the user picked it): the property pane shows
    // it, the status bar its path, and the canvas selects it alone.
    void OnSelect(CYOXWindow* window);
    // Path of names joined by ":".
    static std::string LongName(CYOXWindow* window);

    // ---- Drag and drop.
    // Whether dropping dragged onto target re-parents: dragged has a parent, and target is
    // neither dragged nor one of its descendants.
    static bool CanReparent(const CYOXWindow* dragged, const CYOXWindow* target);
    // Re-parents as one undo step; false when the rule refuses.
    bool Reparent(CYOXWindow* dragged, CYOXWindow* target);
    // A drag started within this many milliseconds of the press does not start.
    static constexpr int kDragDelayMs = 60;
    // A drop point closer than this to the control's left edge has no target.
    static constexpr int kLeftMargin = 20;

    // ---- Popup menu. The items for window w in order (id 0: separator).
    static std::vector<EditTreeMenuItem> MenuFor(const CYOXWindow* w, bool isRoot);
    // Runs a command on w; Load, Save and Save As are the host's (false here). Returns
    // whether anything was done.
    bool RunCommand(int id, CYOXWindow* w);

private:
    void InstallHooks(CYOXContext* ctx, bool on);
    EditTreeNode* Insert(CYOXWindow& w, EditTreeNode* parent, int row, bool notify);
    void Remove(EditTreeNode* node, bool notify);
    void Forget(EditTreeNode* node);
    void Renumber(std::vector<EditTreeNode*>& list, int from);
    bool ReconcileNode(EditTreeNode* node, CYOXWindow& w);
    std::vector<EditTreeNode*>& ListOf(EditTreeNode* parent) {
        return parent ? parent->children : m_top;
    }
    void OnAdd(CYOXWindow* parent, CYOXWindow* child);
    void OnDelete(CYOXWindow* parent, CYOXWindow* child);
    void Zoom(CYOXWindow* w, float f);
    void SwitchLanguage();

    CEditorCore& m_core;
    IEditTreeListener* m_pListener = nullptr;
    std::unordered_map<uint32_t, std::unique_ptr<EditTreeNode>> m_nodes;
    std::vector<EditTreeNode*> m_top;
    bool m_bAttached = false;
    bool m_bBroken = false;
};
