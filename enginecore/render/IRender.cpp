#include "render/IRender.h"

#include "common/CYOXMessage.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"

IRender::IRender() = default;
IRender::~IRender() = default;

YOXCoreCfg* IRender::GetCfg() {
    if (!m_pCfg) m_pCfg = std::make_unique<YOXCoreCfg>();
    return m_pCfg.get();
}

bool IRender::RegisterHandler(const char* name, Handler handler) {
    if (!name || !handler) return false;
    bool inserted = false;
    Handler& slot = m_handlers.FindOrInsert(name, &inserted);
    if (!inserted) return false;
    slot = handler;
    return true;
}

void IRender::ProcMessage(CYOXWindow* window, const char* name, CYOXMessage& msg,
                          CYOXWindow* sender) {
    m_pOwner = window;
    if (!window || !name) return;
    // The window (and this object with it) stays in memory while we run, even when a
    // handler deletes it; it only stops receiving.
    CYOXWindow::BusyScope busy(*window);
    if (m_pMessageHook) m_pMessageHook(this, name, window, msg, sender);
    // Most objects answer through their hook alone: no name to look up.
    if (m_handlers.GetCount() == 0 || !window->IsAlive()) return;
    if (Handler* handler = m_handlers.Find(name)) {
        msg.setMode(SM_READ);
        (*handler)(this, name, window, msg, sender);
    }
}
