/*
 * Mirrors the engine's window tree as nodes kept in a map keyed by window handle, each parent
 * holding raw pointers to its children in engine order, with each node's row equal to its index in
 * that list. The engine's add-child and delete-child hooks patch single subtrees through Insert
 * and Remove. Reconcile walks the whole tree after edits: it updates names, lays out a differing
 * child list again, or falls back to Rebuild. Every change of the mirror is bracketed by Begin/End
 * calls on the listener so a view model can follow it. The pane's commands run their edits through
 * the core's undo stack, then reconcile and tell the host the design changed.
 */
#include "core/CEditWndTree.h"

#include <algorithm>
#include <cstdio>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "core/CEditorCore.h"
#include "graphics/CYOXFontMgr.h"
#include "services/CYOXStringTable.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDicMgr.h"
#include "window/CYOXWindowMgr.h"

CEditWndTree::CEditWndTree(CEditorCore& core) : m_core(core) {}

// The installed hooks capture this, so they are cleared before the tree goes away; Detach only
// touches the bridge when Attach ran.
CEditWndTree::~CEditWndTree() {
    Detach();
}

// ---- Engine hooks.

void CEditWndTree::InstallHooks(CYOXContext* ctx, bool on) {
    // A null or dead context has no bridge, so nothing is installed or cleared; Attach and Detach
    // still update m_bAttached.
    if (!ctx || !CYOXContext::IsAlive(ctx)) return;
    CYOXSystemBridge& bridge = ctx->GetSystemBridge();
    if (on) {
        bridge.addChildHook = [this](CYOXWindow* p, CYOXWindow* c) { OnAdd(p, c); };
        bridge.deleteChildHook = [this](CYOXWindow* p, CYOXWindow* c) { OnDelete(p, c); };
    } else {
        bridge.addChildHook = nullptr;
        bridge.deleteChildHook = nullptr;
    }
}

void CEditWndTree::Attach() {
    InstallHooks(m_core.GetContext(), true);
    m_bAttached = true;
}

void CEditWndTree::Detach() {
    if (m_bAttached) InstallHooks(m_core.GetContext(), false);
    m_bAttached = false;
}

// Only children of a mirrored parent are shown; the new node's subtree is built from the engine's
// current children of child.
void CEditWndTree::OnAdd(CYOXWindow* parent, CYOXWindow* child) {
    if (!parent || !child) return;
    EditTreeNode* p = NodeOf(parent);
    if (!p) return;  // not (yet) part of the shown tree
    // A window that is already mirrored (moved here from another parent) is removed first so its
    // handle maps to one node; otherwise Insert's map assignment would free the old node while its
    // old parent's list still pointed at it.
    if (EditTreeNode* old = NodeOf(child)) Remove(old, true);
    // The engine's child index is clamped to the mirrored list; for example, index 5 under a
    // parent mirrored with 3 children inserts at row 3.
    const int row = std::clamp(child->GetChildIndex(), 0, static_cast<int>(p->children.size()));
    Insert(*child, p, row, true);
}

void CEditWndTree::OnDelete(CYOXWindow*, CYOXWindow* child) {
    // The parent argument is not needed: the node is found by the child's handle wherever it sits.
    if (EditTreeNode* n = child ? NodeOf(child) : nullptr) Remove(n, true);
}

// ---- Mirror.

EditTreeNode* CEditWndTree::NodeOf(uint32_t handle) const {
    auto it = m_nodes.find(handle);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

EditTreeNode* CEditWndTree::NodeOf(const CYOXWindow* window) const {
    return window ? NodeOf(window->GetWindowHandle()) : nullptr;
}

// The handle is resolved through the context on each call, so a node whose window is gone or
// marked deleted yields null.
CYOXWindow* CEditWndTree::WindowOf(const EditTreeNode* node) const {
    CYOXContext* ctx = m_core.GetContext();
    if (!node || !ctx) return nullptr;
    CYOXWindow* w = ctx->FromHandle(node->handle);
    return w && !w->IsDeleted() ? w : nullptr;
}

// Restores row == index for entries from `from` onwards after an insert or erase shifted them; for
// example, erasing row 2 of 5 renumbers the old rows 3 and 4 to 2 and 3, and a negative `from`
// starts at 0.
void CEditWndTree::Renumber(std::vector<EditTreeNode*>& list, int from) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < list.size(); ++i)
        list[i]->row = static_cast<int>(i);
}

