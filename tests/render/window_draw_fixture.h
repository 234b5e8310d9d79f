#pragma once
// The drawing fixture with a window tree: a root window as large as the frame, and helpers
// that add placed windows and fill them with a colour.
#include <memory>

#include "render/CRenderObject_Rectangle.h"
#include "render/CYOXRenderRegistry.h"
#include "render/widgets_draw_helpers.h"
#include "window/CYOXWindowMgr.h"

namespace yoxtest {

class WindowDrawTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        YOXRegisterRenderClasses();
        root = Window("root", nullptr, 0, 0, kW, kH);
        ctx->GetWindowMgr().SetRoot(root);
    }
    // A window at (x, y) of size w x h under parent (none for a root).
    CYOXWindow* Window(const char* name, CYOXWindow* parent, int x, int y, int w, int h) {
        CYOXWindow* win = NewWindow(name);
        if (parent) parent->AddChild(win);
        CYOXLayout& l = win->GetLayout();
        l.nLeft = x, l.nRight = x + w, l.nTop = y, l.nBottom = y + h;
        win->SetDirty();
        return win;
    }
    // An opaque filled rectangle over the whole window.
    void Fill(CYOXWindow* w, YOXColor c) {
        auto r = std::make_unique<CRenderObject_Rectangle>();
        r->IsFill = 1;
        r->FillColor = {uint8_t(YOXColorR(c)), uint8_t(YOXColorG(c)), uint8_t(YOXColorB(c)), 255};
        w->AddRender(std::move(r));
    }
    CYOXWindow* root = nullptr;
};

}  // namespace yoxtest
