/*
 * Supplies the editor tests' fixture: FakeHost implements IEditHost by recording what the editor
 * core asks of it, and EditorTest builds a CEditorCore over that host and an in-memory profile.
 * SetUp makes a fresh temporary directory, makes the core's context current through a scope, gives
 * the core a software drawing context and sizes it. TearDown drops the scope before the core it
 * was made from, then deletes the directory. Build() creates the design windows and reloads the
 * window state, and the mouse helpers send named point events through SendPoint, the core's input
 * entry point.
 */
#pragma once
// An editor core on a headless engine: the software drawing context of 800 x 600 (view
// and engine coordinates coincide at scale 1), a recording host and an in-memory profile.
// Build() makes a small design under the root:
//   Root (0,0 400x300)
//     a (10,10 100x50)   a1 (5,5 20x20)
//     b (150,10 100x50)
//     c (10,100 60x40)

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "core/CEditorCore.h"
#include "core/IEditHost.h"
#include "core/IEditorProfile.h"
#include "graphics/CYOXDC.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

// Each override only stores its last argument or counts calls; tests set mods to fake held
// modifier keys and read the other fields to see what the core did.
struct FakeHost : IEditHost {
    unsigned mods = 0;
    std::string status;
    CYOXWindow* shown = nullptr;
    EditCursor cursor = EditCursor::Arrow;
    std::vector<std::string> menu;
    int changes = 0;
    CYOXWindow* treeSelected = nullptr;
    unsigned GetModifiers() override { return mods; }
    void SelectInTree(CYOXWindow* w) override { treeSelected = w; }
    void SetStatusText(const std::string& s) override { status = s; }
    void ShowCurrentWindow(CYOXWindow* w) override { shown = w; }
    void SetCursor(EditCursor c) override { cursor = c; }
    void ShowContextMenu(int, int, const std::vector<std::string>& texts) override { menu = texts; }
    void DesignChanged() override { ++changes; }
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place with a unique name; the trailing slash added below
        // lets tests append file names.
        char pattern[] = "/tmp/yox_editor_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
        core = std::make_unique<CEditorCore>(host, profile);
        scope = std::make_unique<CYOXContextScope>(core->GetContext());
        std::unique_ptr<CYOXDC> dc = YOXCore_CreateDC("Win32DC");
        ASSERT_TRUE(dc);
        ASSERT_TRUE(dc->Init(800, 600, nullptr));
        core->AdoptDC(std::move(dc));
        ASSERT_TRUE(core->OnSize(800, 600));
    }
    void TearDown() override {
        scope.reset();
        core.reset();
        std::filesystem::remove_all(dir);
    }

    CYOXWindow* Add(CYOXWindow* parent, const char* name, int x, int y, int w, int h) {
        CYOXWindow* win = CYOXWindow::Create();
        win->SetName(name);
        parent->AddChild(win, true);
        win->SetPos({x, y});
        win->SetWidth(w);
        win->SetHeight(h);
        return win;
    }
    void Build() {
        root = YOXCore_GetRoot();
        root->SetPos({0, 0});
        root->SetWidth(400);
        root->SetHeight(300);
        a = Add(root, "a", 10, 10, 100, 50);
        a1 = Add(a, "a1", 5, 5, 20, 20);
        b = Add(root, "b", 150, 10, 100, 50);
        c = Add(root, "c", 10, 100, 60, 40);
        // Runs after the windows are added so the window state is reloaded from the finished tree.
        core->GetWndState().OnReload();
    }
    CEditWndState& State() { return core->GetWndState(); }
    void Down(int x, int y) { core->SendPoint("OnLClickDown", x, y); }
    void Move(int x, int y) { core->SendPoint("OnMouseMove", x, y); }
    void Up(int x, int y) { core->SendPoint("OnLClickUp", x, y); }
    // One midpoint move sits between down and up so handlers see a drag in progress; the midpoint
    // uses integer division, e.g. (0,0) to (5,9) passes (2,4).
    void Drag(int x0, int y0, int x1, int y1) {
        Down(x0, y0);
        Move((x0 + x1) / 2, (y0 + y1) / 2);
        Move(x1, y1);
        Up(x1, y1);
    }
    // A click sends no move between down and up.
    void Click(int x, int y) {
        Down(x, y);
        Up(x, y);
    }
    static YOXRect R(CYOXWindow* w) { return w->GetRect(); }
    std::vector<std::string> SelectedNames() {
        std::vector<std::string> names;
        for (CYOXWindow* w : State().GetSelection())
            names.push_back(w->GetName().str());
        return names;
    }
    std::vector<std::string> ChildNames(CYOXWindow* w) {
        std::vector<std::string> names;
        for (CYOXWindow* k = w->GetFirstChild(); k; k = k->GetNextSibling())
            names.push_back(k->GetName().str());
        return names;
    }

    std::string dir;
    FakeHost host;
    CMemoryProfile profile;
    std::unique_ptr<CEditorCore> core;
    std::unique_ptr<CYOXContextScope> scope;
    CYOXWindow *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr, *c = nullptr;
};
