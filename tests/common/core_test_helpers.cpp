/*
 * Gives each test a fresh context made current, a clock that reads the fixture's now field, and
 * the recording drawing context made current. TearDown puts the previous drawing context back,
 * frees the context, and only then restores the previously current context.
 */
#include "core_test_helpers.h"

#include "common/YOXDCRegistry.h"
#include "window/CYOXWindow.h"

void CoreTest::SetUp() {
    ctx = CYOXContext::Create();
    m_pPrevious = CYOXContext::SetCurrent(ctx);
    ctx->GetClock().SetSource([this] { return now; });
    ctx->GetClock().Now();  // the clock starts at 0
    dc.logState = false;
    m_pPreviousDC = YOXSetCurrentDC(&dc);
}

void CoreTest::TearDown() {
    YOXSetCurrentDC(m_pPreviousDC);
    CYOXContext::Free(ctx);
    CYOXContext::SetCurrent(m_pPrevious);
}

CYOXWindow* CoreTest::Logged(const char* name) {
    CYOXWindow* w = CYOXWindow::Create();
    w->SetName(name);
    w->SetMessageHook(
        [this](CYOXWindow* win, const char* message, const uint8_t*, int, CYOXWindow*) {
            events.push_back(win->GetName().str() + "." + message);
        });
    return w;
}

// Swapping hands back the events logged so far and leaves the log empty.
std::vector<std::string> CoreTest::Take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
}
