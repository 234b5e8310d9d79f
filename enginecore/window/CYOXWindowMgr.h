#pragma once
// CYOXWindowMgr: owns the root of a context's window tree, the listeners booked on the
// manager itself (broadcast with ProcessMessage), the names that dispatch holds back, and
// the input state. It turns the host's raw pointer and key events into window messages,
// updates the active windows every tick and draws the tree. One manager per context.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/YOXRect.h"
#include "window/CYOXBookingTable.h"
#include "window/CYOXInputState.h"

class CYOXCharDecoder;
class CYOXContext;
class CYOXDC;
class CYOXMessage;
class CYOXWindow;
class CYOXWindowDicMgr;

class CYOXWindowMgr {
public:
    explicit CYOXWindowMgr(CYOXContext& context);
    ~CYOXWindowMgr();
    CYOXWindowMgr(const CYOXWindowMgr&) = delete;
    CYOXWindowMgr& operator=(const CYOXWindowMgr&) = delete;

    CYOXContext& GetContext() const { return m_context; }
    // The manager of the current context (created on first use); null without a context.
    static CYOXWindowMgr* Instance();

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

    // ---- Capture, focus, drag and the pointer (CYOXWindowMgrCapture.cpp).
    // Gives window the capture: raises and makes modal its nearest frame window, tells
    // the old and new capture windows, moves the focus and drives the input method.
    void SetCapture(CYOXWindow* window);
    void SetFocus(CYOXWindow* window);
    CYOXWindow* GetPressed() const;
    CYOXWindow* GetDrag() const;
    void SetDrag(CYOXWindow* window);
    // 1 between a click-down and its click-up, cleared by a long click.
    bool IsClickPending() const { return m_bClickPending; }
    // The modal window's hit test while it is visible, else the root's.
    CYOXWindow* GetWindowUnderPointer(int x, int y);
    // Hovered windows, ancestors first.
    const std::vector<uint32_t>& GetHovered() const { return m_input.hovered; }

    // ---- Cursor window: follows the pointer and is drawn above everything.
    // Returns the previous cursor window.
    CYOXWindow* SetCursor(CYOXWindow* window);
    CYOXWindow* GetCursor() const;

    // ---- Script key-value pairs.
    // The text of key, or "" when the key is missing.
    const char* GetKeyValue(std::string_view key) const;
    void SetKeyValue(std::string_view key, std::string_view text);

    // ---- Input entry points (CYOXWindowMgrInput.cpp). Coordinates are root (screen)
    // pixels; see the .cpp for the return values.
    int InputLClickDown(int x, int y);
    int InputLClickUp(int x, int y);
    int InputLDBClick(int x, int y);
    int InputRClickDown(int x, int y);
    int InputRClickUp(int x, int y);
    int InputRDBClick(int x, int y);
    int InputMouseMove(int x, int y);
    int InputMouseWheel(int x, int y, int delta);
    int InputKeyDown(int key);
    int InputKeyUp(int key);
    // One byte of typed text in the "locale" code page; 1 when a window took a character.
    int InputChar(int byte);

    // ---- Tick and drawing (CYOXWindowMgrUpdate.cpp, CYOXWindowMgrRender.cpp).
    // "OnUpdate" to the active windows (unless "IsNotUpdate"), then long-click detection.
    void Update(uint32_t elapsed);
    // Draws the root, then the cursor window, through the current drawing context.
    void Render();
    void Render(CYOXDC& dc);
    // Draws one window: layer -1 draws every render object, another value only those of
    // that layer. rect replaces the window's own rectangle when given.
    void RenderWindow(CYOXWindow& window, CYOXDC& dc, int layer, const YOXRect* rect = nullptr);
    // How the text service builds and draws a window's text cache (STATUS_IsCharCache).
    struct CharCacheHooks {
        std::function<void(CYOXWindow& window, CYOXDC& dc)> build;
        std::function<void(CYOXWindow& window, CYOXDC& dc)> draw;
    };
    void SetCharCacheHooks(CharCacheHooks hooks) { m_charCache = std::move(hooks); }

private:
    bool IsBlockedSlow(const char* name) const;

    // Pointer bookkeeping (CYOXWindowMgrHover.cpp).
    void LeavePass(int x, int y);
    void Enter(CYOXWindow* window, int x, int y);
    bool IsHovered(const CYOXWindow* window) const;
    void SortHovered();
    void CursorUpkeep(int x, int y);
    // The shared input message, emptied and filled with int32 values.
    CYOXMessage& InputMessage(std::initializer_list<int32_t> values);
    // Sends name with (x, y) to w; returns the execute count after the send.
    int SendXY(CYOXWindow* w, const char* name, int x, int y, CYOXWindow* sender);
    // Broadcasts name with three int32 to the windows booked on the manager.
    void Announce(const char* name, int32_t a, int32_t b, int32_t c);
    int SendButton(const char* message, const char* announcement, bool announceFirst, int x, int y);
    int SendKey(const char* message, const char* announcement, int key, bool down);

    CYOXContext& m_context;
    uint32_t m_hRoot = 0;
    CYOXBookingTable m_bookings;
    std::vector<std::string> m_blocked;
    CYOXInputState m_input;
    bool m_bClickPending = false;
    uint32_t m_hCursor = 0;
    std::map<std::string, std::string, std::less<>> m_keyValues;
    std::unique_ptr<CYOXCharDecoder> m_pCharDecoder;
    CharCacheHooks m_charCache;

    // ==== UI files and window dictionaries (CYOXWindowMgrFiles.cpp) =========================
public:
    // Replaces the root by the window of a UI file; the caller sends "OnLoad". A file that
    // cannot be opened or read whole leaves the current root in place and returns false.
    bool Load(const char* file);
    // Writes the root as a UI file (the previous file is kept as "<file>_bk").
    bool Save(const char* file);
    // Copies the position data of the windows of file onto the running tree.
    void RevisePosInfo(const char* file);
    // The UI file the root was loaded from.
    const std::string& GetFileName() const { return m_strFileName; }
    CYOXWindowDicMgr& GetWindowDicMgr();

private:
    std::string m_strFileName;
    std::shared_ptr<CYOXWindowDicMgr> m_pDicMgr;
    // ==== end of UI files block ===============================================================
};
