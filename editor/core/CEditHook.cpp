/*
 * Builds a property tree while an object declares its properties. Declare makes a node holding the
 * display text and, for values with an address, a binding; Append hangs the node under the current
 * parent. PushGroup makes the last node the parent for the declarations that follow, and PopGroup
 * returns to the previous level. Each node keeps its sibling vector and its index in it, which
 * DeleteNode keeps in step, and Commit writes edited text back through the binding.
 */
#include "core/CEditHook.h"

#include <cstring>

#include "common/CYOXString.h"
#include "property/YOXPropertyText.h"

PropertyNode* PropertyNode::GetNextSibling() const {
    // Neighbours come from the node's sibling vector and its index, which Append sets and
    // DeleteNode renumbers; a node without a sibling vector has no neighbours.
    if (!siblings || index + 1 >= siblings->size()) return nullptr;
    return (*siblings)[index + 1].get();
}

PropertyNode* PropertyNode::GetPrevSibling() const {
    if (!siblings || index == 0) return nullptr;
    return (*siblings)[index - 1].get();
}

CEditHook::~CEditHook() = default;

std::string CEditHook::FormatValue(const YOXPropertyArgs& a) {
    // A null address gives empty text, except for PT_BOOL and PT_BIT, which give "false".
    const void* p = a.address;
    switch (a.type) {
        case PT_INT:
        case PT_CHAR:
        case PT_SHORT:
        case PT_SBYTE:
        case PT_UCHAR:
        case PT_USHORT:
        case PT_UINT:
        case PT_DWORD:
            return p ? std::to_string(yox::LoadInteger(a.type, p)) : std::string();
        case PT_BOOL32:  // the editor shows the number
            // The value is read as a plain int, so any nonzero value shows as its number rather
            // than as true.
            return p ? std::to_string(yox::LoadInteger(PT_INT, p)) : std::string();
        case PT_FLOAT: {
            if (!p) return {};
            float v;
            // memcpy reads the value without an aligned or type-punned access.
            std::memcpy(&v, p, sizeof v);
            return yox::FormatFloat(a.format, v);
        }
        case PT_BOOL:
            return p && *static_cast<const uint8_t*>(p) ? "true" : "false";
        case PT_BIT: {
            if (!p) return "false";
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            // count holds the bit index, masked to 0 through 31; for example, the value 0b100 with
            // count 2 gives "true".
            return (v >> (a.count & 31)) & 1u ? "true" : "false";
        }
        case PT_STRING:
            return p ? static_cast<const CYOXString*>(p)->str() : std::string();
        case PT_TEXT: {
            // A labelled text shows its label instead of the buffer, and Declare gives it no
            // binding.
            if (a.label) return a.label;
            // The address holds a pointer to a buffer of count bytes; strnlen stops the text at
            // the first NUL or after count bytes.
            const char* buffer = p ? *static_cast<char* const*>(p) : nullptr;
            if (!buffer || a.count <= 0) return {};
            return std::string(buffer, strnlen(buffer, static_cast<size_t>(a.count)));
        }
        case PT_INT_ARRAY:
            return yox::FormatIntArray(static_cast<const int32_t*>(p), a.count);
        case PT_FLOAT_ARRAY:
            return yox::FormatFloatArray(static_cast<const float*>(p), a.count, a.format);
        case PT_FUNCTION:
            // A function property is formatted by its getter with the user data; without a getter
            // the text is empty.
            if (a.accessor && a.accessor->get) return a.accessor->get(a.userData);
            return {};
        default:
            return {};
    }
}

void CEditHook::Declare(const YOXPropertyArgs& a) {
    auto node = std::make_unique<PropertyNode>();
    node->name = a.name;
    node->options = a.options;
    node->kind = a.kind;
    node->type = a.type;
    node->callback = a.callback;
    node->userData = a.userData;
    node->visible = true;
    // Only a node declared into an empty tree starts expanded.
    node->expanded = m_nNodes == 0;
    if (m_pParent) {
        // Keys end with the running creation count, so siblings with the same name get different
        // keys; for example, parent key "A", name "x" and count 3 give "A:x3". Paths have no
        // counter, and a group under a detached parent starts a new path from its own name.
        node->key = m_pParent->key + ":" + a.name + std::to_string(m_nCreated);
        const bool restart = a.type == PT_GROUP && m_pParent->detached;
        node->path = restart ? std::string(a.name) : m_pParent->path + ":" + a.name;
    } else {
        node->key = a.name;
        node->path = a.name;
    }
    if (a.type == PT_GROUP) {
        node->object = a.address;
        node->detached = a.detached;
    } else {
        node->value = FormatValue(a);
        // A labelled text and a value without an address get no binding, so Commit cannot write
        // them.
        if (!(a.type == PT_TEXT && a.label) && a.address) {
            ValueBinding b;
            b.type = a.type;
            b.target = a.address;
            b.count = a.count;
            if (a.type == PT_FLOAT || a.type == PT_FLOAT_ARRAY) b.format = a.format;
            b.userData = a.userData;
            node->binding = std::move(b);
        }
    }
    ++m_nCreated;
    Append(std::move(node));
}

