/*
 * Shows the property tree of one window and applies the user's edits to it. The window is held by
 * handle, so a deleted window simply leaves the tree empty. Each edit goes through Change, which
 * turns everything its closure does into one undo step, tells the host and asks for a refresh.
 * Value writes run Prepare (layout side effects and the commitAllowed veto), then the node's
 * binding and callback, then Announce to listeners and redraw. Expanded and collapsed group keys
 * live in sets that outlast rebuilds, and copy and paste of windows and colours go through scratch
 * files in the work directory.
 */
#include "core/CPropertyPane.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "core/CEditUndoStack.h"
#include "core/IEditHost.h"
#include "property/YOXPropertyText.h"
#include "render/IRender.h"
#include "services/CFileSystem.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXTextFile.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/YOXShareObject.h"

namespace {

// ScratchPath appends these names straight onto the work directory, with no separator added.
constexpr char kWindowScratch[] = "YOXWindow.sha";
constexpr char kColourScratch[] = "rgba";

// Only "true" and "1" count as true, so any other text, such as "yes", is false.
bool IsTrueText(const std::string& t) {
    return t == "true" || t == "1";
}

// Strips an "[+]" / "[-]" prefix.
const char* WithoutSign(const char* text) {
    // "[+]12" yields "12"; strncmp stops at a NUL, so texts shorter than three characters are
    // returned unchanged.
    if (std::strncmp(text, "[+]", 3) == 0 || std::strncmp(text, "[-]", 3) == 0) return text + 3;
    return text;
}

// Whether text is a value node's type can read; other texts leave the value alone.
bool IsReadable(const PropertyNode& node, const std::string& text) {
    const char* t = text.c_str();
    // Integer types drop a sign prefix and are parsed as unsigned or signed according to the type;
    // the parsed value is thrown away, because only success matters here.
    if (yox::IsIntegerType(node.type)) {
        t = WithoutSign(t);
        int64_t s = 0;
        uint64_t u = 0;
        return yox::IsUnsignedType(node.type) ? yox::ParseUnsigned(t, u) : yox::ParseSigned(t, s);
    }
    switch (node.type) {
        case PT_FLOAT: {
            double d = 0;
            return yox::ParseFloat(WithoutSign(t), d);
        }
        case PT_BOOL:
        case PT_BOOL32:
        case PT_BIT:
            return text == "true" || text == "false" || text == "1" || text == "0";
        case PT_TEXT:
            // The text must be strictly shorter than the binding's count: a count of 16 accepts at
            // most 15 characters. A text node without a binding is never readable.
            return node.binding && text.size() < static_cast<size_t>(node.binding->count);
        default:
            // Other types pass unchecked, and the binding's Write decides whether the text is
            // taken.
            return true;
    }
}

int SideOf(const std::string& name) {
    if (name == "LeftSide") return SIDE_LEFT;
    if (name == "TopSide") return SIDE_TOP;
    if (name == "RightSide") return SIDE_RIGHT;
    if (name == "BottomSide") return SIDE_BOTTOM;
    // Prepare treats -1 as "not a side property".
    return -1;
}

int ToInt(const std::string& text) {
    int64_t v = 0;
    // The parse result is ignored, so unparsable text gives 0, and the 64-bit value is truncated
    // to int.
    yox::ParseSigned(WithoutSign(text.c_str()), v);
    return static_cast<int>(v);
}

// Walks node's subtree (node included) without entering detached groups below it.
template <typename Fn>
void WalkSubtree(PropertyNode& node, Fn&& fn, bool top = true) {
    fn(node);
    // fn still runs on a detached node below the top, but that node's children are skipped.
    if (!top && node.detached) return;
    for (const auto& c : node.GetChildren())
        WalkSubtree(*c, fn, false);
}

std::vector<uint8_t> BytesOf(const CYOXMessage& msg) {
    return std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
}

}  // namespace

// The undo stack is held by reference and must outlive the pane; host may be null, and every use
// checks it.
CPropertyPane::CPropertyPane(CEditUndoStack& undo, IEditHost* host) : m_undo(undo), m_pHost(host) {}

CPropertyPane::~CPropertyPane() = default;

// ---- The shown window.

