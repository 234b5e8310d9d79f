/*
 * Turns windows into context-and-handle pairs and back, so the array never stores a window
 * pointer. Of captures the pair, and Resolve looks the handle up again only while its context is
 * alive. GetWindow, ToWindows, Assign and load all go through these two.
 */
#include "script/YOXScriptWndArray.h"

#include "common/CYOXContext.h"
#include "window/CYOXWindow.h"
#include "window/YOXDesignFile.h"
#include "window/YOXRecordView.h"

YOXWindowRef YOXWindowRef::Of(const CYOXWindow* window) {
    if (!window) return {};
    return {window->GetContext(), window->GetWindowHandle()};
}

CYOXWindow* YOXWindowRef::Resolve() const {
    // A zero handle is the empty reference that Of gives for null, and a context that is no longer
    // alive is never asked to look anything up.
    if (!context || handle == 0 || !CYOXContext::IsAlive(context)) return nullptr;
    return context->FromHandle(handle);
}

CYOXWindow* YOXScriptWndArray::GetWindow(int i) const {
    const YOXWindowRef* ref = at(i);
    return ref ? ref->Resolve() : nullptr;
}

std::vector<CYOXWindow*> YOXScriptWndArray::ToWindows() const {
    std::vector<CYOXWindow*> windows;
    windows.reserve(Values().size());
    for (const YOXWindowRef& ref : Values())
        windows.push_back(ref.Resolve());
    return windows;
}

void YOXScriptWndArray::Assign(const std::vector<CYOXWindow*>& windows) {
    // Assign replaces the contents rather than appending to them.
    zero_size();
    for (CYOXWindow* w : windows)
        PushWindow(w);
}

bool YOXScriptWndArray::load(const char* file) {
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context || !file) return false;
    std::vector<uint8_t> bytes;
    if (!yox::ReadDesignFile(context->GetFileSystem(), file, bytes) || bytes.empty()) return false;
    CYOXViewArchive ar(bytes.data(), static_cast<int>(bytes.size()), kArchiveVersion);
    std::vector<CYOXWindow*> loaded;
    // When the read fails, the windows made so far are deleted, so the array stays as it was.
    if (!yox::ReadWindowList(ar, *context, loaded)) {
        yox::DeleteWindows(loaded);
        return false;
    }
    for (CYOXWindow* w : loaded)
        PushWindow(w);
    return true;
}