void CEditHook::Append(std::unique_ptr<PropertyNode> node) {
    PropertyNode* raw = node.get();
    // The node goes under the current parent or, at the top level, into the roots; m_pLast becomes
    // this node so that PushGroup can descend into it.
    std::vector<std::unique_ptr<PropertyNode>>& list = m_pParent ? m_pParent->children : m_roots;
    raw->parent = m_pParent;
    raw->siblings = &list;
    raw->index = list.size();
    list.push_back(std::move(node));
    ++m_nNodes;
    m_pLast = raw;
}

void CEditHook::PushGroup() {
    // The last declared node becomes the parent, so a group's own declaration must come before its
    // PushGroup.
    m_parentStack.push_back(m_pParent);
    m_lastStack.push_back(m_pLast);
    m_pParent = m_pLast;
}

void CEditHook::PopGroup() {
    if (m_parentStack.empty()) return;  // unbalanced: ignore
    m_pParent = m_parentStack.back();
    m_pLast = m_lastStack.back();
    m_parentStack.pop_back();
    m_lastStack.pop_back();
}

void CEditHook::Clear() {
    m_roots.clear();
    m_pParent = m_pLast = nullptr;
    m_parentStack.clear();
    m_lastStack.clear();
    m_nNodes = 0;
    // The creation counter is reset as well, so keys start numbering again after Clear.
    m_nCreated = 0;
}

void CEditHook::Walk(const std::function<bool(PropertyNode&, int)>& visit) const {
    // The generic lambda passes itself in order to recurse; when visit returns false, that node's
    // children are skipped but its siblings are still visited.
    auto walk = [&](auto& self, const std::vector<std::unique_ptr<PropertyNode>>& list,
                    int depth) -> void {
        for (const auto& n : list)
            if (visit(*n, depth)) self(self, n->children, depth + 1);
    };
    walk(walk, m_roots, 0);
}

PropertyNode* CEditHook::FindByPath(std::string_view path) const {
    PropertyNode* found = nullptr;
    // Returning false after a match stops descent into further subtrees, and the first match in
    // pre-order wins.
    Walk([&](PropertyNode& n, int) {
        if (!found && n.path == path) found = &n;
        return !found;
    });
    return found;
}

PropertyNode* CEditHook::FindByKey(std::string_view key) const {
    PropertyNode* found = nullptr;
    Walk([&](PropertyNode& n, int) {
        if (!found && n.key == key) found = &n;
        return !found;
    });
    return found;
}

int CEditHook::CountSubtree(const PropertyNode& node) const {
    int n = 1;
    for (const auto& c : node.children)
        n += CountSubtree(*c);
    return n;
}

void CEditHook::DeleteNode(PropertyNode* node) {
    if (!node || !node->siblings) return;
    // Forget any link the builder still holds into the subtree.
    auto inside = [node](const PropertyNode* p) {
        for (; p; p = p->parent)
            if (p == node) return true;
        return false;
    };
    // If the builder's current parent or last node lies in the deleted subtree, the builder state
    // and both stacks are dropped, so later declarations go to the roots.
    if (inside(m_pParent) || inside(m_pLast)) {
        m_pParent = m_pLast = nullptr;
        m_parentStack.clear();
        m_lastStack.clear();
    }
    auto& list = *const_cast<std::vector<std::unique_ptr<PropertyNode>>*>(node->siblings);
    const size_t at = node->index;
    // The subtree is counted before the erase, because erasing frees the node and all its
    // descendants.
    m_nNodes -= CountSubtree(*node);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    // The later siblings have shifted down by one, so their stored indices are renumbered to keep
    // the neighbour links correct.
    for (size_t i = at; i < list.size(); ++i)
        list[i]->index = i;
}

bool CEditHook::Commit(PropertyNode& node, const char* text) {
    if (!text) return false;
    // The node's text is updated even when the edit is vetoed or there is no binding.
    node.value = text;
    if (!node.commitAllowed || !node.binding) return false;
    const bool written = node.binding->Write(text);
    // The callback runs after any write attempt, whether or not the write succeeded.
    if (node.callback) node.callback(node.userData, node.name.c_str(), nullptr, nullptr);
    return written;
}
