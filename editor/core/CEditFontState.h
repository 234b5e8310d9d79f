#pragma once
// CEditFontState: the font editing state. It shows a font image on the canvas and edits
// the glyph rectangles of its image set ("CreateFont" after a font is loaded): picking
// with the mouse (Ctrl adds or removes), a rubber band that makes a new rectangle, dragging
// and the arrow keys that move the selected rectangles, and the popup menu's commands
// (load, save and new font, aligning, sizing, joining, deleting). Each edit can be undone.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "core/EditCoords.h"
#include "core/IEditState.h"

class CYOXImageSet;

// What the state asks of the desktop program: the item dialog (modal and modeless), the
// popup menu and the file dialogs. Every call has a harmless default.
class IFontStateUi {
public:
    virtual ~IFontStateUi() = default;
    // The item dialog, modal, with a name and the four edges; false when cancelled.
    virtual bool EditItem(std::string& /*name*/, YOXRect& /*rect*/) { return false; }
    // The modeless item dialog shows an item; HideItem hides it.
    virtual void ShowItem(const std::string& /*name*/, const YOXRect& /*rect*/) {}
    virtual void HideItem() {}
    // The item shown changed (moved, resized, undone): a visible modeless dialog follows.
    virtual void UpdateItem(const std::string& /*name*/, const YOXRect& /*rect*/) {}
    // The popup menu at view point (x, y); the choice comes back as RunMenuCommand.
    virtual void ShowMenu(int /*x*/, int /*y*/, const std::vector<std::string>& /*texts*/) {}
    // File dialogs with a filter such as "(*.fnt)fnt||"; "" when cancelled.
    virtual std::string OpenFileName(const char* /*filter*/) { return {}; }
    virtual std::string SaveFileName(const char* /*filter*/) { return {}; }
};

class CEditFontState final : public IEditState {
public:
    // The name of the image set a loaded font is edited in.
    static constexpr const char* kSetName = "CreateFont";

    CEditFontState();
    ~CEditFontState() override;

    void SetUi(IFontStateUi* ui) { m_pUi = ui ? ui : &m_noUi; }

    void OnRender() override;
    void OnMessage(const char* name, CYOXMessage& msg) override;

    // ---- The commands without their dialogs (paths on disk).
    // Loads a ".fnt": its image is shown and "CreateFont" gets one item per glyph, named by
    // the glyph's character in the engine's code page. False when it cannot be read.
    bool LoadFont(const std::string& path);
    // Saves the edited set as a bitmap font: every item but the one named like the image
    // is a glyph of its name's first character; height = the tallest item, at least 15.
    bool SaveFont(const std::string& path);
    // A new, empty set for a picture, which is shown.
    bool NewFont(const std::string& picture);
    // Runs a popup menu command by its text (the file commands ask for their file); the
    // menu is hidden afterwards. False for an unknown text or a command that failed.
    bool RunMenuCommand(const std::string& text);
    // The menu for the current selection: none ("menu0"), one ("menu1"), several ("menu2").
    std::vector<std::string> MenuTexts() const;

    // ---- Items and selection.
    CYOXImageSet* GetImageSet() const { return m_pSet; }
    const std::string& GetImagePath() const { return m_strImage; }
    // Selected item names; the first is the anchor.
    const std::vector<std::string>& GetSelection() const { return m_selection; }
    // Picks the item at an engine point as a click does (ctrl: add or remove).
    void PickAt(const YOXPoint& p, bool ctrl, bool doubleClick);
    // The CImageDlg rule: a changed name removes the old item; then the item of the new
    // name gets rect (added when new). False for an empty name.
    bool ApplyItem(const std::string& oldName, const std::string& name, const YOXRect& rect);

    bool IsDragging() const { return m_bDragging; }
    YOXPoint GetPressPoint() const { return m_ptPress; }
    YOXPoint GetCurrentPoint() const { return m_ptCurrent; }

    // ---- Undo of item edits (moves, keys, menu commands, added and renamed items).
    bool CanUndo() const { return !m_undo.empty(); }
    bool Undo();

    EditView GetView() const;
    YOXPoint ToEngine(int x, int y) const { return EditViewToEngine(GetView(), x, y); }

private:
    using Snapshot = std::vector<std::pair<std::string, YOXRect>>;
    Snapshot Take() const;
    void Remember();
    void MoveSelected(int dx, int dy);
    void Align(const std::string& command);
    unsigned Mods() const;
    bool IsImageItem(const std::string& name) const;
    bool IsSelected(const std::string& name) const;
    void DrawFrame(const YOXRect& engineRect, uint32_t colour) const;
    void Redraw() const;
    // The modeless dialog follows the anchor's edges.
    void RefreshItem();

    IFontStateUi m_noUi;
    IFontStateUi* m_pUi = &m_noUi;
    CYOXImageSet* m_pSet = nullptr;
    std::string m_strSetName;
    std::string m_strImage;  // the picture shown (a path on disk)
    uint32_t m_hTexture = 0xFFFFFFFFu;
    std::vector<std::string> m_selection;
    YOXPoint m_ptPress{};
    YOXPoint m_ptCurrent{};
    bool m_bDragging = false;
    bool m_bMoved = false;  // the current drag has recorded its undo step
    std::vector<Snapshot> m_undo;
};
