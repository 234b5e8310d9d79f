#pragma once
// CEditWndState: selecting, moving, resizing, nudging and rearranging the design's windows
// on the canvas. Every change goes through the undo stack it is given; one drag is one
// step. Windows are kept by handle.

#include <cstdint>
#include <string>
#include <vector>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "core/CToolState.h"
#include "core/EditCoords.h"
#include "core/IEditHost.h"
#include "core/IEditState.h"

class CEditUndoStack;
class CYOXWindow;

// Drag modes.
enum EditDragMode : int {
    kDragNone = 0,
    kDragMove = 1,
    kDragClone = 2,
    kDragLeft = 4,
    kDragTop = 5,
    kDragRight = 6,
    kDragBottom = 7,
};

// The position and size read-out shown while dragging (view coordinates).
struct EditDragReadout {
    bool active = false;
    std::string position;  // "%d,%d" relative to the parent
    std::string size;      // "w:%d h:%d"
    YOXRect positionBox;   // 40 x 20, ends 2 pixels above the window's top
    YOXRect sizeBox;       // 40 x 20, starts 2 pixels below its bottom
};

class CEditWndState final : public IEditState {
public:
    explicit CEditWndState(CEditUndoStack& undo);

    void OnEnter() override;
    void OnLeave() override;
    void OnRender() override;
    void OnTick() override;
    void OnReload() override;
    void OnMessage(const char* name, CYOXMessage& msg) override;

    // ---- Selection (first entry: the anchor).
    std::vector<CYOXWindow*> GetSelection() const;
    CYOXWindow* GetAnchor() const;
    // Replaces the selection by window (tree pane, shell); null empties it.
    void SelectOnly(CYOXWindow* window);
    CYOXWindow* GetCurrentWindow() const;
    void SetCurrentWindow(CYOXWindow* window);

    int GetDragMode() const { return m_nDragMode; }
    bool IsButtonHeld() const { return m_bButtonHeld; }
    // 1: the editing hit test picks; 0: the runtime hit test.
    int GetSelectRule() const { return m_nSelectRule; }
    void ToggleSelectRule() { m_nSelectRule = m_nSelectRule ? 0 : 1; }
    YOXPoint GetPressPoint() const { return m_ptPress; }

    // ---- Shell commands on the single selected window.
    void ToggleHide();
    void ToggleMouse();
    void ToggleLock();
    // The check rules of those commands.
    bool IsSingleVisible() const;
    bool IsSingleLocked() const;
    bool IsSingleMouseBlocked() const;

    // ---- Overlay menu. The texts for one or for several selected windows, in menu order
    // ("" separates groups).
    static const std::vector<std::string>& MenuTexts(bool several);
    bool IsMenuCommandEnabled(const std::string& text) const;
    // Runs a menu command by its text; false when no command has that text or it could
    // not run.
    bool RunMenuCommand(const std::string& text);
    // "as class" hands the anchor to the class palette; without one the command is off.
    using AsClassFn = bool (*)(CYOXWindow* anchor, void* user);
    void SetAsClassHandler(AsClassFn fn, void* user) {
        m_asClass = fn;
        m_pAsClassUser = user;
    }
    void* GetAsClassUser() const { return m_pAsClassUser; }

    // ---- The picker tool: the reference image drawn over the canvas.
    CToolState& GetPicker() { return m_picker; }
    const CToolState& GetPicker() const { return m_picker; }
    bool IsReferenceShown() const { return m_picker.IsVisible(); }
    void ToggleReference();
    // The folder the overlay tools read their files from.
    void SetPluginDir(const std::string& dir) { m_picker.SetPluginDir(dir); }

    // ---- View.
    EditView GetView() const;
    YOXPoint ToEngine(int x, int y) const { return EditViewToEngine(GetView(), x, y); }
    EditDragReadout GetDragReadout() const;

    // Hit tests in engine coordinates.
    CYOXWindow* HitEdit(int x, int y) const;
    CYOXWindow* HitRuntime(int x, int y) const;
    CYOXWindow* Pick(int x, int y) const;

    // The edge zone of rect that (x, y) lies in: kDragLeft..kDragBottom, or 0.
    static int EdgeZone(const YOXRect& rect, int x, int y);

private:
    void OnLClickDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLClickUp(int x, int y);
    void OnRClickDown(int x, int y);
    void OnMouseWheel(int x, int y, int delta);
    void OnKeyDown(uint32_t vk);
    void ClearEditing();
    void Redraw(CYOXWindow* w) const;
    void AddToSelection(CYOXWindow* w);
    bool IsSelected(const CYOXWindow* w) const;
    void Frame();
    unsigned Mods() const;
    void DrawOutlines(CYOXWindow& w, bool top) const;

    CEditUndoStack& m_undo;
    YOXPoint m_ptPress{};
    bool m_bButtonHeld = false;
    int m_nSelectRule = 1;
    std::vector<uint32_t> m_selection;
    int m_nDragMode = kDragNone;
    bool m_bOverWindow = false;
    uint32_t m_hCurrent = 0;
    uint32_t m_hRoot = 0;
    EditCursor m_cursor = EditCursor::Arrow;
    AsClassFn m_asClass = nullptr;
    void* m_pAsClassUser = nullptr;
    CToolState m_picker;
};
