/*
 * Provides shared test doubles. RecordingRender copies each message its class hook is offered into
 * seen and the shared log, then runs an optional action. WindowTest gives each test a fresh
 * current context whose invalidate callback fills invalidated, and on teardown restores the
 * previous context.
 */
#include "window_test_helpers.h"

#include <cstring>

#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindowMgr.h"

RecordingRender::RecordingRender(std::string l, EventLog* log, int* destroyed)
    : label(std::move(l)), m_pLog(log), m_pDestroyed(destroyed) {
    // Installing the class hook here makes every recorder record without any per-window hook.
    SetName(label.c_str());
    SetMessageHook(&RecordingRender::Hook);
}

RecordingRender::~RecordingRender() {
    // The counter lives in the fixture, outside the context, so a test can count recorders
    // destroyed along with their windows.
    if (m_pDestroyed) ++*m_pDestroyed;
}

void RecordingRender::Hook(IRender* self, const char* name, CYOXWindow* w, CYOXMessage& msg,
                           CYOXWindow* sender) {
    auto* r = static_cast<RecordingRender*>(self);
    // Copies the whole buffer and the cursor at delivery, so a test can read the arguments after
    // the message is gone.
    Delivery d{r->label,
               name,
               w,
               sender,
               msg.getMsgPos(),
               std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize())};
    r->seen.push_back(std::move(d));
    if (r->m_pLog) r->m_pLog->push_back(r->label + ":" + name);
    if (r->action && s_bActionsEnabled) {
        // Calling a copy keeps the running function alive if the action assigns r->action.
        Action a = r->action;  // the action may replace itself
        a(*r, name, w, msg, sender);
    }
}

RecordingRender* AddRecorder(CYOXWindow* w, const std::string& label, EventLog* log,
                             int* destroyed) {
    // The raw pointer is taken before ownership moves to the window. If AddRender refuses, the
    // caller gets null.
    auto r = std::make_unique<RecordingRender>(label, log, destroyed);
    RecordingRender* raw = r.get();
    return w->AddRender(std::move(r)) ? raw : nullptr;
}

CYOXWindow::MessageHook RecordingHook(EventLog* log) {
    return [log](CYOXWindow* w, const char* name, const uint8_t*, int, CYOXWindow*) {
        log->push_back("hook:" + w->GetName().str() + ":" + name);
    };
}

void WindowTest::SetUp() {
    RecordingRender::s_bActionsEnabled = true;
    ctx = CYOXContext::Create();
    m_pPrevious = CYOXContext::SetCurrent(ctx);
    ctx->SetInvalidateCallback([this](const YOXRect& r) { invalidated.push_back(r); });
}

void WindowTest::TearDown() {
    // Hooks installed by a test capture its locals, which are gone by now.
    CYOXSystemBridge& bridge = ctx->GetSystemBridge();
    // Clearing these hooks keeps the context teardown from calling lambdas whose captured locals
    // have already gone.
    bridge.addChildHook = nullptr;
    bridge.deleteChildHook = nullptr;
    bridge.SetNotifyHook(0, nullptr);
    bridge.SetNotifyHook(1, nullptr);
    RecordingRender::s_bActionsEnabled = false;
    // The previous context is made current again before this one is freed, so the freed context is
    // never current.
    CYOXContext::SetCurrent(m_pPrevious);
    CYOXContext::Free(ctx);
}

CYOXWindow* WindowTest::NewWindow(const char* name) {
    CYOXWindow* w = CYOXWindow::Create();
    w->SetName(name);
    return w;
}

CYOXWindow* WindowTest::NewRoot(const char* name, const YOXRect& rect) {
    CYOXWindow* w = NewWindow(name);
    // The rectangle is applied as raw offsets, then the window is marked dirty and registered as
    // the manager's root.
    w->NormalAligned(rect);
    w->SetDirty();
    ctx->GetWindowMgr().SetRoot(w);
    return w;
}

CYOXMessage WindowTest::IntMessage(std::initializer_list<int32_t> values) {
    CYOXMessage msg;
    for (int32_t v : values)
        msg.SerialInt(v);
    return msg;
}

std::vector<int32_t> WindowTest::ReadInts(const std::vector<uint8_t>& bytes) {
    // Reads size / 4 int32 values in byte order, ignoring trailing bytes; for example, 5 bytes
    // give one value. memcpy avoids misaligned reads from the byte buffer.
    std::vector<int32_t> out(bytes.size() / 4);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}
