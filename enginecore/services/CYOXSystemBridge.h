#pragma once
// CYOXSystemBridge: where the engine meets its host. Holds the host hook table (the
// editor keeps its tree pane in step through the child hooks), the key-state array and
// the immediate system notifications. The queued notifications and the system-API table
// join it with the script host.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class CYOXWindow;

class CYOXSystemBridge {
public:
    using ChildHook = std::function<void(CYOXWindow* parent, CYOXWindow* child)>;
    using InputMethodHook = std::function<void(bool open, const char* text)>;
    using KeyTranslationHook = std::function<int(int nativeKey)>;
    using NotifyHook = std::function<void(std::string_view name, std::string_view data)>;

    // ---- Host hook table (each entry may be empty).
    InputMethodHook inputMethodHook;
    KeyTranslationHook keyTranslationHook;
    ChildHook deleteChildHook;
    ChildHook addChildHook;

    // Calls the add-child / delete-child hook when one is installed.
    void CallAddChild(CYOXWindow* parent, CYOXWindow* child);
    void CallDeleteChild(CYOXWindow* parent, CYOXWindow* child);

    // ---- System notifications.
    // Receivers of notifications of kind 0 and of any other kind; returns the previous one.
    NotifyHook SetNotifyHook(int kind, NotifyHook hook);
    // Delivers a notification at once on the calling (UI) thread: kind 0 goes to the
    // kind-0 hook, any other kind to the kind-1 hook.
    void Notify(std::string_view name, std::string_view data, int kind);

    // ---- Key states: one byte per engine key code 1..255 at index code - 1; 255 while
    // the key is down.
    std::array<uint8_t, 255> keyState{};

private:
    NotifyHook m_aNotifyHooks[2];
};