void CPropertyPane::ShowWindow(CYOXWindow* window) {
    // Only the handle is stored, so that GetWindow can notice when the window is gone; null clears
    // the pane.
    m_hWindow = window ? window->GetWindowHandle() : 0;
    Rebuild();
}

CYOXWindow* CPropertyPane::GetWindow() const {
    CYOXContext* ctx = m_pContext ? m_pContext : CYOXContext::GetCurrent();
    if (!ctx || !m_hWindow) return nullptr;
    CYOXWindow* w = ctx->FromHandle(m_hWindow);
    // A window that is marked deleted counts as no window.
    return w && !w->IsDeleted() ? w : nullptr;
}

void CPropertyPane::Rebuild() {
    // The scope makes the context current while the window declares its properties into the fresh
    // tree.
    CYOXContextScope scope(m_pContext ? m_pContext : CYOXContext::GetCurrent());
    m_tree.Clear();
    if (CYOXWindow* w = GetWindow()) w->DeclareProperties(&m_tree);
    RefillExpanded();
    // The counter changes on every rebuild, so callers can tell that the tree was rebuilt.
    ++m_nGeneration;
}

bool CPropertyPane::TakeRefresh() {
    // Several refresh requests lead to one rebuild; the flag is cleared before Rebuild runs.
    if (!m_bRefresh) return false;
    m_bRefresh = false;
    Rebuild();
    return true;
}

// ---- Expanded groups.

void CPropertyPane::RefillExpanded() {
    m_tree.Walk([this](PropertyNode& n, int) {
        // Returning false skips leaves; groups get their remembered state, and a key found in
        // neither set keeps the state the declaration gave it.
        if (n.GetChildren().empty()) return false;
        if (m_expanded.count(n.key)) n.expanded = true;
        if (m_collapsed.count(n.key)) n.expanded = false;
        return true;
    });
}

void CPropertyPane::SetExpanded(PropertyNode& node, bool expanded) {
    node.expanded = expanded;
    // The two sets are kept disjoint, so the last choice for a key wins across rebuilds.
    if (expanded) {
        m_expanded.insert(node.key);
        m_collapsed.erase(node.key);
    } else {
        m_expanded.erase(node.key);
        m_collapsed.insert(node.key);
    }
}

void CPropertyPane::ToggleExpanded(PropertyNode& node) {
    SetExpanded(node, !node.expanded);
    // A group whose only child is a group opens both levels with one toggle.
    if (node.expanded && node.GetChildren().size() == 1 && node.GetFirstChild()->type == PT_GROUP)
        SetExpanded(*node.GetFirstChild(), true);
}

void CPropertyPane::ExpandWithChildren(PropertyNode& node, bool expanded) {
    SetExpanded(node, expanded);
    // Only one level down is changed; deeper groups keep their state.
    for (const auto& c : node.GetChildren())
        if (!c->GetChildren().empty()) SetExpanded(*c, expanded);
}

std::vector<PropertyNode*> CPropertyPane::VisibleRows() const {
    std::vector<PropertyNode*> rows;
    rows.reserve(static_cast<size_t>(m_tree.GetNodeCount()));
    m_tree.Walk([&rows](PropertyNode& n, int) {
        // A hidden node hides its whole subtree; a collapsed node is listed, but its children are
        // not.
        if (!n.visible) return false;
        rows.push_back(&n);
        return n.expanded;
    });
    return rows;
}

// ---- Edits.

bool CPropertyPane::Change(const std::string& name, CYOXWindow* w,
                           const std::function<bool()>& fn) {
    // Without a window nothing runs and no undo step is opened.
    if (!w) return false;
    CYOXContextScope scope(m_pContext ? m_pContext : CYOXContext::GetCurrent());
    // Begin, WatchContent and End bracket fn, so all it changes becomes one undo step named after
    // name; DesignChanged only follows when End returns true, while the frame and the refresh are
    // requested even when fn fails.
    m_undo.Begin(name);
    m_undo.WatchContent(w);
    const bool done = fn();
    if (m_undo.End() && m_pHost) m_pHost->DesignChanged();
    if (m_pHost) m_pHost->RequestFrame();
    RequestRefresh();
    return done;
}

