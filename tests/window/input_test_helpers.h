#pragma once
// Fixture for the window manager's input tests: a root of 1000 x 1000 at the origin, a
// clock the test moves, and one log of every message the watched windows receive, as
// "window.Message(int32 args)<sender".

#include <initializer_list>
#include <string>
#include <vector>

#include "window/CYOXWindowMgr.h"
#include "window_test_helpers.h"

class InputTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A watched child of parent covering rect in screen pixels (parent placed at its own
    // rectangle).
    CYOXWindow* Child(CYOXWindow* parent, const char* name, const YOXRect& rect);
    // Logs every message w receives.
    void Watch(CYOXWindow* w);
    // A window outside the tree booked on the manager for every input announcement.
    CYOXWindow* Monitor();
    // The log so far, emptied.
    std::vector<std::string> Take();
    // Makes w consume (increment the execute count of) every message named name.
    static void Consume(CYOXWindow* w, const char* name);

    CYOXWindowMgr& mgr() { return ctx->GetWindowMgr(); }

    CYOXWindow* root = nullptr;
    uint64_t now = 0;  // the clock's time base
    std::vector<std::string> events;
};

using Log = std::vector<std::string>;