// Creates nodes for w and its non-deleted descendants, depth first with an explicit stack, and
// puts w's node at the clamped row of parent's list (the top level when parent is null). Only that
// single row is announced; its descendants appear with it. Returns w's node.
EditTreeNode* CEditWndTree::Insert(CYOXWindow& w, EditTreeNode* parent, int row, bool notify) {
    std::vector<EditTreeNode*>& list = ListOf(parent);
    row = std::clamp(row, 0, static_cast<int>(list.size()));
    if (notify && m_pListener) m_pListener->BeginInsert(parent, row, row);
    // The subtree is built before it becomes visible, without further notifications.
    std::vector<std::pair<CYOXWindow*, EditTreeNode*>> stack;
    auto make = [&](CYOXWindow& win, EditTreeNode* up) {
        auto node = std::make_unique<EditTreeNode>();
        node->handle = win.GetWindowHandle();
        node->name = win.GetName().str();
        node->parent = up;
        EditTreeNode* raw = node.get();
        // The map owns every node; the child lists, m_top and parent pointers only point into it,
        // so erasing a map entry frees the node.
        m_nodes[node->handle] = std::move(node);
        return raw;
    };
    EditTreeNode* top = make(w, parent);
    // Inserting shifts later siblings, so they are renumbered from the new row on.
    list.insert(list.begin() + row, top);
    Renumber(list, row);
    stack.push_back({&w, top});
    while (!stack.empty()) {
        auto [win, node] = stack.back();
        stack.pop_back();
        node->children.reserve(static_cast<size_t>(win->GetChildCount()));
        for (CYOXWindow* k = win->GetFirstChild(); k; k = k->GetNextSibling()) {
            // Deleted windows are skipped here, as in ReconcileNode and IsInStep, so all three
            // agree on which windows count as children.
            if (k->IsDeleted()) continue;
            EditTreeNode* kn = make(*k, node);
            // The row is taken before push_back, so it equals the child's index in the list.
            kn->row = static_cast<int>(node->children.size());
            node->children.push_back(kn);
            stack.push_back({k, kn});
        }
    }
    if (notify && m_pListener) m_pListener->EndInsert();
    return top;
}

// Frees node and its whole subtree from the map; it does not unlink node from its parent's list,
// so callers erase or empty that list first.
void CEditWndTree::Forget(EditTreeNode* node) {
    std::vector<EditTreeNode*> stack{node};
    while (!stack.empty()) {
        EditTreeNode* n = stack.back();
        stack.pop_back();
        // The children are collected before erase, because erasing frees n along with its children
        // vector.
        for (EditTreeNode* k : n->children)
            stack.push_back(k);
        m_nodes.erase(n->handle);  // frees n
    }
}

// Unlinks node from its parent's list, renumbers the later siblings and frees the subtree,
// announcing one removed row.
void CEditWndTree::Remove(EditTreeNode* node, bool notify) {
    std::vector<EditTreeNode*>& list = ListOf(node->parent);
    const int row = node->row;
    // Nothing happens unless node really sits at its recorded row in its parent's list.
    if (row < 0 || row >= static_cast<int>(list.size()) || list[size_t(row)] != node) return;
    if (notify && m_pListener) m_pListener->BeginRemove(node->parent, row, row);
    list.erase(list.begin() + row);
    Renumber(list, row);
    Forget(node);
    if (notify && m_pListener) m_pListener->EndRemove();
}

// The whole mirror is dropped and refilled inside one reset bracket, with no per-row
// notifications; without a root the mirror stays empty.
void CEditWndTree::Rebuild() {
    if (m_pListener) m_pListener->BeginReset();
    m_top.clear();
    m_nodes.clear();
    CYOXContext* ctx = m_core.GetContext();
    if (CYOXWindow* root = ctx ? ctx->GetWindowMgr().GetRoot() : nullptr)
        Insert(*root, nullptr, 0, false);
    if (m_pListener) m_pListener->EndReset();
}