// Before a value is written: remembers the area and makes the layout changes that keep
// the window where it is.
void CPropertyPane::Prepare(PropertyNode& node, const std::string& text) {
    // The flag is reset to true on each write, so only the layout setters below can veto it.
    node.commitAllowed = true;
    CYOXWindow* w = GetWindow();
    if (!w) return;
    // The window's rectangle before the write is kept in m_area.
    m_area = w->GetRect();
    const PropertyNode* group = node.GetParent();
    if (!group) return;
    // SIZE values are applied to the window straight from the text, before the binding writes
    // them, and cannot veto.
    if (group->name == "SIZE") {
        if (node.name == "nExtW") w->SetExtW(ToInt(text));
        if (node.name == "nExtH") w->SetExtH(ToInt(text));
        if (node.name == "nExtW" || node.name == "nExtH") w->SetDirty();
        return;
    }
    const bool window = group->name == "WndLayout";
    // Groups other than SIZE, WndLayout and LayoutRect return here without SetDirty.
    if (!window && group->name != "LayoutRect") return;
    const int side = SideOf(node.name);
    if (window) {
        if (node.name == "IsPercent")
            node.commitAllowed = w->GetParent() && w->SetPercent(IsTrueText(text));
        else if (node.name == "LayoutFrom")
            node.commitAllowed = w->SetLayoutFrom(ToInt(text));
        else if (side >= 0)
            node.commitAllowed = w->SetAligned(side, ToInt(text));
    } else if (auto* layout = static_cast<CYOXLayout*>(group->object)) {
        // A render object's layout hangs on its window, or on the previous sibling.
        YOXRect ref = w->GetRect();
        const int index = w->GetParent() ? w->GetChildIndex() : 0;
        // When the layout is not from the parent and w is not the first child, the reference is
        // the previous sibling's rectangle: a child at index 2 measures against the child at index
        // 1.
        if (layout->nLayoutFrom != LAYOUT_FROM_PARENT && index > 0)
            ref = w->GetParent()->GetChildByIndex(index - 1)->GetRect();
        if (node.name == "IsPercent")
            node.commitAllowed = layout->SetPercent(IsTrueText(text), ref.Width(), ref.Height());
        else if (side >= 0)
            node.commitAllowed = layout->SetAligned(side, ToInt(text), ref.Width(), ref.Height());
    }
    // Reached for both layout groups even when a setter refused, so the window is marked dirty
    // either way.
    w->SetDirty();
}

// After a value was written: the tree pane, the window's own listener, the remote
// debugger, and the redraw of the old and the new area.
void CPropertyPane::Announce(PropertyNode& node) {
    CYOXWindow* w = GetWindow();
    if (!w) return;
    const PropertyNode* group = node.GetParent();
    if (node.name == "name" && group && group->name == "Attribute" && m_onRenamed) m_onRenamed(w);
    // Group nodes skip the attribute notifications but are still redrawn.
    if (node.type != PT_GROUP) {
        if (w->IsBitSet(STATUS_BeCareOfAttribute))
            w->NotifyVariableChange(node.path.c_str(), node.value.c_str());
        // The node's path is looked up first among the window's attribute names, announced with
        // render index -1; otherwise render objects are searched in order and the first match
        // wins.
        const int index = w->GetAttributeNameRef(node.path.c_str());
        if (index >= 0) {
            w->AnnounceSetAttribute(-1, index, node.value.c_str());
        } else {
            for (int i = 0; i < w->GetRenderCount(); ++i) {
                IRender* ro = w->GetRenderByIndex(i);
                const int at = ro ? ro->GetAttributeNameRef(node.path.c_str()) : -1;
                if (at < 0) continue;
                w->AnnounceSetAttribute(i, at, node.value.c_str());
                break;
            }
        }
    }
    // A window that is no longer alive after the notifications is not invalidated.
    if (!w->IsAlive()) return;
    w->Invalidate();
    if (CYOXWindow* parent = w->GetParent()) parent->Invalidate();
}

bool CPropertyPane::Write(PropertyNode& node, const std::string& text) {
    Prepare(node, text);
    if (!node.commitAllowed) return false;
    // node.value changes only after the binding accepts the text, so a refused write leaves the
    // shown value as it was.
    if (!node.binding || !node.binding->Write(text.c_str())) return false;
    node.value = text;
    if (node.callback) node.callback(node.userData, node.name.c_str(), nullptr, nullptr);
    Announce(node);
    return true;
}

