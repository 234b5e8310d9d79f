#pragma once
// IEditHost: what the editing states ask of the desktop shell. The Qt program implements
// it; tests use a recording fake. Every call has a harmless default.

#include <string>
#include <vector>

class CYOXWindow;

// Modifier keys held during an event.
enum : unsigned { kModCtrl = 1u, kModShift = 2u };

// Pointer shapes the canvas can show.
enum class EditCursor { Arrow, SizeHorizontal, SizeVertical };

class IEditHost {
public:
    virtual ~IEditHost() = default;
    // Modifier keys (kMod*) held right now.
    virtual unsigned GetModifiers() { return 0; }
    // The first pane of the status bar.
    virtual void SetStatusText(const std::string&) {}
    // The current window changed (the property pane shows it; null: none).
    virtual void ShowCurrentWindow(CYOXWindow*) {}
    // The window tree pane selects the window.
    virtual void SelectInTree(CYOXWindow*) {}
    virtual void SetCursor(EditCursor) {}
    // The canvas wants a frame soon.
    virtual void RequestFrame() {}
    // The overlay menu at view point (x, y): the command texts in order (empty texts are
    // separators). The host shows them and reports the choice with RunMenuCommand.
    virtual void ShowContextMenu(int, int, const std::vector<std::string>&) {}
    // The design changed (an undo step was recorded, undone or redone).
    virtual void DesignChanged() {}
};
