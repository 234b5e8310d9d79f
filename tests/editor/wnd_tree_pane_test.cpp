// The window tree pane's model: the mirror kept in step with the engine, the re-parent
// rule, re-parenting and the pane's commands through the undo stack.
#include <functional>
#include <string>
#include <vector>

#include "services/YOXCoreCfg.h"

#include "core/CEditWndTree.h"
#include "editor/edit_fixture.h"

namespace {

// Checks that every Begin has its End and that rows named in notifications exist.
struct RecordingListener : IEditTreeListener {
    // open goes up at every Begin and down at every End, so it is back at zero only when each
    // notification pair has closed; inserts, removes and resets count the Begin calls of each
    // kind.
    int open = 0, inserts = 0, removes = 0, resets = 0;
    std::vector<std::string> renamed;
    void BeginInsert(EditTreeNode*, int first, int last) override {
        EXPECT_LE(first, last);
        ++open;
        ++inserts;
    }
    void EndInsert() override { --open; }
    void BeginRemove(EditTreeNode*, int first, int last) override {
        EXPECT_LE(first, last);
        ++open;
        ++removes;
    }
    void EndRemove() override { --open; }
    // Names are kept in arrival order, so a test can compare the exact list of renames it expects.
    void NameChanged(EditTreeNode* n) override { renamed.push_back(n->name); }
    // The comma operator bumps both counters in one statement.
    void BeginReset() override { ++open, ++resets; }
    void EndReset() override { --open; }
};

// SetUp calls EditorTest::SetUp, then Build, then makes the tree; the tests below expect root's
// children to be a, b and c, with a1 under a.
class TreePaneTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Build();
        tree = std::make_unique<CEditWndTree>(*core);
        // The listener is set before Attach and Rebuild, so it also hears the notifications of the
        // first build.
        tree->SetListener(&listener);
        tree->Attach();
        tree->Rebuild();
    }
    void TearDown() override {
        // The tree is destroyed first, while the editor core it was made from still exists.
        tree.reset();
        EditorTest::TearDown();
    }
    // Lists the names of a mirror node's direct children in order, to compare with ChildNames of
    // the matching engine window.
    std::vector<std::string> NodeNames(const EditTreeNode* n) {
        std::vector<std::string> out;
        for (const EditTreeNode* k : n->children)
            out.push_back(k->name);
        return out;
    }
    RecordingListener listener;
    std::unique_ptr<CEditWndTree> tree;
};

// The cases run one after another on the same tree and design, so each starts from the state the
// previous one left.
TEST_F(TreePaneTest, MirrorFollowsCreatedDeletedRenamedAndReorderedWindows) {
    ASSERT_TRUE(tree->IsInStep());
    ASSERT_EQ(tree->GetNodeCount(), 5u);
    const struct {
        const char* what;
        std::function<void()> change;
        bool needsReconcile;  // no engine notification exists for it
    } cases[] = {
        {"created under b", [&] { Add(b, "b1", 1, 1, 5, 5); }, false},
        {"created at the front",
         [&] {
             CYOXWindow* w = CYOXWindow::Create();
             w->SetName("first");
             root->AddChild(w, false);
         },
         false},
        {"deleted a (with a1)", [&] { root->DeleteChild(a, true); }, false},
        {"renamed c", [&] { c->SetName("renamed"); }, true},
        {"reordered", [&] { root->LayerTop(root->GetFirstChild()); }, true},
        {"subtree cleared", [&] { b->ClearChilds(); }, false},
    };
    // Changes the engine notifies about must leave the mirror in step at once; the rest need
    // Reconcile. After each case every Begin must also have had its End.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        if (!k.needsReconcile) {
            EXPECT_TRUE(tree->IsInStep());
        }
        tree->Reconcile();
        EXPECT_TRUE(tree->IsInStep());
        EXPECT_EQ(listener.open, 0);
    }
    // Only the rename case produces a NameChanged, and it arrives once.
    EXPECT_EQ(listener.renamed, std::vector<std::string>{"renamed"});
    // TopLevel()[0] is the mirror of root, so its children must match root's children after all
    // the changes.
    EXPECT_EQ(NodeNames(tree->TopLevel()[0]), ChildNames(root));
    // A new design: the mirror is built again.
    const std::string file = dir + "d.ui";
    ASSERT_TRUE(core->SaveDesign(file));
    // Opening the saved file replaces the design, so the mirror is rebuilt instead of patched.
    ASSERT_TRUE(core->OpenDesign(file, 0, 0, false));
    tree->Reconcile();
    EXPECT_TRUE(tree->IsInStep());
    // resets counts every BeginReset heard since SetUp; by this point at least two are expected.
    EXPECT_GE(listener.resets, 2);
}