bool CPropertyPane::Edit(PropertyNode& node, const std::string& text) {
    // Read-only nodes, unbound nodes and unchanged text return false without opening an undo step.
    if (node.kind == PK_READONLY || !node.binding || text == node.value) return false;
    if (!IsReadable(node, text)) return false;
    return Change(node.name, GetWindow(), [&] { return Write(node, text); });
}

bool CPropertyPane::IsToggleBool(const PropertyNode& node) {
    return node.kind != PK_READONLY && node.binding &&
           (node.type == PT_BOOL || node.type == PT_BOOL32 || node.type == PT_BIT);
}

bool CPropertyPane::ToggleBool(PropertyNode& node) {
    if (!IsToggleBool(node)) return false;
    std::string next;
    // Only the four canonical texts can be toggled: "true" or "1" become "false", "false" or "0"
    // become "true", and anything else returns false.
    if (node.value == "true" || node.value == "1")
        next = "false";
    else if (node.value == "false" || node.value == "0")
        next = "true";
    else
        return false;
    return Change(node.name, GetWindow(), [&] { return Write(node, next); });
}

bool CPropertyPane::GetColour(const PropertyNode& group, uint8_t rgba[4]) {
    // A colour group's object points at four bytes in r, g, b, a order.
    if (group.kind != PK_COLOR || group.type != PT_GROUP || !group.object) return false;
    std::memcpy(rgba, group.object, 4);
    return true;
}

bool CPropertyPane::SetColour(PropertyNode& group, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t old[4];
    if (!GetColour(group, old)) return false;
    // An unchanged colour opens no undo step; alpha is never touched here.
    if (old[0] == r && old[1] == g && old[2] == b) return false;
    return Change(group.name, GetWindow(), [&] {
        if (CYOXWindow* w = GetWindow()) m_area = w->GetRect();
        // The bytes are written directly, bypassing the children's bindings, so each child's text
        // is then reformatted from its binding target to match.
        auto* bytes = static_cast<uint8_t*>(group.object);
        bytes[0] = r;
        bytes[1] = g;
        bytes[2] = b;
        if (group.callback)
            group.callback(group.userData, group.name.c_str(), group.object, nullptr);
        for (const auto& c : group.GetChildren()) {
            if (c->binding) {
                YOXPropertyArgs args;
                args.type = c->type;
                args.address = c->binding->target;
                args.count = c->binding->count;
                c->value = CEditHook::FormatValue(args);
            }
            Announce(*c);
        }
        // The group itself is announced last, after each of its children.
        Announce(group);
        return true;
    });
}

std::string CPropertyPane::GetResourceRoot() const {
    CYOXContext* ctx = m_pContext ? m_pContext : CYOXContext::GetCurrent();
    return ctx ? ctx->GetFileSystem().GetRoot() : std::string();
}

bool CPropertyPane::ChooseFile(PropertyNode& node, const std::string& chosenPath) {
    namespace fs = std::filesystem;
    if (node.kind != PK_FILE || !node.binding || chosenPath.empty()) return false;
    const std::string name = fs::path(chosenPath).filename().string();
    if (name.empty()) return false;
    const std::string root = GetResourceRoot();
    // A file outside the resource root is copied in under its file name; an existing file of that
    // name is kept, not overwritten, and a failed copy aborts. With an empty root nothing is
    // copied.
    if (!root.empty() && chosenPath.compare(0, root.size(), root) != 0) {
        // Outside the resources: the file is brought in under its own name.
        std::error_code ec;
        const fs::path target = fs::path(root) / name;
        if (!fs::exists(target, ec)) {
            fs::copy_file(chosenPath, target, ec);
            if (ec) return false;
        }
    }
    // The binding receives only the file name, never the full path.
    if (name == node.value) return false;
    return Change(node.name, GetWindow(), [&] { return Write(node, name); });
}

// ---- Commands.

std::string CPropertyPane::ScratchPath(const char* name) const {
    CYOXContext* ctx = m_pContext ? m_pContext : CYOXContext::GetCurrent();
    if (!ctx) return {};
    const std::string& dir = ctx->GetFileSystem().GetWorkDir();
    // An empty work directory yields an empty path, and every scratch command then fails.
    return dir.empty() ? std::string() : dir + name;
}

