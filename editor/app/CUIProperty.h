#pragma once
// CUIProperty: the property pane ("UIProperty" dock): the current window's property tree in
// a tree view with an editor per kind. Clicks that are not editors: a boolean value
// toggles, a colour opens the colour dialog, a command group (or a colour's right part)
// opens its command menu, a long text opens the text dialog (double click); on the name
// cell Ctrl+Shift+click copies the row's subtree and Ctrl+click pastes it; the right button
// puts the row's path on the clipboard. Dragging a row 3 pixels or more puts its path (with
// Shift its value) on the clipboard, scrolls the list with the pointer's height in it, and
// releasing over another row drops the path there. A 10 ms timer takes the refreshes that
// edits and engine changes request.

#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/CPropertyPane.h"

class CEditUndoStack;
class CPropertyDelegate;
class CPropertyModel;
class CYOXContext;
class CYOXWindow;
class IEditHost;
class QMenu;

class CUIProperty final : public QWidget {
    Q_OBJECT
public:
    CUIProperty(CEditUndoStack& undo, IEditHost* host, QWidget* parent = nullptr);
    ~CUIProperty() override;

    void SetContext(CYOXContext* context) { m_pane.SetContext(context); }
    // Shows window (the editor's current window).
    void ShowWindow(CYOXWindow* window);
    // Something in the engine may have changed: the rows are read again on the next tick.
    void RequestRefresh() { m_pane.RequestRefresh(); }

    CPropertyPane& GetPane() { return m_pane; }
    CPropertyModel& GetModel() { return *m_pModel; }
    CPropertyDelegate& GetDelegate() { return *m_pDelegate; }
    QTreeView* GetView() const { return m_pView; }

    // Dialogs tests answer themselves: the colour chosen (invalid: cancelled), the
    // command chosen from a menu ("" : none), the document text (false: cancelled).
    using ColourChooser = std::function<QColor(const QColor& start)>;
    using MenuChooser = std::function<QString(QMenu& menu)>;
    void SetColourChooser(ColourChooser fn) { m_chooseColour = std::move(fn); }
    void SetMenuChooser(MenuChooser fn) { m_chooseMenu = std::move(fn); }

    // The actions of a press on a value cell (x: from the cell's left edge) and of a
    // release on a name cell; the view calls them, tests may too.
    void PressValue(const QModelIndex& index, int x, Qt::KeyboardModifiers mods);
    void ReleaseName(const QModelIndex& index, Qt::KeyboardModifiers mods);
    void DoubleClickValue(const QModelIndex& index);
    // A row dragged with the left button and released over another row (target): the
    // target's group hears the drop.
    void DropRow(const QModelIndex& target, const std::string& draggedPath);
    // A click on a name opens or closes the row (an only child that is a group opens too).
    void ToggleName(const QModelIndex& index);

signals:
    // The shown window's name was edited.
    void WindowRenamed(CYOXWindow* window);
    // A dragged row was released over target; taken: the target's group has a callback.
    void RowDropped(const QString& targetPath, const QString& draggedPath, bool taken);

private:
    void OnTimer();
    void SyncExpanded();
    void ShowCommandMenu(PropertyNode& node, const QPoint& global, Qt::KeyboardModifiers mods);

    CPropertyPane m_pane;
    std::unique_ptr<CPropertyModel> m_pModel;
    CPropertyDelegate* m_pDelegate = nullptr;
    QTreeView* m_pView = nullptr;
    QTimer m_timer;
    bool m_bSyncing = false;
    ColourChooser m_chooseColour;
    MenuChooser m_chooseMenu;
};
