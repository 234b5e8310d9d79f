/*
 * Runs the host's child hooks and two notification hooks. Notifications queued from any thread are
 * moved onto the draining thread by replaying each one through Notify.
 */
#include "services/CYOXSystemBridge.h"

#include <optional>
#include <utility>

#include "common/CYOXContext.h"

// Hooks are copied before the call so a hook may replace itself while it runs.

void CYOXSystemBridge::CallAddChild(CYOXWindow* parent, CYOXWindow* child) {
    if (!addChildHook) return;
    ChildHook hook = addChildHook;
    hook(parent, child);
}

void CYOXSystemBridge::CallDeleteChild(CYOXWindow* parent, CYOXWindow* child) {
    if (!deleteChildHook) return;
    ChildHook hook = deleteChildHook;
    hook(parent, child);
}

CYOXSystemBridge::NotifyHook CYOXSystemBridge::SetNotifyHook(int kind, NotifyHook hook) {
    // Any nonzero kind shares slot 1: kinds 1, 2 and -1 all replace the same hook.
    NotifyHook& slot = m_aNotifyHooks[kind == 0 ? 0 : 1];
    NotifyHook previous = std::move(slot);
    slot = std::move(hook);
    return previous;
}

void CYOXSystemBridge::Notify(std::string_view name, std::string_view data, int kind,
                              const CYOXNotifyCallback* callback) {
    // Both the hook and the callback run inside this scope, which lasts until Notify returns;
    // without a callback context, no scope is made.
    std::optional<CYOXContextScope> scope;
    if (callback && callback->context) scope.emplace(callback->context);
    const NotifyHook& slot = m_aNotifyHooks[kind == 0 ? 0 : 1];
    if (slot) {
        NotifyHook hook = slot;
        hook(name, data);
    }
    if (callback && callback->function) callback->function(name, data);
}

void CYOXSystemBridge::PostNotify(std::string_view name, std::string_view data, int kind,
                                  CYOXNotifyCallback callback) {
    m_notifyQueue.Push(
        CYOXNotifyEntry{std::string(name), std::string(data), kind, std::move(callback)});
}

void CYOXSystemBridge::DrainNotifications() {
    CYOXNotifyEntry entry;
    while (m_notifyQueue.Pop(entry)) {
        Notify(entry.name, entry.data, entry.kind, &entry.callback);
        // Resetting the entry releases the delivered notification's strings and callback before
        // the next Pop.
        entry = {};
    }
}
