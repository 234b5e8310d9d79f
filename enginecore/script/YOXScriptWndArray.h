#pragma once
// WndArray for scripts: a growable array of windows held by handle, so a window that
// has been deleted and recycled reads back as nothing instead of as another window.

#include <cstdint>
#include <vector>

#include "script/YOXScriptArray.h"

class CYOXContext;
class CYOXWindow;

struct YOXWindowRef {
    CYOXContext* context = nullptr;
    uint32_t handle = 0;

    static YOXWindowRef Of(const CYOXWindow* window);
    // The window while its handle still resolves in its living context, else null.
    CYOXWindow* Resolve() const;
};

class YOXScriptWndArray : public YOXScriptArray<YOXWindowRef> {
public:
    // Window at i; null for a stale entry or an index outside the array.
    CYOXWindow* GetWindow(int i) const;
    bool SetWindow(int i, const CYOXWindow* window) { return set(i, YOXWindowRef::Of(window)); }
    void PushWindow(const CYOXWindow* window) { push(YOXWindowRef::Of(window)); }
    // The entries as engine window pointers (stale entries as null).
    std::vector<CYOXWindow*> ToWindows() const;
    void Assign(const std::vector<CYOXWindow*>& windows);
    // Reads a window list from file (an int32 count, then that many stored windows) into
    // new windows without parent in the current context and appends them. False when the
    // file cannot be read whole; nothing is appended then.
    bool load(const char* file);
};