// Returns whether anything under node changed. The name is compared first, then the engine's
// non-deleted children against the mirrored children, by handle and in order.
bool CEditWndTree::ReconcileNode(EditTreeNode* node, CYOXWindow& w) {
    bool changed = false;
    const std::string& name = w.GetName().str();
    if (node->name != name) {
        node->name = name;
        if (m_pListener) m_pListener->NameChanged(node);
        changed = true;
    }
    size_t i = 0;
    bool same = true;
    for (CYOXWindow* k = w.GetFirstChild(); k; k = k->GetNextSibling()) {
        if (k->IsDeleted()) continue;
        // The comparison stops at the first handle mismatch, or at an engine child that has no
        // mirrored counterpart.
        if (i >= node->children.size() || node->children[i]->handle != k->GetWindowHandle()) {
            same = false;
            break;
        }
        ++i;
    }
    // Same handles in the same order and count: each child is reconciled in turn (NodeOf finds it
    // because the handles matched), and recursion stops once a deeper call has set m_bBroken.
    if (same && i == node->children.size()) {
        for (CYOXWindow* k = w.GetFirstChild(); k; k = k->GetNextSibling())
            if (!k->IsDeleted() && !m_bBroken) changed |= ReconcileNode(NodeOf(k), *k);
        return changed;
    }
    // The children differ: they are laid out again from the engine.
    if (!node->children.empty()) {
        if (m_pListener)
            m_pListener->BeginRemove(node, 0, static_cast<int>(node->children.size()) - 1);
        std::vector<EditTreeNode*> old;
        // The list is emptied by the swap before the nodes are freed, so it never holds a freed
        // pointer.
        old.swap(node->children);
        for (EditTreeNode* k : old)
            Forget(k);
        if (m_pListener) m_pListener->EndRemove();
    }
    // Windows shown elsewhere in the mirror moved here: they leave their old place first,
    // so the listener hears one change at a time.
    int count = 0;
    for (CYOXWindow* k = w.GetFirstChild(); k; k = k->GetNextSibling()) {
        if (k->IsDeleted()) continue;
        ++count;
        // Because this node's old children were just forgotten, NodeOf only finds k when it is
        // still mirrored under some other parent.
        EditTreeNode* elsewhere = NodeOf(k);
        if (!elsewhere) continue;
        // If the node shown elsewhere is node itself or one of its ancestors, removing it would
        // free node; the walk up the parents detects this, and the pass gives up.
        for (EditTreeNode* up = node; up; up = up->parent)
            if (up == elsewhere) {
                m_bBroken = true;  // the mirror is too far behind: it is built again
                return false;
            }
        Remove(elsewhere, true);
    }
    if (count > 0) {
        if (m_pListener) m_pListener->BeginInsert(node, 0, count - 1);
        IEditTreeListener* listener = m_pListener;
        // The listener is cleared so that the nested Insert calls stay silent inside the single
        // announced bracket, and it is restored afterwards.
        m_pListener = nullptr;  // the rows are announced already
        int row = 0;
        for (CYOXWindow* k = w.GetFirstChild(); k; k = k->GetNextSibling())
            if (!k->IsDeleted()) Insert(*k, node, row++, false);
        m_pListener = listener;
        if (m_pListener) m_pListener->EndInsert();
    }
    return true;
}

void CEditWndTree::Reconcile() {
    CYOXContext* ctx = m_core.GetContext();
    CYOXWindow* root = ctx ? ctx->GetWindowMgr().GetRoot() : nullptr;
    // A mirror whose single top node is not the current root (a load replaced it, or it is gone)
    // is rebuilt; when both are empty there is nothing to do.
    if (!root || m_top.size() != 1 || m_top[0]->handle != root->GetWindowHandle()) {
        if (root || !m_top.empty()) Rebuild();
        return;
    }
    // Cleared before each pass; a pass that gave up leaves it set, and the mirror is then rebuilt.
    m_bBroken = false;
    ReconcileNode(m_top[0], *root);
    if (m_bBroken) Rebuild();
}

// Walks the mirror and the engine together, checking handles, names, rows and parent links.
bool CEditWndTree::IsInStep() const {
    CYOXContext* ctx = m_core.GetContext();
    CYOXWindow* root = ctx ? ctx->GetWindowMgr().GetRoot() : nullptr;
    // Without a root, the mirror is in step only when it is empty.
    if (!root) return m_top.empty();
    if (m_top.size() != 1) return false;
    std::vector<std::pair<const EditTreeNode*, CYOXWindow*>> stack{{m_top[0], root}};
    size_t seen = 0;
    while (!stack.empty()) {
        auto [n, w] = stack.back();
        stack.pop_back();
        ++seen;
        if (n->handle != w->GetWindowHandle() || n->name != w->GetName().str()) return false;
        size_t i = 0;
        for (CYOXWindow* k = w->GetFirstChild(); k; k = k->GetNextSibling()) {
            if (k->IsDeleted()) continue;
            if (i >= n->children.size() || n->children[i]->row != static_cast<int>(i) ||
                n->children[i]->parent != n)
                return false;
            stack.push_back({n->children[i], k});
            ++i;
        }
        if (i != n->children.size()) return false;
    }
    // The count check catches map entries that are not reachable from the top node.
    return seen == m_nodes.size();
}