bool CPropertyPane::CopyWindow() {
    CYOXContextScope scope(m_pContext ? m_pContext : CYOXContext::GetCurrent());
    CYOXWindow* w = GetWindow();
    const std::string path = ScratchPath(kWindowScratch);
    if (!w || path.empty()) return false;
    CYOXMessage msg;
    if (!w->SerialRecord(msg)) return false;
    return yox::WriteFileReplacing(path,
                                   std::string_view(reinterpret_cast<const char*>(msg.GetBuffer()),
                                                    static_cast<size_t>(msg.GetSize())));
}

bool CPropertyPane::PasteWindow() {
    CYOXContextScope scope(m_pContext ? m_pContext : CYOXContext::GetCurrent());
    CYOXWindow* w = GetWindow();
    const std::string path = ScratchPath(kWindowScratch);
    std::string bytes;
    // An empty scratch file counts as nothing to paste.
    if (!w || path.empty() || !yox::ReadDiskText(path, bytes) || bytes.empty()) return false;
    return ReplaceFromArchive(*w, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Loads bytes into a new window; only when that worked does w take its content: the
// children go and come through the undo stack, the window's own record is read into it.
bool CPropertyPane::ReplaceFromArchive(CYOXWindow& w, const std::vector<uint8_t>& bytes) {
    CYOXContext* ctx = w.GetContext();
    CYOXMessage msg;
    msg.LoadBytes(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    CYOXWindow* temp = ctx->CreateWindow();
    if (!temp) return false;
    // If the bytes do not load, the temporary window is deleted and w is left untouched.
    if (!temp->SerialRecord(msg)) {
        temp->Delete();
        return false;
    }
    // The pasted window's own record, without its children.
    const bool tempNoChild = temp->IsBitSet(STATUS_IsNotSerialChild);
    temp->SetBit(STATUS_IsNotSerialChild);
    CYOXMessage own;
    const bool ownOk = temp->SerialRecord(own);
    if (!ownOk) {
        temp->Delete();
        return false;
    }
    // Switched to read mode so that w can read the record back in.
    own.setMode(SM_READ);
    const uint32_t handle = w.GetWindowHandle();
    const bool done = Change("Paste", &w, [&] {
        const YOXPoint pos = w.GetPos();
        // Children are removed from the last one, through the undo stack; if a removal fails the
        // loop stops, since the count would not drop.
        while (w.GetChildCount() > 0)
            if (!m_undo.RemoveChild(w.GetChildByIndex(w.GetChildCount() - 1))) break;
        // Clones of the pasted children are inserted through the undo stack, and a clone that
        // cannot be inserted is deleted.
        for (int i = 0; i < temp->GetChildCount(); ++i)
            if (CYOXWindow* copy = temp->GetChildByIndex(i)->Clone())
                if (!m_undo.InsertChild(&w, copy)) copy->Delete();
        // The bit is set while reading so that only the window's own fields are read, then given
        // the value the pasted window had.
        w.SetBit(STATUS_IsNotSerialChild);
        const bool ok = w.SerialRecord(own);
        if (tempNoChild)
            w.SetBit(STATUS_IsNotSerialChild);
        else
            w.DelBit(STATUS_IsNotSerialChild);
        w.SetDirty();
        // The position is restored, so pasting never moves the window.
        w.SetPos(pos);
        if (CYOXWindow* parent = w.GetParent()) ctx->GetSystemBridge().CallAddChild(parent, &w);
        return ok;
    });
    temp->Delete();
    // The pane is shown w again by its handle before rebuilding.
    m_hWindow = handle;
    Rebuild();
    return done;
}

void CPropertyPane::CopySubtree(const PropertyNode& node) {
    m_clipboard.clear();
    // Values are keyed by path, and pasting is accepted only onto a node with the same path.
    m_clipboardPath = node.path;
    WalkSubtree(const_cast<PropertyNode&>(node), [this](PropertyNode& n) {
        if (n.type != PT_GROUP) m_clipboard[n.path] = n.value;
    });
}

bool CPropertyPane::PasteSubtree(PropertyNode& node) {
    if (m_clipboardPath.empty() || node.path != m_clipboardPath) return false;
    return Change("Paste properties", GetWindow(), [&] {
        bool any = false;
        WalkSubtree(node, [&](PropertyNode& n) {
            auto it = m_clipboard.find(n.path);
            if (it == m_clipboard.end() || !n.binding) return;
            n.value = it->second;
            // Write runs before the "||", so every value is written; any becomes true if at least
            // one write succeeds, and values are updated even where the write fails.
            any = n.binding->Write(it->second.c_str()) || any;
        });
        if (CYOXWindow* w = GetWindow()) {
            w->SetDirty();
            w->Invalidate();
        }
        return any;
    });
}

bool CPropertyPane::Drop(PropertyNode& target, const std::string& draggedPath) {
    // The callback belongs to the target's parent group, or to the target itself at the top.
    PropertyNode* group = target.GetParent() ? target.GetParent() : &target;
    if (!group->callback || !group->userData) return false;
    return Change("Drop", GetWindow(), [&] {
        CYOXMessage msg;
        CYOXString path = draggedPath.c_str();
        msg.SerialString(path);
        msg.setMode(SM_READ);
        // The callback gets the target's name plus "_" (a target named "Image" gives "Image_"),
        // with the dragged path in a message set to read.
        const std::string text = target.name + "_";
        group->callback(group->userData, text.c_str(), group->object, &msg);
        return true;
    });
}

bool CPropertyPane::RunCommand(PropertyNode& group, const std::string& command, bool ctrl) {
    // Expand and collapse need no window and make no undo step.
    if (command == "expand" || command == "collapse") {
        ExpandWithChildren(group, command == "expand");
        return true;
    }
    CYOXWindow* w = GetWindow();
    if (!w) return false;
    CYOXContextScope scope(m_pContext ? m_pContext : CYOXContext::GetCurrent());
    if (group.kind == PK_COLOR && (command == "copy" || command == "paste")) {
        const std::string path = ScratchPath(kColourScratch);
        uint8_t rgba[4];
        if (path.empty() || !GetColour(group, rgba)) return false;
        if (command == "copy") {
            // Alpha, red, green, blue.
            const char bytes[4] = {static_cast<char>(rgba[3]), static_cast<char>(rgba[0]),
                                   static_cast<char>(rgba[1]), static_cast<char>(rgba[2])};
            return yox::WriteFileReplacing(path, std::string_view(bytes, 4));
        }
        std::string bytes;
        // Files shorter than four bytes are refused; extra bytes are ignored.
        if (!yox::ReadDiskText(path, bytes) || bytes.size() < 4) return false;
        return Change(group.name, w, [&] {
            auto* c = static_cast<uint8_t*>(group.object);
            c[3] = static_cast<uint8_t>(bytes[0]);
            c[0] = static_cast<uint8_t>(bytes[1]);
            c[1] = static_cast<uint8_t>(bytes[2]);
            c[2] = static_cast<uint8_t>(bytes[3]);
            if (group.callback)
                group.callback(group.userData, command.c_str(), group.object, nullptr);
            w->Invalidate();
            return true;
        });
    }
    // For the top window group, Ctrl+Copy and Ctrl+Paste use the scratch file, while a plain Paste
    // reads the shared "Window" object.
    if (group.name == "CYOXWindow" && group.GetParent() == nullptr) {
        if (command == "Copy" && ctrl) return CopyWindow();
        if (command == "Paste" && ctrl) return PasteWindow();
        if (command == "Paste") {
            // The window's clipboard object, through the same load-first replacement.
            YOXShareObject share(w->GetContext()->GetFileSystem(), "Window", false);
            CIArchive* ar = share.GetArchive();
            auto* msg = dynamic_cast<CYOXMessage*>(ar);
            // Only an archive that is a CYOXMessage can be pasted.
            if (!msg) return false;
            return ReplaceFromArchive(*w, BytesOf(*msg));
        }
    }
    // Any other command is passed to the group's callback as text; the result of Change is ignored
    // and true is returned.
    if (!group.callback) return false;
    const std::string expandKey = group.path;
    Change(command, w, [&] {
        group.callback(group.userData, command.c_str(), group.object, nullptr);
        return true;
    });
    // The command may have changed the render list: rebuild now, with the list open.
    Rebuild();
    // If no node has this path, nothing is opened.
    if (PropertyNode* list = m_tree.FindByPath("CYOXWindow:RenderLst")) SetExpanded(*list, true);
    return true;
}
