#include "window/CYOXWindowMgr.h"

#include <algorithm>
#include <cstring>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXWindow.h"

CYOXWindowMgr::CYOXWindowMgr(CYOXContext& context) : m_context(context) {}

CYOXWindowMgr::~CYOXWindowMgr() = default;

CYOXWindow* CYOXWindowMgr::GetRoot() const {
    return m_context.FromHandle(m_hRoot);
}

void CYOXWindowMgr::SetRoot(CYOXWindow* root) {
    m_hRoot = root && !root->IsDeleted() ? root->GetWindowHandle() : 0;
}

void CYOXWindowMgr::DeleteRoot() {
    if (CYOXWindow* root = GetRoot()) root->Delete();
    m_hRoot = 0;
}

int CYOXWindowMgr::BookMessage(CYOXWindow* window, const char* name) {
    if (!window || !name || window->IsDeleted()) return 0;
    return m_bookings.Book(name, {}, window->GetWindowHandle());
}

int CYOXWindowMgr::UnBookMessage(CYOXWindow* window, const char* name) {
    if (window && name) m_bookings.Unbook(name, {}, window->GetWindowHandle());
    return 0;
}

int CYOXWindowMgr::ProcessMessage(const char* name, CYOXMessage& msg, CYOXWindow* sender) {
    if (!name) return 0;
    const CYOXBookingTable::List* list = m_bookings.Find(name);
    if (!list) return 0;
    CYOXBookingTable::Walk walk(m_bookings);
    for (const CYOXBookingTable::Entry& e : *list) {
        if (e.handle == 0) continue;
        msg.setMode(SM_READ);
        if (CYOXWindow* w = m_context.FromHandle(e.handle))
            w->ProcMessage(name, msg, sender, false);
    }
    return 0;
}

void CYOXWindowMgr::BlockMessage(std::string_view name) {
    if (std::find(m_blocked.begin(), m_blocked.end(), name) == m_blocked.end())
        m_blocked.emplace_back(name);
}

void CYOXWindowMgr::UnblockMessage(std::string_view name) {
    m_blocked.erase(std::remove(m_blocked.begin(), m_blocked.end(), name), m_blocked.end());
}

bool CYOXWindowMgr::IsBlockedSlow(const char* name) const {
    if (!name) return false;
    for (const std::string& b : m_blocked)
        if (std::strcmp(b.c_str(), name) == 0) return true;
    return false;
}

CYOXWindow* CYOXWindowMgr::GetModal() const {
    return m_context.FromHandle(m_input.hModal);
}

void CYOXWindowMgr::SetModal(CYOXWindow* window) {
    m_input.hModal = window && !window->IsDeleted() ? window->GetWindowHandle() : 0;
}

CYOXWindow* CYOXWindowMgr::GetCapture() const {
    return m_context.FromHandle(m_input.hCapture);
}

CYOXWindow* CYOXWindowMgr::GetFocus() const {
    return m_context.FromHandle(m_input.hFocus);
}

void CYOXWindowMgr::OnWindowDeleted(uint32_t handle) {
    m_input.Forget(handle);
    if (m_hRoot == handle) m_hRoot = 0;
}
