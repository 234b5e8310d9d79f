#pragma once
// A design of 10,000 windows (1 root, 99 panels of 100 windows) in a headless editor core,
// shared by the window tree benchmarks.
#include <memory>
#include <string>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "core/CEditWndTree.h"
#include "core/CEditorCore.h"
#include "core/IEditHost.h"
#include "core/IEditorProfile.h"
#include "graphics/CYOXDC.h"
#include "window/CYOXWindow.h"

namespace treebench {

struct QuietHost : IEditHost {};

// Counts what a view model hears, so the notifications are part of the cost.
struct CountingListener : IEditTreeListener {
    long events = 0;
    void BeginInsert(EditTreeNode*, int, int) override { ++events; }
    void EndInsert() override { ++events; }
    void BeginRemove(EditTreeNode*, int, int) override { ++events; }
    void EndRemove() override { ++events; }
    void NameChanged(EditTreeNode*) override { ++events; }
    void BeginReset() override { ++events; }
    void EndReset() override { ++events; }
};

struct Design {
    QuietHost host;
    CMemoryProfile profile;
    std::unique_ptr<CEditorCore> core;
    Design() {
        core = std::make_unique<CEditorCore>(host, profile);
        CYOXContextScope scope(core->GetContext());
        std::unique_ptr<CYOXDC> dc = YOXCore_CreateDC("Win32DC");
        dc->Init(640, 480, nullptr);
        core->AdoptDC(std::move(dc));
        core->OnSize(640, 480);
        CYOXWindow* root = YOXCore_GetRoot();
        for (int p = 0; p < 99; ++p) {
            CYOXWindow* panel = CYOXWindow::Create();
            panel->SetName("panel" + std::to_string(p));
            root->AddChild(panel, true);
            for (int c = 0; c < 100; ++c) {
                CYOXWindow* cell = CYOXWindow::Create();
                cell->SetName("cell" + std::to_string(c));
                panel->AddChild(cell, true);
            }
        }
    }
};

}  // namespace treebench
