#pragma once
// PropertyNode: one row of the editor's property tree, made from one declaration.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ValueBinding.h"
#include "property/YOXPropertyTypes.h"

struct PropertyNode {
    std::string key;   // "parent key:name<n>", n = nodes created before; identifies the
                       // node across rebuilds
    std::string path;  // "parent path:name"; groups under a detached group start afresh
    std::string name;
    std::string options;  // hint text, grammar by kind
    std::string value;    // the value as text when the tree was built
    int kind = 0;
    void* object = nullptr;  // groups: the group's object
    int type = PT_GROUP;
    std::optional<ValueBinding> binding;  // none for groups and labels
    PropertyChangeCallback callback = nullptr;
    void* userData = nullptr;
    bool visible = true;
    bool expanded = false;
    bool detached = false;      // groups whose children are separate objects
    bool commitAllowed = true;  // the pane's owner may clear it to veto a write

    // ---- Tree links (the tree owns every node).
    PropertyNode* GetParent() const { return parent; }
    PropertyNode* GetFirstChild() const { return children.empty() ? nullptr : children[0].get(); }
    PropertyNode* GetLastChild() const {
        return children.empty() ? nullptr : children.back().get();
    }
    PropertyNode* GetNextSibling() const;
    PropertyNode* GetPrevSibling() const;
    const std::vector<std::unique_ptr<PropertyNode>>& GetChildren() const { return children; }

private:
    friend class CEditHook;
    PropertyNode* parent = nullptr;
    std::vector<std::unique_ptr<PropertyNode>> children;
    // Siblings of this node (the parent's children or the tree's top level).
    const std::vector<std::unique_ptr<PropertyNode>>* siblings = nullptr;
    size_t index = 0;  // position among the siblings
};
