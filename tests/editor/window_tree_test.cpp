/*
 * Checks the property tree a window declares into a CEditHook: the root command node, values
 * reached by colon-joined paths, and the render list as a detached group whose entries start paths
 * of their own. The window's non-detached paths must match its attribute table's indices in walk
 * order. A second test commits text through tree nodes and checks that the window's name, layout
 * and visibility change, and which event is reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CEditHook.h"
#include "property/CYOXEditHook.h"
#include "render/test_context.h"
#include "window/CYOXWindow.h"

namespace {

using WindowTreeTest = ContextTest;

TEST_F(WindowTreeTest, TheWindowInThePropertyTree) {
    CYOXWindow* w = NewWindow("w");
    auto t = std::make_unique<TestRender>();
    t->nValue = 4;
    w->AddRender(std::move(t));
    CEditHook tree;
    w->DeclareProperties(&tree);

    PropertyNode* root = tree.GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->path, "CYOXWindow");
    EXPECT_EQ(root->options, "Copy|Paste|OutputAttribute|");
    EXPECT_EQ(root->kind, PK_COMMANDS);
    PropertyNode* name = tree.FindByPath("CYOXWindow:Attribute:name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->value, "w");
    EXPECT_EQ(tree.FindByPath("CYOXWindow:Attribute:subState")->value, "-1");
    EXPECT_EQ(tree.FindByPath("CYOXWindow:SIZE:WndLayout:Limit:Left:Min")->value, "0");
    EXPECT_EQ(tree.FindByPath("CYOXWindow:SIZE:Width")->value, "50");

    // The render list: a detached group; each object's group starts its own paths.
    PropertyNode* list = tree.FindByPath("CYOXWindow:RenderLst");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->detached);
    // Only the leading 14 characters of the options are fixed here.
    EXPECT_EQ(list->options.substr(0, 14), "Paste|EditBox|");
    PropertyNode* entry = tree.FindByPath("TestRender");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetParent(), list);
    EXPECT_EQ(entry->object, w->GetRenderByIndex(0));
    // The object's own group hangs under a detached group too: its paths are the ones of
    // the object's attribute table.
    ASSERT_EQ(entry->GetChildren().size(), 1u);
    EXPECT_EQ(entry->GetFirstChild()->path, "TestRender");
    PropertyNode* value = tree.FindByPath("TestRender:nValue");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value, "4");
    IRender* ro = w->GetRenderByIndex(0);
    EXPECT_GE(ro->GetAttributeNameRef("TestRender:nValue"), 0);
    EXPECT_GE(ro->GetAttributeNameRef(tree.FindByPath("TestRender:Base:Name")->path.c_str()), 0);

    // Both listeners agree on the window's own paths, in the same order.
    std::vector<std::string> treePaths;
    tree.Walk([&](PropertyNode& n, int) {
        // Detached nodes, the render list and its entries, belong to other tables, so they are
        // left out of the window's path list.
        if (n.detached) return false;
        treePaths.push_back(n.path);
        return true;
    });
    // The empty path, like the render list path, is skipped in the loop below and takes no index.
    treePaths.push_back("");  // the render list group itself is not in the table
    int i = 0;
    for (const std::string& p : treePaths) {
        if (p.empty() || p == "CYOXWindow:RenderLst") continue;
        // Indices count from 0 in the order the walk met the paths.
        EXPECT_EQ(w->GetAttributeNameRef(p.c_str()), i) << p;
        ++i;
    }
    EXPECT_EQ(i, 101);
}

TEST_F(WindowTreeTest, EditingThroughTheTreeWritesTheWindow) {
    CYOXWindow* w = NewWindow("w");
    CEditHook tree;
    w->DeclareProperties(&tree);
    PropertyNode* name = tree.FindByPath("CYOXWindow:Attribute:name");
    tree.Commit(*name, "renamed");
    EXPECT_EQ(w->GetName(), "renamed");
    PropertyNode* left = tree.FindByPath("CYOXWindow:SIZE:WndLayout:Left");
    // "[+]5" adds to the current value instead of replacing it: the left of 20 becomes 25.
    tree.Commit(*left, "[+]5");
    EXPECT_EQ(w->GetLayout().nLeft, 25);
    PropertyNode* visible = tree.FindByPath("CYOXWindow:Status:IsVisible");
    Observe(w);
    tree.Commit(*visible, "false");
    EXPECT_FALSE(w->IsBitSet(STATUS_IsVisible));
    // The recorded event carries the new name, so the commit above had already renamed the window.
    EXPECT_EQ(SeenNames(), (std::vector<std::string>{"renamed:OnHide"}))
        << "the editor reports the bare name";
}

}  // namespace