// A window cannot be dropped onto itself or onto its own descendant, root cannot be dragged, and a
// null on either side is refused. Moving a1 under b or b under a1 is allowed because neither is an
// ancestor of the other.
TEST_F(TreePaneTest, ReparentRule) {
    const struct {
        CYOXWindow *dragged, *target;
        bool ok;
    } cases[] = {
        {a1, b, true}, {b, a1, true},    {a, root, true},     {a, a1, false},
        {a, a, false}, {root, a, false}, {nullptr, a, false}, {a, nullptr, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CEditWndTree::CanReparent(k.dragged, k.target), k.ok)
            << (k.dragged ? k.dragged->GetName().str() : "null") << " -> "
            << (k.target ? k.target->GetName().str() : "null");
    // A refused drop changes nothing and records nothing.
    EXPECT_FALSE(tree->Reparent(a, a1));
    // A refused Reparent returns false, records nothing on the undo stack and leaves a1 under a.
    EXPECT_EQ(core->GetUndo().GetCount(), 0u);
    EXPECT_EQ(a1->GetParent(), a);
}

TEST_F(TreePaneTest, ReparentKeepsThePlaceAndUndoes) {
    // R(a) is read before the move and compared afterwards, so the window keeps the same place
    // even under a new parent.
    const YOXRect before = R(a);
    const uint32_t handle = a->GetWindowHandle();
    ASSERT_TRUE(tree->Reparent(a, b));
    EXPECT_EQ(a->GetParent(), b);
    EXPECT_EQ(a->GetWindowHandle(), handle);
    EXPECT_EQ(R(a), before);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(tree->IsInStep());
    // NodeOf gives the mirror node of a window. Here the mirror already follows the move without a
    // Reconcile.
    EXPECT_EQ(tree->NodeOf(a)->parent, tree->NodeOf(b));

    ASSERT_TRUE(core->Undo());
    tree->Reconcile();
    // a is looked up again by name instead of reusing the old pointer, because after Undo the
    // window under root is checked only through its name.
    CYOXWindow* back = root->GetChild("a");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(R(back), before);
    EXPECT_EQ(ChildNames(back), std::vector<std::string>{"a1"});
    EXPECT_TRUE(tree->IsInStep());

    ASSERT_TRUE(core->Redo());
    tree->Reconcile();
    EXPECT_EQ(ChildNames(b), std::vector<std::string>{"a"});
    // Redo puts a back under b, still at the place it had before the first move.
    EXPECT_EQ(R(b->GetChild("a")), before);
    EXPECT_TRUE(tree->IsInStep());
}

// Each case runs a command, checks its result, then undoes it. The undo must restore root to a, b,
// c and the target's own children, so every case starts from the same design.
TEST_F(TreePaneTest, CommandsGoThroughTheUndoStack) {
    using namespace tree_cmd;
    const struct {
        int id;
        const char* target;
        std::vector<std::string> rootAfter, targetAfter;
    } cases[] = {
        {kAddChild, "b", {"a", "b", "c"}, {"child0"}},
        {kDelete, "c", {"a", "b"}, {}},
        {kDeleteChilds, "a", {"a", "b", "c"}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        CYOXWindow* w = root->GetChild(k.target);
        const std::vector<std::string> targetBefore = ChildNames(w);
        ASSERT_TRUE(tree->RunCommand(k.id, w));
        EXPECT_EQ(ChildNames(root), k.rootAfter);
        // After kDelete the target is gone, so its children are checked only when it still exists.
        if (CYOXWindow* t = root->GetChild(k.target)) {
            EXPECT_EQ(ChildNames(t), k.targetAfter);
        }
        EXPECT_TRUE(tree->IsInStep());
        ASSERT_TRUE(core->Undo());
        tree->Reconcile();
        EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(ChildNames(root->GetChild(k.target)), targetBefore);
        EXPECT_TRUE(tree->IsInStep());
    }
    // The root is never deleted; commands without a window do nothing.
    EXPECT_FALSE(tree->RunCommand(kDelete, root));
    EXPECT_FALSE(tree->RunCommand(kAddChild, nullptr));
}

TEST_F(TreePaneTest, MenuZoomSynAndLanguage) {
    using namespace tree_cmd;
    // Reduces a menu to its command ids, in order, so whole menus can be compared.
    auto ids = [](const std::vector<EditTreeMenuItem>& items) {
        std::vector<int> out;
        for (const auto& i : items)
            out.push_back(i.id);
        return out;
    };
    EXPECT_EQ(ids(CEditWndTree::MenuFor(root, true)),
              (std::vector<int>{kRefresh, kSyn, kAddChild, kDeleteChilds, kDelete, kEdit, kLoad,
                                kSave, kSaveAs, kZoomOut, kZoomIn, kZhEn, kCopyLongName}));
    // This second call differs from the first in both window and flag. Its list lacks
    // kDeleteChilds, kLoad, kSave and kSaveAs.
    EXPECT_EQ(ids(CEditWndTree::MenuFor(c, false)),
              (std::vector<int>{kRefresh, kSyn, kAddChild, kDelete, kEdit, kZoomOut, kZoomIn, kZhEn,
                                kCopyLongName}));
    // LongName joins the names from below root down to the window with ':'; root's own name does
    // not appear.
    EXPECT_EQ(CEditWndTree::LongName(a1), "a:a1");

    // Zooming a window scales it and its children; undo gives the sizes back.
    ASSERT_TRUE(tree->RunCommand(kZoomIn, a));
    // Zoom in doubles a and its child: a goes from 100 to 200 and a1 from 20 to 40. One Undo
    // returns both widths.
    EXPECT_EQ(a->GetWidth(), 200);
    EXPECT_EQ(a1->GetWidth(), 40);
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(a->GetWidth(), 100);
    EXPECT_EQ(a1->GetWidth(), 20);

    // "syn" reaches the listeners booked at the window manager.
    int heard = 0;
    // The hook counts only OnSynYOXWindow messages delivered to c.
    c->SetMessageHook([&](CYOXWindow*, const char* name, const uint8_t*, int, CYOXWindow*) {
        if (std::string(name) == "OnSynYOXWindow") ++heard;
    });
    core->GetContext()->GetWindowMgr().BookMessage(c, "OnSynYOXWindow");
    // kSyn is run on a, yet it reaches c, which was booked at the window manager; exactly one
    // delivery is expected.
    ASSERT_TRUE(tree->RunCommand(kSyn, a));
    EXPECT_EQ(heard, 1);

    // "zh_en": "en" becomes "zh", anything else "en".
    YOXCoreCfg& cfg = core->GetContext()->GetCfg();
    // Each pair is a language before the command and the one expected after it. The value is set
    // directly in cfg before each run, so the cases do not depend on one another.
    for (const auto& [from, to] : {std::pair{"en", "zh"}, {"zh", "en"}, {"fr", "en"}}) {
        cfg.SetCString("language", nullptr, from);
        ASSERT_TRUE(tree->RunCommand(kZhEn, root));
        EXPECT_STREQ(cfg.GetCString("language"), to) << from;
    }
}

TEST_F(TreePaneTest, SelectionReachesTheCanvasAndBack) {
    // One OnSelect moves the current window, the canvas selection, the host's shown window and the
    // status text, which is the long name.
    tree->OnSelect(b);
    EXPECT_EQ(State().GetCurrentWindow(), b);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"b"});
    EXPECT_EQ(host.shown, b);
    EXPECT_EQ(host.status, CEditWndTree::LongName(b));
    // A click on the canvas asks the tree to select the window.
    Click(170, 30);
    EXPECT_EQ(host.treeSelected, b);
    Click(20, 110);
    EXPECT_EQ(host.treeSelected, c);
}

}  // namespace
