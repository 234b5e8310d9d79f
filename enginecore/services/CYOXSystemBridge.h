#pragma once
// CYOXSystemBridge: where the engine meets its host. Holds the host hook table (the
// editor keeps its tree pane in step through the child hooks), the key-state array, the
// system notifications (immediate and queued) and the system-API table.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "services/CYOXNotifyQueue.h"
#include "services/CYOXSystemAPITable.h"

class CYOXWindow;

class CYOXSystemBridge {
public:
    using ChildHook = std::function<void(CYOXWindow* parent, CYOXWindow* child)>;
    using InputMethodHook = std::function<void(bool open, const char* text)>;
    using KeyTranslationHook = std::function<int(int nativeKey)>;
    using NotifyHook = std::function<void(std::string_view name, std::string_view data)>;
    // Shows the platform keyboard for an edit box: its input type and return type.
    using KeyboardHook = std::function<void(int inputType, int returnType)>;
    // Where the input method's composition and candidate window should go: the caret of
    // the focused edit box in screen pixels (left, top, width, height).
    using InputRectHook = std::function<void(int x, int y, int width, int height)>;

    // ---- Host hook table (each entry may be empty).
    InputMethodHook inputMethodHook;
    KeyTranslationHook keyTranslationHook;
    ChildHook deleteChildHook;
    ChildHook addChildHook;
    KeyboardHook keyboardHook;
    InputRectHook inputRectHook;

    // Calls the add-child / delete-child hook when one is installed.
    void CallAddChild(CYOXWindow* parent, CYOXWindow* child);
    void CallDeleteChild(CYOXWindow* parent, CYOXWindow* child);

    // ---- System notifications.
    // Receivers of notifications of kind 0 and of any other kind; returns the previous one.
    NotifyHook SetNotifyHook(int kind, NotifyHook hook);
    // Delivers a notification at once on the calling (UI) thread: kind 0 goes to the
    // kind-0 hook, any other kind to the kind-1 hook; then the callback's function runs
    // with (name, data), its context current.
    void Notify(std::string_view name, std::string_view data, int kind,
                const CYOXNotifyCallback* callback = nullptr);
    // Any thread: queues a copy for DrainNotifications.
    void PostNotify(std::string_view name, std::string_view data, int kind,
                    CYOXNotifyCallback callback = {});
    // UI thread, once per tick: delivers the queued notifications in order, including
    // those posted while it runs. No lock is held during a delivery, so a posting
    // thread never waits for a script.
    void DrainNotifications();
    size_t GetQueuedNotifyCount() const { return m_notifyQueue.Size(); }

    // ---- System APIs (UI thread).
    bool RegisterSystemAPI(std::string_view name, CYOXSystemAPITable::Function function) {
        return m_systemAPIs.Register(name, std::move(function));
    }
    bool FindSystemAPI(std::string_view name) const { return m_systemAPIs.Find(name); }
    std::string* CallSystemAPI(std::string_view name, std::string_view argument,
                               std::string* buffer = nullptr) {
        return m_systemAPIs.Call(name, argument, buffer);
    }

    // ---- Key states: one byte per engine key code 1..255 at index code - 1; 255 while
    // the key is down.
    std::array<uint8_t, 255> keyState{};

private:
    NotifyHook m_aNotifyHooks[2];
    CYOXNotifyQueue m_notifyQueue;
    CYOXSystemAPITable m_systemAPIs;
};
