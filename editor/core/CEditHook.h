#pragma once
// CEditHook: builds the editor's property tree from an object's declarations. Each value
// node carries its text, the hints for the pane's editor and a binding that writes an edited
// text back into the object. The pane rebuilds the tree (Clear, then DeclareProperties)
// whenever its object changes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PropertyNode.h"
#include "property/CIEditHookBase.h"

class CEditHook final : public CIEditHookBase {
public:
    CEditHook() = default;
    ~CEditHook() override;
    CEditHook(const CEditHook&) = delete;
    CEditHook& operator=(const CEditHook&) = delete;

    // ---- Protocol.
    void SetObject(void*) override {}
    void PushGroup() override;
    void PopGroup() override;
    // Deletes the whole tree.
    void Clear() override;
    int GetItemType(int) override { return PT_NONE; }

    // ---- The tree.
    const std::vector<std::unique_ptr<PropertyNode>>& GetRoots() const { return m_roots; }
    PropertyNode* GetFirstNode() const { return m_roots.empty() ? nullptr : m_roots[0].get(); }
    int GetNodeCount() const { return m_nNodes; }
    // Pre-order walk; visit(node, depth) returns false to skip the node's children.
    void Walk(const std::function<bool(PropertyNode& node, int depth)>& visit) const;
    PropertyNode* FindByPath(std::string_view path) const;
    PropertyNode* FindByKey(std::string_view key) const;
    // Deletes a node with its subtree.
    void DeleteNode(PropertyNode* node);

    // The value's current text as the editor shows it, read from the object.
    static std::string FormatValue(const YOXPropertyArgs& args);

    // An edit of node: the node takes text; unless the pane's owner vetoed it, the binding
    // writes the object and the change callback runs with the node's name. Returns whether
    // the object was written.
    bool Commit(PropertyNode& node, const char* text);

protected:
    void Declare(const YOXPropertyArgs& args) override;

private:
    void Append(std::unique_ptr<PropertyNode> node);
    int CountSubtree(const PropertyNode& node) const;

    std::vector<std::unique_ptr<PropertyNode>> m_roots;
    PropertyNode* m_pParent = nullptr;  // current parent
    PropertyNode* m_pLast = nullptr;    // last declared node
    std::vector<PropertyNode*> m_parentStack;
    std::vector<PropertyNode*> m_lastStack;
    int m_nNodes = 0;    // nodes in the tree
    int m_nCreated = 0;  // nodes created since the last Clear (numbers the keys)
};