// ---- Selection.

std::string CEditWndTree::LongName(CYOXWindow* window) {
    return window ? window->GetLongName().str() : std::string();
}

void CEditWndTree::OnSelect(CYOXWindow* window) {
    CEditWndState& state = m_core.GetWndState();
    CYOXContextScope scope(m_core.GetContext());
    // The previous window is invalidated even when window is null; a null window leaves the
    // current window and the selection unchanged.
    if (CYOXWindow* previous = state.GetCurrentWindow()) previous->Invalidate();
    if (!window) return;
    state.SetCurrentWindow(window);
    if (IEditHost* host = state.GetHost()) host->SetStatusText(LongName(window));
    window->Invalidate();
    state.SelectOnly(window);
}

// ---- Drag and drop.

bool CEditWndTree::CanReparent(const CYOXWindow* dragged, const CYOXWindow* target) {
    // A window without a parent (the root) cannot move, and refusing a target inside dragged's own
    // subtree prevents a cycle.
    if (!dragged || !target || dragged == target || !dragged->GetParent()) return false;
    return !dragged->IsAncestorOf(target);
}

bool CEditWndTree::Reparent(CYOXWindow* dragged, CYOXWindow* target) {
    // Refused while testing, as RunCommand does for its edits.
    if (!CanReparent(dragged, target) || m_core.IsTesting()) return false;
    CYOXContextScope scope(m_core.GetContext());
    CEditUndoStack& undo = m_core.GetUndo();
    // Begin/End makes the move a single undo step; Reconcile then brings the mirror in step
    // whatever the hooks reported.
    undo.Begin("re-parent");
    const bool done = undo.ReparentChild(dragged, target);
    undo.End();
    Reconcile();
    if (IEditHost* host = m_core.GetWndState().GetHost()) {
        host->DesignChanged();
        host->RequestFrame();
    }
    return done;
}

// ---- Popup menu.

std::vector<EditTreeMenuItem> CEditWndTree::MenuFor(const CYOXWindow* w, bool isRoot) {
    using namespace tree_cmd;
    // For a window without children that is not the root, this gives 3 + 2 + 4 = 9 items.
    std::vector<EditTreeMenuItem> items = {
        {kRefresh, "refresh"}, {kSyn, "syn"}, {kAddChild, "add child"}};
    if (w && w->GetFirstChild()) items.push_back({kDeleteChilds, "delete childs"});
    items.push_back({kDelete, "delete"});
    items.push_back({kEdit, "edit"});
    if (isRoot) {
        items.push_back({kLoad, "load"});
        items.push_back({kSave, "save"});
        items.push_back({kSaveAs, "save as"});
    }
    for (EditTreeMenuItem i : {EditTreeMenuItem{kZoomOut, "zoom out"},
                               {kZoomIn, "zoom in"},
                               {kZhEn, "zh_en"},
                               {kCopyLongName, "copy long name"}})
        items.push_back(i);
    return items;
}

// Every window of w's subtree is handed to Watch before anything changes, so one undo step covers
// them all. Zooming the root also rescales the fonts and class templates and broadcasts OnAutoZoom
// with the factor; the root's position is then put back. A factor of 0.5 halves, and 2 doubles.
void CEditWndTree::Zoom(CYOXWindow* w, float f) {
    CYOXContext* ctx = m_core.GetContext();
    CEditUndoStack& undo = m_core.GetUndo();
    undo.Begin(f < 1.0f ? "zoom out" : "zoom in");
    std::vector<CYOXWindow*> stack{w};
    while (!stack.empty()) {
        CYOXWindow* v = stack.back();
        stack.pop_back();
        undo.Watch(v);
        for (CYOXWindow* k = v->GetFirstChild(); k; k = k->GetNextSibling())
            stack.push_back(k);
    }
    if (!w->GetParent()) {
        // The root zooms the fonts and class templates with it and keeps its place.
        const YOXPoint pos = w->GetPos();
        ctx->GetFontMgr().SetScale(ctx->GetFontMgr().GetScale() * f);
        ctx->GetWindowMgr().GetWindowDicMgr().Zoom(f);
        w->Zoom(f);
        CYOXMessage msg;
        float factor = f;
        msg.SerialFloat(factor);
        // The factor is written first, and the message is then switched to read mode so that
        // receivers read it back.
        msg.setMode(SM_READ);
        ctx->GetWindowMgr().ProcessMessage("OnAutoZoom", msg, nullptr);
        // Restores the root's place after its zoom and the OnAutoZoom handlers ran.
        w->SetPos(pos);
    } else {
        w->Zoom(f);
    }
    w->SetDirty();
    w->Invalidate();
    undo.End();
}

