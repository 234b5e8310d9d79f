#pragma once
// A button whose script reacts to a click: a window with a filled rectangle and a
// LuaLogic that renames the window "clicked" on "OnLClickDown". Used by the editor's test
// state tests with and without a display.

#include <memory>

#include "render/CRenderObject_LuaLogic.h"
#include "render/CRenderObject_Rectangle.h"
#include "window/CYOXWindow.h"

inline CYOXWindow* AddScriptedButton(CYOXWindow* parent, int x, int y, int w, int h) {
    CYOXWindow* button = CYOXWindow::Create();
    button->SetName("button");
    auto rect = std::make_unique<CRenderObject_Rectangle>();
    rect->IsFill = 1;
    rect->FillColor = {255, 40, 90, 255};
    button->AddRender(std::move(rect));
    auto logic = std::make_unique<CRenderObject_LuaLogic>();
    CRenderObject_LuaLogic::Link& link = logic->AddLink();
    link.Msg = "OnLClickDown";
    link.LuaFunc = "onTestButton";
    link.LuaScript = "function onTestButton(w) w:SetName('clicked') end";
    button->AddRender(std::move(logic));
    parent->AddChild(button, true);
    button->SetPos({x, y});
    button->SetWidth(w);
    button->SetHeight(h);
    return button;
}
