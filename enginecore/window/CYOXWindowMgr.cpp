/*
 * Implements the window manager's root, its own booking table, the blocked names, the input-state
 * lookups and the script key-value pairs. Each window it refers to (root, modal, capture, focus,
 * pressed, drag, cursor) is kept as a handle and resolved through the context on every get, so a
 * handle the context no longer resolves yields null. OnWindowDeleted clears a deleted window from
 * the input state and from the root.
 */
#include "window/CYOXWindowMgr.h"

#include <algorithm>
#include <cstring>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXCharDecoder.h"
#include "window/CYOXWindow.h"

CYOXWindowMgr::CYOXWindowMgr(CYOXContext& context) : m_context(context) {}

CYOXWindowMgr* CYOXWindowMgr::Instance() {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? &context->GetWindowMgr() : nullptr;
}

CYOXWindowMgr::~CYOXWindowMgr() = default;

CYOXWindow* CYOXWindowMgr::GetRoot() const {
    return m_context.FromHandle(m_hRoot);
}

void CYOXWindowMgr::SetRoot(CYOXWindow* root) {
    // A null or deleted window is stored as 0, leaving no root.
    m_hRoot = root && !root->IsDeleted() ? root->GetWindowHandle() : 0;
}

void CYOXWindowMgr::DeleteRoot() {
    if (CYOXWindow* root = GetRoot()) root->Delete();
    m_hRoot = 0;
}

int CYOXWindowMgr::BookMessage(CYOXWindow* window, const char* name) {
    if (!window || !name || window->IsDeleted()) return 0;
    // Bookings on the manager have an empty handler name; ProcessMessage delivers them under the
    // broadcast name itself.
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
    // Each recipient gets the message in read mode with unconditional false; recipients that no
    // longer resolve are skipped.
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
    // A name is stored once, however often it is blocked.
    if (std::find(m_blocked.begin(), m_blocked.end(), name) == m_blocked.end())
        m_blocked.emplace_back(name);
}

void CYOXWindowMgr::UnblockMessage(std::string_view name) {
    m_blocked.erase(std::remove(m_blocked.begin(), m_blocked.end(), name), m_blocked.end());
}

// A linear strcmp scan, only reached through IsBlocked when at least one name is blocked.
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

CYOXWindow* CYOXWindowMgr::GetPressed() const {
    CYOXWindow* w = m_context.FromHandle(m_input.hPressed);
    return w && !w->IsDeleted() ? w : nullptr;
}

CYOXWindow* CYOXWindowMgr::GetDrag() const {
    CYOXWindow* w = m_context.FromHandle(m_input.hDrag);
    return w && !w->IsDeleted() ? w : nullptr;
}

void CYOXWindowMgr::SetDrag(CYOXWindow* window) {
    m_input.hDrag = window && !window->IsDeleted() ? window->GetWindowHandle() : 0;
}

CYOXWindow* CYOXWindowMgr::GetWindowUnderPointer(int x, int y) {
    CYOXWindow* modal = GetModal();
    // The modal window counts only while it resolves, is not deleted and is visible. Otherwise the
    // modal handle is cleared here as a side effect, and the root's hit test is used.
    if (modal && !modal->IsDeleted() && modal->IsVisible()) return modal->HitTest(x, y, true);
    m_input.hModal = 0;
    CYOXWindow* root = GetRoot();
    return root ? root->HitTest(x, y, true) : nullptr;
}

CYOXWindow* CYOXWindowMgr::SetCursor(CYOXWindow* window) {
    // Read before the handle is replaced; null when the previous cursor window is gone or deleted.
    CYOXWindow* previous = GetCursor();
    m_hCursor = window && !window->IsDeleted() ? window->GetWindowHandle() : 0;
    return previous;
}

CYOXWindow* CYOXWindowMgr::GetCursor() const {
    CYOXWindow* w = m_context.FromHandle(m_hCursor);
    return w && !w->IsDeleted() ? w : nullptr;
}

const char* CYOXWindowMgr::GetKeyValue(std::string_view key) const {
    auto it = m_keyValues.find(key);
    // The pointer refers to the stored string, so a later SetKeyValue on the same key may
    // invalidate it.
    return it == m_keyValues.end() ? "" : it->second.c_str();
}

void CYOXWindowMgr::SetKeyValue(std::string_view key, std::string_view text) {
    // The lookup takes the string_view directly through std::less<>, so no key string is built
    // unless the key is new.
    auto it = m_keyValues.find(key);
    if (it == m_keyValues.end())
        m_keyValues.emplace(std::string(key), std::string(text));
    else
        it->second.assign(text);
}
