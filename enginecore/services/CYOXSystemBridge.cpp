#include "services/CYOXSystemBridge.h"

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
    NotifyHook& slot = m_aNotifyHooks[kind == 0 ? 0 : 1];
    NotifyHook previous = std::move(slot);
    slot = std::move(hook);
    return previous;
}

void CYOXSystemBridge::Notify(std::string_view name, std::string_view data, int kind) {
    const NotifyHook& slot = m_aNotifyHooks[kind == 0 ? 0 : 1];
    if (!slot) return;
    NotifyHook hook = slot;
    hook(name, data);
}
