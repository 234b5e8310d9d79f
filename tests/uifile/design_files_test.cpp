/*
 * Exercises the window manager's saving and loading of whole designs, the copying of positions
 * from another design file onto the running tree, child lists stored in files, and class
 * dictionaries together with their manager. Expected bytes come from RecordOf on a live window or
 * from WindowRecordBytes, so every check compares a file byte for byte with a known record instead
 * of parsing it. Bare file names are resolved inside the fixture folder dir. Several tests rely on
 * Load remembering the manager's file name and on Save keeping the previous file as name_bk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "render/test_context.h"
#include "services/YOXCoreCfg.h"
#include "uifile/window_record_bytes.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"
#include "window/CYOXWindowDicMgr.h"
#include "window/CYOXWindowMgr.h"

namespace {

using DesignFilesTest = ContextTest;

// Turns record bytes into a string so they can be compared with what ReadFile returns.
std::string AsText(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Files of the folder other than the expected ones (temporary files left behind).
std::vector<std::string> FilesIn(const std::string& dir) {
    // directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Save fails while no root is set. The first save finds no earlier file and writes no backup; the
// second leaves the first content in main.ui_bk and writes the renamed tree over main.ui.
TEST_F(DesignFilesTest, SaveWritesTheRootAndKeepsTheOldFile) {
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    EXPECT_FALSE(mgr.Save("main.ui")) << "no root";
    CYOXWindow* root = NewWindow("root");
    mgr.SetRoot(root);
    root->AddChild(NewWindow("child"));
    ASSERT_TRUE(mgr.Save("main.ui"));
    const std::string first = ReadFile(dir + "main.ui");
    EXPECT_EQ(first, AsText(RecordOf(*root)));
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"main.ui"})) << "no backup of nothing";

    root->SetName("renamed");
    ASSERT_TRUE(mgr.Save("main.ui"));
    EXPECT_EQ(ReadFile(dir + "main.ui"), AsText(RecordOf(*root)));
    EXPECT_EQ(ReadFile(dir + "main.ui_bk"), first);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"main.ui", "main.ui_bk"}));

    // A path with folders is taken as given.
    std::filesystem::create_directory(dir + "sub");
    // A path that has folders is used as it stands and is not placed under dir a second time.
    ASSERT_TRUE(mgr.Save((dir + "sub/other.ui").c_str()));
    EXPECT_EQ(ReadFile(dir + "sub/other.ui"), AsText(RecordOf(*root)));
}

// Load builds a new tree from the file, marks the old root deleted and remembers the file name,
// but sends no OnLoad. The last check shows that the loaded tree serialises to the same record as
// the window it was saved from.
TEST_F(DesignFilesTest, LoadReplacesTheRoot) {
    CYOXWindow* designRoot = NewWindow("design");
    designRoot->AddChild(NewWindow("button"));
    designRoot->AddRender(std::make_unique<TestRender>());
    WriteFile(dir + "a.ui", AsText(RecordOf(*designRoot)));

    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    CYOXWindow* old = NewWindow("old");
    mgr.SetRoot(old);
    ASSERT_TRUE(mgr.Load("a.ui"));
    CYOXWindow* root = mgr.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, old);
    EXPECT_TRUE(old->IsDeleted());
    EXPECT_EQ(root->GetName(), "design");
    EXPECT_EQ(root->GetChild("button")->GetParent(), root);
    EXPECT_EQ(root->GetRenderCount(), 1);
    EXPECT_FALSE(root->IsLoaded()) << "the caller sends OnLoad";
    EXPECT_EQ(mgr.GetFileName(), "a.ui");
    EXPECT_EQ(RecordOf(*root), RecordOf(*designRoot));
}

// The design is first reloaded from good.ui so that the manager remembers that name. A missing
// file, a file cut in half and an empty file must then each fail and leave both the root and the
// remembered name untouched.
TEST_F(DesignFilesTest, AFileThatCannotBeLoadedKeepsTheRunningDesign) {
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    CYOXWindow* root = NewWindow("root");
    mgr.SetRoot(root);
    mgr.Save("good.ui");
    mgr.Load("good.ui");
    // Load replaced the root, so the pointer is read again.
    root = mgr.GetRoot();

    EXPECT_FALSE(mgr.Load("missing.ui"));
    const std::string good = ReadFile(dir + "good.ui");
    WriteFile(dir + "short.ui", good.substr(0, good.size() / 2));
    EXPECT_FALSE(mgr.Load("short.ui"));
    WriteFile(dir + "empty.ui", "");
    EXPECT_FALSE(mgr.Load("empty.ui"));
    EXPECT_EQ(mgr.GetRoot(), root);
    EXPECT_FALSE(root->IsDeleted());
    EXPECT_EQ(mgr.GetFileName(), "good.ui");
}

// The running tree repeats the newer tree's names. RevisePosInfo finds windows by their name path
// and copies layout offsets, hot offsets, ext margins and the extern bit, but it leaves layout
// limits and the root's own position alone.
TEST_F(DesignFilesTest, RevisePosInfoCopiesPositionsOntoTheRunningTree) {
    // The newer file: child "a" moved, grandchild "a:x" moved, child "b" unchanged but its
    // own child "b:y" moved.
    CYOXWindow* newer = NewWindow("root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* ax = NewWindow("x");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* by = NewWindow("y");
    newer->AddChild(a);
    a->AddChild(ax);
    newer->AddChild(b);
    b->AddChild(by);
    a->GetLayout().nLeft = 100;
    a->SetHotOffset(3, 4);
    a->SetExtX(9);
    a->SetBit(STATUS_IsExternWindow);
    ax->GetLayout().nTop = 33;
    by->GetLayout().nBottom = 99;
    by->GetLayout().bPercent = 1;
    a->SetName("a");
    WriteFile(dir + "newer.ui", AsText(RecordOf(*newer)));

    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    mgr.SetRoot(NewWindow("placeholder"));
    mgr.Save("running.ui");
    // Loading running.ui makes it the manager's file, so passing that same name to RevisePosInfo
    // changes nothing.
    ASSERT_TRUE(mgr.Load("running.ui"));  // remembered as the manager's file
    CYOXWindow* running = NewWindow("root");
    CYOXWindow* ra = NewWindow("a");
    CYOXWindow* rax = NewWindow("x");
    CYOXWindow* rb = NewWindow("b");
    CYOXWindow* rby = NewWindow("y");
    running->AddChild(ra);
    ra->AddChild(rax);
    running->AddChild(rb);
    rb->AddChild(rby);
    ra->GetLayout().limitLeft = {1, 2, 1};  // not copied
    running->SetPos({5, 6});
    mgr.SetRoot(running);

    mgr.RevisePosInfo("running.ui");
    // 20 is the left offset every new window starts with, so this shows that nothing was copied.
    EXPECT_EQ(ra->GetLayout().nLeft, 20) << "the manager's own file changes nothing";

    mgr.RevisePosInfo("newer.ui");
    EXPECT_EQ(ra->GetLayout().nLeft, 100);
    EXPECT_EQ(ra->GetHotOffsetX(), 3);
    EXPECT_EQ(ra->GetHotOffsetY(), 4);
    EXPECT_EQ(ra->GetExtX(), 9);
    EXPECT_TRUE(ra->IsExternWnd());
    EXPECT_EQ(ra->GetLayout().limitLeft.nMax, 2) << "limits stay";
    EXPECT_EQ(rax->GetLayout().nTop, 33);
    // b has no changes of its own, yet its child is still visited and updated.
    EXPECT_EQ(rby->GetLayout().nBottom, 99) << "found below an unchanged window";
    EXPECT_EQ(rby->GetLayout().bPercent, 1);
    EXPECT_EQ(running->GetPos(), YOXPoint(5, 6)) << "the root stays where it is";
}

// SaveChildsToFile skips children marked IsNotSerialByParent. LoadChildsFromFile appends the
// loaded windows after the existing children, puts only the new windows into the array and sends
// OnLoad to them.
TEST_F(DesignFilesTest, WindowListsAppendChildrenAndSendOnLoad) {
    CYOXWindow* source = NewWindow("source");
    source->AddChild(NewWindow("one"));
    source->AddChild(NewWindow("two"));
    CYOXWindow* hidden = NewWindow("hidden");
    hidden->SetBit(STATUS_IsNotSerialByParent);
    source->AddChild(hidden);
    ASSERT_TRUE(source->SaveChildsToFile("list.child"));
    const std::string bytes = ReadFile(dir + "list.child");
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00\x00\x00", 4));

    CYOXWindow* target = NewWindow("target");
    target->AddChild(NewWindow("existing"));
    Observe(target);
    WndArray array;
    ASSERT_TRUE(target->LoadChildsFromFile("list.child", &array));
    ASSERT_EQ(target->GetChildCount(), 3);
    EXPECT_EQ(target->GetChildByIndex(1)->GetName(), "one");
    EXPECT_EQ(target->GetChildByIndex(2)->GetName(), "two");
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[0], target->GetChildByIndex(1));
    EXPECT_TRUE(array[0]->IsLoaded());
    EXPECT_TRUE(array[1]->IsLoaded());

    EXPECT_FALSE(target->LoadChildsFromFile("missing.child"));
    WriteFile(dir + "empty.child", "");
    EXPECT_FALSE(target->LoadChildsFromFile("empty.child"));
    // A list cut short by three bytes fails and adds no child, so a damaged list never
    // half-applies.
    WriteFile(dir + "broken.child", bytes.substr(0, bytes.size() - 3));
    EXPECT_FALSE(target->LoadChildsFromFile("broken.child"));
    EXPECT_EQ(target->GetChildCount(), 3) << "a damaged list adds nothing";

    // A window marked IsNotSerialChild loads no children yet reports success and becomes loaded;
    // saving its children writes an empty file even though it now has one.
    CYOXWindow* closed = NewWindow("closed");
    closed->SetBit(STATUS_IsNotSerialChild);
    EXPECT_TRUE(closed->LoadChildsFromFile("list.child"));
    EXPECT_EQ(closed->GetChildCount(), 0);
    EXPECT_TRUE(closed->IsLoaded());
    closed->AddChild(NewWindow("kept"));
    ASSERT_TRUE(closed->SaveChildsToFile("closed.child"));
    EXPECT_EQ(ReadFile(dir + "closed.child"), "");
}

// Three templates, two of them with the same class. Find returns the later Button, CloneClass
// returns a new copy rather than the held template, and an unknown class gives null.
TEST_F(DesignFilesTest, DictionaryTemplatesByClassName) {
    CYOXWindow* holder = NewWindow("holder");
    const char* classes[] = {"Button", "Dialog", "Button"};
    for (int i = 0; i < 3; ++i) {
        CYOXWindow* t = NewWindow(("t" + std::to_string(i)).c_str());
        t->SetClassName(classes[i]);
        holder->AddChild(t);
    }
    ASSERT_TRUE(holder->SaveChildsToFile("ui.cls"));

    CYOXWindowDic dic(*ctx);
    EXPECT_FALSE(dic.Load("nothing.cls"));
    ASSERT_TRUE(dic.Load("ui.cls"));
    EXPECT_EQ(dic.GetName(), "ui.cls");
    ASSERT_EQ(dic.GetTemplates().size(), 3u);
    EXPECT_TRUE(dic.GetTemplates()[0]->IsLoaded());
    EXPECT_EQ(dic.Find("Button")->GetName(), "t2") << "the later template is found";
    CYOXWindow* copy = dic.CloneClass("Dialog");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "t1");
    EXPECT_NE(copy, dic.Find("Dialog"));
    EXPECT_EQ(dic.CloneClass("Nope"), nullptr);

    CYOXWindow* extra = NewWindow("extra");
    extra->SetClassName("Dialog");
    // Add returns the template already held for Dialog instead of taking extra.
    EXPECT_EQ(dic.Add(extra), dic.Find("Dialog")) << "an existing class keeps its template";
    CYOXWindow* dialog = dic.Find("Dialog");
    EXPECT_TRUE(dic.Remove("Dialog"));
    EXPECT_TRUE(dialog->IsDeleted());
    EXPECT_EQ(dic.Find("Dialog"), nullptr);
    EXPECT_EQ(dic.Find("Button")->GetName(), "t2");

    // Saving over an existing file leaves a _bk copy, and the reloaded dictionary has two
    // templates because Dialog was removed.
    ASSERT_TRUE(dic.Save("ui.cls"));
    EXPECT_TRUE(std::filesystem::exists(dir + "ui.cls_bk"));
    CYOXWindowDic again(*ctx);
    ASSERT_TRUE(again.Load("ui.cls"));
    EXPECT_EQ(again.GetTemplates().size(), 2u);
}

// Names take the form file:class. The first lookup loads the file, and later lookups reuse that
// dictionary. A missing colon, an unknown class or an unknown file all give null, and a file that
// fails to load adds no dictionary.
TEST_F(DesignFilesTest, DictionaryManagerLoadsEachFileOnce) {
    CYOXWindow* holder = NewWindow("holder");
    CYOXWindow* t = NewWindow("template");
    t->SetClassName("Item");
    holder->AddChild(t);
    holder->SaveChildsToFile("items.cls");
    ctx->GetCfg().SetCString("language", nullptr, "en");
    ctx->GetCfg().SetCString("DefaultLanguage", nullptr, "zh");

    CYOXWindowDicMgr& dics = ctx->GetWindowMgr().GetWindowDicMgr();
    CYOXWindow* a = dics.CloneClass("items.cls:Item");
    CYOXWindow* b = dics.CloneClass("items.cls:Item");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetName(), "template");
    EXPECT_EQ(dics.GetCount(), 1);
    EXPECT_EQ(dics.CloneClass("items.cls"), nullptr) << "no colon";
    EXPECT_EQ(dics.CloneClass("items.cls:Other"), nullptr);
    EXPECT_EQ(dics.CloneClass("none.cls:Item"), nullptr);
    EXPECT_EQ(dics.GetCount(), 1);
    EXPECT_EQ(dics.GetDicByName("items.cls"), dics.GetDicByName("items.cls"));

    // Language and scale reach the templates.
    CYOXWindow* tpl = dics.GetDicByName("items.cls")->Find("Item");
    Observe(tpl);
    dics.Zoom(2.0f);
    EXPECT_FLOAT_EQ(dics.GetScale(), 2.0f);
    // The template's left offset of 20 is doubled by the zoom factor of 2.0.
    EXPECT_EQ(tpl->GetLayout().nLeft, 40);
    dics.SendLanguage();
    EXPECT_EQ(SeenNames(), (std::vector<std::string>{"template:OnZoom", "template:OnLanguage"}));
}

// design(15) differs from design(11) by the version byte, the layout written for version 15, the
// trailing empty string in the render record and the absent obsolete list. Saving the loaded
// version 11 design must give exactly those bytes.
TEST_F(DesignFilesTest, AnOldDesignIsSavedAtVersion15) {
    // Version 11: no layout-from, no State/SubState of render objects, no TestRender text.
    auto design = [](int version) {
        WindowRecordBytes kid;
        kid.version = version;
        kid.name = "kid";
        kid.layout.valid[2] = 1;  // bottom
        WindowRecordBytes root;
        root.version = version;
        root.name = "root";
        root.children = {kid.Body()};
        Bytes ro = CommonFieldBytes(version, 1, 2, "pic", LayoutBytes{}, 3, -1, -1).i32(9);
        if (version >= 14) ro.str("");
        root.renders = {{"TestRender", ro}};
        if (version <= 12) root.obsolete = {Bytes().i32(7)};
        return root.File();
    };
    WriteFile(dir + "old.ui", design(11).text());
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    ASSERT_TRUE(mgr.Load("old.ui"));
    ASSERT_TRUE(mgr.Save("new.ui"));
    EXPECT_EQ(ReadFile(dir + "new.ui"), design(15).text());
}

TEST_F(DesignFilesTest, SaveLoadSaveGivesTheSameFile) {
    CYOXWindow* root = NewWindow("root");
    root->SetClassName("Main");
    for (int i = 0; i < 3; ++i) {
        CYOXWindow* w = NewWindow(("w" + std::to_string(i)).c_str());
        root->AddChild(w);
        auto t = std::make_unique<TestRender>();
        t->strText = "text" + std::to_string(i);
        w->AddRender(std::move(t));
        w->AddChild(NewWindow("inner"));
        w->GetLayout().nRightSide = 1;
        w->SetMask(1, 2, 3, 4);
    }
    root->GetRect();
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    mgr.SetRoot(root);
    ASSERT_TRUE(mgr.Save("a.ui"));
    ASSERT_TRUE(mgr.Load("a.ui"));
    ASSERT_TRUE(mgr.Save("b.ui"));
    // Saving a tree that was loaded from a saved file must reproduce that file exactly.
    EXPECT_EQ(ReadFile(dir + "a.ui"), ReadFile(dir + "b.ui"));
    // Checks that the compared files are large enough to be meaningful, not trivially equal such
    // as two empty files.
    EXPECT_GT(ReadFile(dir + "a.ui").size(), 500u);
}

}  // namespace