void CEditWndTree::SwitchLanguage() {
    CYOXContext* ctx = m_core.GetContext();
    YOXCoreCfg& cfg = ctx->GetCfg();
    const std::string current = cfg.GetCString("language");
    const std::string base = cfg.GetCString("DefaultLanguage");
    CYOXStringTable& table = ctx->GetStringTable();
    CYOXWindow* root = ctx->GetWindowMgr().GetRoot();
    // When the current language is not the default one, its table is loaded (with true) and sent
    // to the windows before the next language is loaded with false.
    if (current != base) {
        table.Load(CYOXStringTable::FileName(current).c_str(), true);
        if (root) root->SendLanguage();
    }
    // "en" switches to "zh"; any other value, "zh" included, switches to "en".
    const std::string next = current == "en" ? "zh" : "en";
    cfg.SetCString("language", nullptr, next.c_str());
    table.Load(CYOXStringTable::FileName(next).c_str(), false);
    if (root) root->SendLanguage();
    ctx->GetWindowMgr().GetWindowDicMgr().SendLanguage();
}

bool CEditWndTree::RunCommand(int id, CYOXWindow* w) {
    using namespace tree_cmd;
    if (!w) return false;
    CYOXContext* ctx = m_core.GetContext();
    CYOXContextScope scope(ctx);
    CEditUndoStack& undo = m_core.GetUndo();
    CEditWndState& state = m_core.GetWndState();
    IEditHost* host = state.GetHost();
    bool done = true;
    bool edited = false;
    // While the design runs, edits would be lost when the test ends.
    const bool edits =
        id == kAddChild || id == kDelete || id == kDeleteChilds || id == kZoomOut || id == kZoomIn;
    if (edits && m_core.IsTesting()) return false;
    switch (id) {
        case kAddChild: {
            CYOXWindow* child = ctx->CreateWindow();
            if (!child) return false;
            char name[32];
            // The name uses the child count before insertion; for example, a window with 2
            // children gets "child2", even when that name is already taken.
            std::snprintf(name, sizeof name, "child%d", w->GetChildCount());
            child->SetName(name);
            undo.Begin("add child");
            done = undo.InsertChild(w, child);
            undo.End();
            // When the undo stack refuses the insertion, the child never joined the tree and is
            // deleted here.
            if (!done) {
                child->Delete();
                break;
            }
            state.SetCurrentWindow(child);
            edited = true;
            break;
        }
        case kDelete:
            // The root cannot be deleted.
            if (!w->GetParent()) return false;
            undo.Begin("delete");
            done = undo.RemoveChild(w);
            undo.End();
            // The current state is reloaded because windows it may refer to were just removed.
            if (IEditState* s = m_core.GetCurrentState()) s->OnReload();
            edited = true;
            break;
        case kDeleteChilds:
            if (!w->GetFirstChild()) return false;
            undo.Begin("delete childs");
            // Children are removed from the last one back. The loop stops at the first refusal,
            // because the same last child would otherwise come back forever.
            while (CYOXWindow* c = w->GetLastChild())
                if (!undo.RemoveChild(c)) break;
            undo.End();
            if (IEditState* s = m_core.GetCurrentState()) s->OnReload();
            edited = true;
            break;
        case kEdit:
            state.SetCurrentWindow(w);
            state.SelectOnly(w);
            break;
        case kRefresh:
            Rebuild();
            break;
        case kZoomOut:
        case kZoomIn:
            Zoom(w, id == kZoomOut ? 0.5f : 2.0f);
            edited = true;
            break;
        case kSyn: {
            CYOXMessage msg;
            msg.setMode(SM_READ);
            ctx->GetWindowMgr().ProcessMessage("OnSynYOXWindow", msg, nullptr);
            break;
        }
        case kZhEn:
            SwitchLanguage();
            break;
        default:
            return false;  // load, save, save as and the clipboard are the host's
    }
    // Every handled command ends with a reconcile and a frame request; only edits report
    // DesignChanged, even when done is false.
    Reconcile();
    if (host) {
        if (edited) host->DesignChanged();
        host->RequestFrame();
    }
    return done;
}
