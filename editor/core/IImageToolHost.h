#pragma once
// IImageToolHost: the dialogs, message boxes and popup menus of the image tools (texture
// merging and splitting). The desktop program implements it with native dialogs; tests
// answer with scripted values. Every call has a default that behaves like a cancelled
// dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "common/YOXRect.h"

class CYOXImageSet;

// One entry of a tool's popup menu: its command id (2124..2154) and its text.
struct EditMenuItem {
    uint32_t id = 0;
    std::string text;
    bool operator==(const EditMenuItem&) const = default;
};

// A file dialog: the proposed file name ("*.fs", "*.png", a path) and the filter.
struct ImageToolFileDialog {
    std::string fileName;
    std::string filter;  // e.g. "(*.fs)fs||"
};

// Import limits of texture merging; 0 means no limit.
struct ImageFilter {
    int maxWidth = 128;
    int maxHeight = 0;
    int maxArea = 0;
};

// The slicing dialog: the area and name prefix it shows, the grid it returns.
struct SliceParams {
    int rows = 3;         // 1..256
    int columns = 3;      // 1..256
    int suffixStart = 1;  // first row and column number in the names
    bool transparent = false;
    YOXRect area;        // shown only
    std::string prefix;  // shown only
};

// The rectangle dialog: the edges, the name, and the name it was opened with.
struct ImageRectDialog {
    YOXRect rect;
    std::string name;
    std::string openedName;
};

class IImageToolHost {
public:
    virtual ~IImageToolHost() = default;

    // Popup menu at view point (x, y); the choice comes back as "OnMenu" with its id.
    virtual void ShowPopupMenu(int, int, const std::vector<EditMenuItem>&) {}
    // A message box with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string&) { return false; }
    // Open dialogs (one file, or several) and a save dialog; false when cancelled.
    virtual bool AskOpenFile(const ImageToolFileDialog&, std::string&) { return false; }
    virtual bool AskOpenFiles(const ImageToolFileDialog&, std::vector<std::string>&) {
        return false;
    }
    virtual bool AskSaveFile(const ImageToolFileDialog&, std::string&) { return false; }
    // The import filter dialog (always answers: its values count however it was closed).
    virtual ImageFilter AskImageFilter() { return {}; }
    // The slicing dialog; false when not confirmed.
    virtual bool AskSlice(SliceParams&) { return false; }

    // The modeless rectangle dialog of texture splitting, editing `set`. Created once (at
    // the state's first entry, placed at the view's right edge), then shown with values
    // or hidden. Its OK applies the values with YOXApplyImageRect.
    virtual void CreateImageDlg() {}
    virtual void ShowImageDlg(CYOXImageSet*, const ImageRectDialog&) {}
    virtual void HideImageDlg() {}
};
