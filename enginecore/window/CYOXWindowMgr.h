#pragma once
// CYOXWindowMgr: owns the root of a context's window tree, the listeners booked on the
// manager itself (broadcast with ProcessMessage), the names that dispatch holds back, and
// the input state. One manager per context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/CYOXBookingTable.h"
#include "window/CYOXInputState.h"

class CYOXContext;
class CYOXMessage;
class CYOXWindow;

class CYOXWindowMgr {
public:
    explicit CYOXWindowMgr(CYOXContext& context);
    ~CYOXWindowMgr();
    CYOXWindowMgr(const CYOXWindowMgr&) = delete;
    CYOXWindowMgr& operator=(const CYOXWindowMgr&) = delete;

    CYOXContext& GetContext() const { return m_context; }

    // ---- Root.
    CYOXWindow* GetRoot() const;
    void SetRoot(CYOXWindow* root);
    // Deletes the root window with its tree (shut-down).
    void DeleteRoot();

    // ---- Bookings on the manager.
    // The window receives name whenever the manager broadcasts it; 0 when already booked.
    int BookMessage(CYOXWindow* window, const char* name);
    // Removes that booking; returns 0.
    int UnBookMessage(CYOXWindow* window, const char* name);
    // Delivers the message to every window booked for name, in booking order.
    int ProcessMessage(const char* name, CYOXMessage& msg, CYOXWindow* sender);
    const CYOXBookingTable& GetBookings() const { return m_bookings; }

    // ---- Blocked names: ProcMessage shows them only to message hooks.
    void BlockMessage(std::string_view name);
    void UnblockMessage(std::string_view name);
    bool IsBlocked(const char* name) const {
        if (m_blocked.empty()) return false;
        return IsBlockedSlow(name);
    }
    const std::vector<std::string>& GetBlockedNames() const { return m_blocked; }

    // ---- Input state.
    CYOXInputState& GetInputState() { return m_input; }
    CYOXWindow* GetModal() const;
    // Makes window the modal window, or clears it for null.
    void SetModal(CYOXWindow* window);
    CYOXWindow* GetCapture() const;
    CYOXWindow* GetFocus() const;

    // Called by window deletion: forgets the window in the input state (and as root).
    void OnWindowDeleted(uint32_t handle);

private:
    bool IsBlockedSlow(const char* name) const;

    CYOXContext& m_context;
    uint32_t m_hRoot = 0;
    CYOXBookingTable m_bookings;
    std::vector<std::string> m_blocked;
    CYOXInputState m_input;
};
