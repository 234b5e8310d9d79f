/*
 * Fixture methods for the input tests. SetUp makes the context clock read the test's now field,
 * then builds and watches a 1000 by 1000 root. Child turns screen rectangles into offsets from the
 * parent's top-left. Watch hooks a window so that every message it receives becomes one text line
 * in events. Monitor books a window outside the tree on the manager for ten system input messages.
 * Take drains the log, and Consume adds a recorder that marks one named message as handled.
 */
#include "input_test_helpers.h"

#include <cstring>

#include "common/CYOXMessage.h"
#include "window/YOXMessageNames.h"

void InputTest::SetUp() {
    WindowTest::SetUp();
    // The clock reads now through the captured fixture, so tests move time by assigning to now.
    ctx->GetClock().SetSource([this] { return now; });
    ctx->GetClock().Now();  // starts the clock at 0
    // Rectangles are given as left, right, top, bottom.
    root = NewRoot("root", {0, 1000, 0, 1000});
    Watch(root);
}

void InputTest::TearDown() {
    WindowTest::TearDown();
}

CYOXWindow* InputTest::Child(CYOXWindow* parent, const char* name, const YOXRect& rect) {
    CYOXWindow* w = NewWindow(name);
    parent->AddChild(w);
    const YOXRect p = parent->GetRect();
    // Converts screen pixels to offsets from the parent's top-left. With the parent at (100, 100),
    // a rectangle starting at x 150 gets left offset 50.
    w->NormalAligned(
        {rect.left - p.left, rect.right - p.left, rect.top - p.top, rect.bottom - p.top});
    // Marks the window dirty so GetRect recomputes from the new layout, and the check compares
    // against what was asked.
    w->SetDirty();
    EXPECT_EQ(w->GetRect(), rect);
    Watch(w);
    return w;
}

void InputTest::Watch(CYOXWindow* w) {
    w->SetMessageHook([this](CYOXWindow* win, const char* name, const uint8_t* bytes, int size,
                             CYOXWindow* sender) {
        std::string line = win->GetName().str() + "." + name + "(";
        // The payload is read as consecutive int32 values, and a tail shorter than 4 bytes is
        // dropped: 9 bytes give two values.
        for (int i = 0; i + 4 <= size; i += 4) {
            int32_t v;
            std::memcpy(&v, bytes + i, 4);
            line += (i ? "," : "") + std::to_string(v);
        }
        // A message with no sender is logged with "-".
        line += ")<" + (sender ? sender->GetName().str() : std::string("-"));
        events.push_back(line);
    });
}

CYOXWindow* InputTest::Monitor() {
    CYOXWindow* m = NewWindow("mon");
    Watch(m);
    for (const char* name : {YOXMsg::OnSysLClickDown, YOXMsg::OnSysLClickUp, YOXMsg::OnSysLDBClick,
                             YOXMsg::OnSysRClickDown, YOXMsg::OnSysRClickUp, YOXMsg::OnSysRDBClick,
                             YOXMsg::OnSysMouseMove, YOXMsg::OnSysMouseWheel, YOXMsg::OnSysKeyDown,
                             YOXMsg::OnSysKeyUp})
        mgr().BookMessage(m, name);
    return m;
}

std::vector<std::string> InputTest::Take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
}

void InputTest::Consume(CYOXWindow* w, const char* name) {
    // The recorder is named after the message it consumes, so each Consume call adds its own
    // recorder.
    RecordingRender* r = AddRecorder(w, std::string("consume-") + name, nullptr);
    const std::string wanted = name;
    r->action = [wanted](RecordingRender&, const char* n, CYOXWindow*, CYOXMessage& msg,
                         CYOXWindow*) {
        // Only the named message has its execute count raised; every other message passes the
        // recorder unchanged.
        if (wanted == n) msg.IncExecuteCount();
    };
}
