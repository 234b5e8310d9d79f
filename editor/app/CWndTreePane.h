#pragma once
// CWndTreePane: the window tree pane ("UIWndMgr"). A QTreeView over CWndTreeModel, which
// shows the mirror that CEditWndTree keeps in step with the engine. Selecting an item
// selects the window on the canvas and in the property pane; a window picked on the canvas
// is selected here. Items are dragged onto other items to re-parent windows (never onto
// their own descendants); hovering over a collapsed item during a drag expands it and the
// view scrolls near its edges (Qt's own auto-expand and auto-scroll). The popup menu
// carries the pane's commands.

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QTreeView>
#include <QWidget>
#include <memory>

#include "core/CEditWndTree.h"

class CEditorCore;
class CYOXWindow;
class QTimer;

class CWndTreeModel final : public QAbstractItemModel, public IEditTreeListener {
    Q_OBJECT
public:
    static constexpr const char* kMimeType = "application/x-orvotool-window";

    CWndTreeModel(CEditWndTree& tree, QObject* parent);
    ~CWndTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override {
        return Qt::MoveAction | Qt::CopyAction;
    }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {QString::fromLatin1(kMimeType)}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    QModelIndex IndexOf(const EditTreeNode* node) const;
    EditTreeNode* NodeAt(const QModelIndex& index) const;
    // The window handle a drag carries (0 when the data is not a window of this tree).
    static uint32_t HandleOf(const QMimeData* data);

    // IEditTreeListener
    void BeginInsert(EditTreeNode* parent, int first, int last) override;
    void EndInsert() override;
    void BeginRemove(EditTreeNode* parent, int first, int last) override;
    void EndRemove() override;
    void NameChanged(EditTreeNode* node) override;
    void BeginReset() override;
    void EndReset() override;

private:
    CEditWndTree& m_tree;
};

// The tree control: drag rules on top of QTreeView.
class CWndTreeView final : public QTreeView {
    Q_OBJECT
public:
    CWndTreeView(CEditWndTree& tree, QWidget* parent);

signals:
    // A drop asks to re-parent dragged under target.
    void Reparent(uint32_t dragged, uint32_t target);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The item a drop at pos would re-parent onto, or null.
    EditTreeNode* TargetAt(const QPoint& pos, uint32_t dragged) const;

    CEditWndTree& m_tree;
    QElapsedTimer m_press;
};

class CWndTreePane final : public QWidget {
    Q_OBJECT
public:
    CWndTreePane(CEditorCore& core, QWidget* parent);
    ~CWndTreePane() override;

    CEditWndTree& GetTree() { return *m_pTree; }
    CWndTreeView* GetView() const { return m_pView; }
    CWndTreeModel* GetModel() const { return m_pModel; }

    // The canvas picked window: it becomes the tree's selected item.
    void SelectWindow(CYOXWindow* window);
    // Brings the tree in step after edits (renames, order, undo).
    void Sync();
    // Builds the tree again (after a design was opened).
    void Rebuild();
    // The popup menu for the selected item (null: none), shown at a global point; tests
    // get the menu without running it.
    QMenu* BuildMenu(QWidget* parent);
    void RunMenuCommand(int id);

signals:
    void OpenRequested();
    void SaveRequested();
    void SaveAsRequested();

private:
    void OnCurrentChanged(const QModelIndex& current);
    CYOXWindow* SelectedWindow() const;

    CEditorCore& m_core;
    std::unique_ptr<CEditWndTree> m_pTree;
    CWndTreeModel* m_pModel = nullptr;
    CWndTreeView* m_pView = nullptr;
    QTimer* m_pSync = nullptr;
    bool m_bSelecting = false;
};
