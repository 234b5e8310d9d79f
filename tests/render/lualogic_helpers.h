#pragma once
// Fixture of the script-linked logic tests: an engine context with its Lua host, the
// message boxes of the test recorded, and a few global Lua functions that look into the
// engine objects scripts receive:
//   TestName(window)            the window's name, nil for nil or a forgotten window
//   TestMsgInt(message)         the first int32 of the message, nil when unreadable
//   TestDelete(window)          deletes the window
//   TestDelRender(window, i)    removes the window's render object i (0 = first)
// The classes "CYOXWindow" and "CYOXMessage" are registered when the bindings have not.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/test_context.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXMessageBox.h"

class LuaLogicTest : public ContextTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs Lua source; fails the test on an error.
    void Run(const std::string& source);
    // tostring() of a Lua expression.
    std::string Eval(const std::string& expression);
    // Writes root/name.
    void WriteRootFile(const std::string& name, const std::string& bytes);
    // A window named name carrying a new LuaLogic (in *logic), not attached yet; the
    // manager gets a root window "root" when it has none.
    CYOXWindow* WindowWithLogic(const char* name, class CRenderObject_LuaLogic** logic);

    struct Box {
        std::string title, text;
    };
    CYOXScriptHost* host = nullptr;
    std::vector<Box> boxes;

private:
    yox::MessageBoxSink m_previousSink;
};
