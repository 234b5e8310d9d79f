/*
 * Builds the property pane's widget. A CPropertyPane holds the property tree, and a CPropertyModel
 * over it is shown in a tree view with CPropertyDelegate editors. The list's mouse handling turns
 * presses, drags and releases into calls on CUIProperty, which act on the pane and then refresh
 * the model. Expansion state lives in the pane: the view's expand and collapse signals are written
 * back to it, and SyncExpanded copies it onto the view after refreshes. After any modal dialog or
 * menu, nodes are looked up again by key.
 */
#include "CUIProperty.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "CDlgDoc.h"
#include "CPropertyDelegate.h"
#include "CPropertyModel.h"
#include "core/PropertyEditText.h"
#include "window/CYOXWindow.h"

namespace {

constexpr int kMenuEdge = 60;  // a colour row's menu starts this far right of the split

// The list: hands presses on cells to the pane before the view's own handling.
class CPropertyList final : public QTreeView {
public:
    CPropertyList(CUIProperty& owner, QWidget* parent) : QTreeView(parent), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The press point and the left-button row are kept for the drag and click checks in the
        // move and release handlers. Any other button clears the row, so no drag can start.
        const QModelIndex at = indexAt(e->position().toPoint());
        m_press = e->position().toPoint();
        m_pressed = e->button() == Qt::LeftButton ? QPersistentModelIndex(at) : QPersistentModelIndex();
        m_bDragging = false;
        if (at.isValid() && e->button() == Qt::RightButton) {
            // The row's path on the clipboard.
            if (const PropertyNode* n = static_cast<CPropertyModel*>(model())->NodeAt(at))
                QGuiApplication::clipboard()->setText(QString::fromStdString(n->path));
            // Returning here skips the view's own handling, so a right click neither selects the
            // row nor starts an edit.
            return;
        }
        if (at.isValid() && at.column() == 1 && e->button() == Qt::LeftButton) {
            setCurrentIndex(at);
            const int x = e->position().toPoint().x() - visualRect(at).left();
            m_owner.PressValue(at, x, e->modifiers());
            // For rows without an editor, the view's handling is skipped so the press does not
            // also start an edit.
            if (const PropertyNode* n = static_cast<CPropertyModel*>(model())->NodeAt(at);
                n && !CPropertyModel::HasEditor(*n))
                return;
        }
        QTreeView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint pos = e->position().toPoint();
        // A drag starts only after the pointer has moved 3 pixels vertically, with the left button
        // held since a press on a row.
        if (!m_bDragging && (e->buttons() & Qt::LeftButton) && m_pressed.isValid() &&
            std::abs(pos.y() - m_press.y()) >= 3) {
            const PropertyNode* n = Model().NodeAt(m_pressed);
            if (n) {
                // A property drag: the row's path (with Shift its value) on the clipboard.
                m_bDragging = true;
                m_dragKey = n->key;
                m_dragPath = n->path;
                viewport()->setCursor(Qt::ArrowCursor);
                const bool shift = e->modifiers() & Qt::ShiftModifier;
                QGuiApplication::clipboard()->setText(
                    QString::fromStdString(shift ? n->value : n->path));
            }
        }
        if (m_bDragging) {
            // The pointer's height in the list picks the scroll position.
            QScrollBar* bar = verticalScrollBar();
            const int h = std::max(1, viewport()->height());
            const int y = std::clamp(pos.y(), 0, h);
            // Maps the pointer's height onto the scroll range. With a 300-pixel viewport, y 150
            // and a range of 0 to 40, the value becomes 20. The product is computed in long long
            // so it cannot overflow int.
            bar->setValue(bar->minimum() +
                          static_cast<int>(static_cast<long long>(bar->maximum() - bar->minimum()) *
                                           y / h));
            return;
        }
        QTreeView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint pos = e->position().toPoint();
        const QModelIndex at = indexAt(pos);
        if (m_bDragging) {
            m_bDragging = false;
            viewport()->unsetCursor();
            const PropertyNode* n = Model().NodeAt(at);
            // The drop happens only on a left release over a row whose key differs from the
            // dragged one. The view's release handling is skipped either way.
            if (e->button() == Qt::LeftButton && n && n->key != m_dragKey)
                m_owner.DropRow(at, m_dragPath);
            return;
        }
        if (at.isValid() && at.column() == 0 && e->button() == Qt::LeftButton) {
            if (e->modifiers() & Qt::ControlModifier) {
                // A Ctrl release on the name goes to the pane's subtree copy or paste, without the
                // view's handling.
                m_owner.ReleaseName(at, e->modifiers());
                return;
            }
            // On the name itself (the branch arrow is the view's own), without moving.
            const QPoint d = pos - m_press;
            // A toggle needs three things: the press at or right of the cell's left edge (so not
            // in the branch arrow area), at most 3 pixels of vertical movement, and the same row
            // at press and release.
            if (m_press.x() >= visualRect(at).left() && d.y() * d.y() <= 9 &&
                indexAt(m_press) == at) {
                QTreeView::mouseReleaseEvent(e);
                m_owner.ToggleName(at);
                return;
            }
        }
        QTreeView::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && at.column() == 1) m_owner.DoubleClickValue(at);
        QTreeView::mouseDoubleClickEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QTreeView::resizeEvent(e);
        // The value column starts at two thirds of the width.
        header()->resizeSection(0, viewport()->width() * 2 / 3);
    }

private:
    CPropertyModel& Model() const { return *static_cast<CPropertyModel*>(model()); }

    CUIProperty& m_owner;
    QPoint m_press;
    QPersistentModelIndex m_pressed;  // the row the left button went down on
    bool m_bDragging = false;
    std::string m_dragKey, m_dragPath;  // the dragged row
};

}  // namespace

CUIProperty::CUIProperty(CEditUndoStack& undo, IEditHost* host, QWidget* parent)
    : QWidget(parent), m_pane(undo, host) {
    setObjectName("CUIProperty");
    // The model reads the pane, which is constructed first because it is declared before m_pModel.
    m_pModel = std::make_unique<CPropertyModel>(m_pane);
    m_pView = new CPropertyList(*this, this);
    m_pView->setObjectName("CPropertyList1005");
    m_pView->setModel(m_pModel.get());
    m_pDelegate = new CPropertyDelegate(*m_pModel, this);
    m_pView->setItemDelegate(m_pDelegate);
    m_pView->setUniformRowHeights(true);
    m_pView->setAlternatingRowColors(false);
    m_pView->setIndentation(20);
    // Editing starts when a cell becomes current, on a click on the already selected cell, or on
    // the edit key.
    m_pView->setEditTriggers(QAbstractItemView::CurrentChanged |
                             QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pView->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pView);

    m_pane.SetRenamedHandler([this](CYOXWindow* w) { emit WindowRenamed(w); });
    connect(m_pView, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        // While SyncExpanded drives the view, these signals are ignored so they are not written
        // back to the pane as user changes.
        if (PropertyNode* n = m_pModel->NodeAt(i); n && !m_bSyncing) m_pane.SetExpanded(*n, true);
    });
    connect(m_pView, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (PropertyNode* n = m_pModel->NodeAt(i); n && !m_bSyncing) m_pane.SetExpanded(*n, false);
    });
    // A model reset clears the view's expansion, so the pane's state is applied again after each
    // reset.
    connect(m_pModel.get(), &QAbstractItemModel::modelReset, this, &CUIProperty::SyncExpanded);
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &CUIProperty::OnTimer);
    // Polls every 10 ms; OnTimer refreshes only when the pane reports a pending refresh.
    m_timer.start();
}

CUIProperty::~CUIProperty() {
    // The model is a member, freed right after this body, while the view is a child freed later by
    // QWidget. The view is therefore detached from the model first.
    m_pView->setModel(nullptr);
}

void CUIProperty::ShowWindow(CYOXWindow* window) {
    m_pane.ShowWindow(window);
    m_pModel->Refresh();
    SyncExpanded();
}

void CUIProperty::OnTimer() {
    if (!m_pane.TakeRefresh()) return;
    m_pModel->Refresh();
    SyncExpanded();
}

// The view opens the groups the pane has open.
void CUIProperty::SyncExpanded() {
    m_bSyncing = true;
    auto walk = [this](auto& self, const QModelIndex& parent) -> void {
        for (int r = 0; r < m_pModel->rowCount(parent); ++r) {
            const QModelIndex i = m_pModel->index(r, 0, parent);
            const PropertyNode* n = m_pModel->NodeAt(i);
            if (!n || m_pModel->rowCount(i) == 0) continue;
            // setExpanded is called only when the view differs from the pane, and only expanded
            // groups are descended into.
            if (m_pView->isExpanded(i) != n->expanded) m_pView->setExpanded(i, n->expanded);
            if (n->expanded) self(self, i);
        }
    };
    walk(walk, QModelIndex());
    m_bSyncing = false;
}

void CUIProperty::PressValue(const QModelIndex& index, int x, Qt::KeyboardModifiers mods) {
    PropertyNode* n = m_pModel->NodeAt(index);
    if (!n) return;
    if (CPropertyPane::IsToggleBool(*n)) {
        m_pane.ToggleBool(*n);
        m_pModel->Refresh();
        return;
    }
    const QPoint global = QCursor::pos();
    // A colour cell is split at kMenuEdge: a press at x 30 opens the colour dialog, while a press
    // at x 80 opens the command menu.
    if (n->kind == PK_COMMANDS || (n->kind == PK_COLOR && x >= kMenuEdge)) {
        ShowCommandMenu(*n, global, mods);
        return;
    }
    if (n->kind == PK_COLOR) {
        uint8_t rgba[4];
        // Only the red, green and blue bytes are offered and set; the fourth byte is not passed
        // on.
        if (!CPropertyPane::GetColour(*n, rgba)) return;
        const QColor start(rgba[0], rgba[1], rgba[2]);
        const QColor chosen = m_chooseColour ? m_chooseColour(start)
                                             : QColorDialog::getColor(start, this, tr("Colour"));
        if (!chosen.isValid()) return;
        // The node may be gone if the engine changed while the dialog was open.
        if (PropertyNode* again = m_pModel->NodeAt(index); again == n)
            m_pane.SetColour(*n, static_cast<uint8_t>(chosen.red()),
                             static_cast<uint8_t>(chosen.green()),
                             static_cast<uint8_t>(chosen.blue()));
        m_pModel->Refresh();
    }
}

void CUIProperty::DoubleClickValue(const QModelIndex& index) {
    PropertyNode* n = m_pModel->NodeAt(index);
    if (!n || n->kind != PK_DOCUMENT || !n->binding) return;
    // The key is copied because n may not survive the modal dialog; the node is found again by key
    // before the edit.
    const std::string key = n->key;
    CDlgDoc dlg(this);
    dlg.SetText(QString::fromStdString(n->value));
    if (dlg.exec() != QDialog::Accepted) return;
    if (PropertyNode* again = m_pane.GetTree().FindByKey(key))
        m_pane.Edit(*again, dlg.GetText().toStdString());
    m_pModel->Refresh();
}

void CUIProperty::DropRow(const QModelIndex& target, const std::string& draggedPath) {
    PropertyNode* n = m_pModel->NodeAt(target);
    if (!n) return;
    // The target's path is copied before Drop and Refresh, since either may rebuild the tree that
    // n belongs to.
    const QString targetPath = QString::fromStdString(n->path);
    const bool taken = m_pane.Drop(*n, draggedPath);
    m_pModel->Refresh();
    emit RowDropped(targetPath, QString::fromStdString(draggedPath), taken);
}

void CUIProperty::ToggleName(const QModelIndex& index) {
    PropertyNode* n = m_pModel->NodeAt(index);
    if (!n || n->GetChildren().empty()) return;
    m_pane.ToggleExpanded(*n);
    SyncExpanded();
}

void CUIProperty::ReleaseName(const QModelIndex& index, Qt::KeyboardModifiers mods) {
    PropertyNode* n = m_pModel->NodeAt(index);
    if (!n) return;
    if (mods & Qt::ShiftModifier)
        m_pane.CopySubtree(*n);
    else
        m_pane.PasteSubtree(*n);
    // The change is left for the next timer tick rather than refreshed here.
    m_pane.RequestRefresh();
}

void CUIProperty::ShowCommandMenu(PropertyNode& node, const QPoint& global,
                                  Qt::KeyboardModifiers mods) {
    const propedit::CommandMenu layout =
        propedit::LayoutCommandMenu(node.options, node.kind == PK_COLOR);
    QMenu menu(this);
    menu.setObjectName("propertyMenu");
    for (const std::string& f : layout.fixed)
        menu.addAction(QString::fromStdString(f))->setData(QString::fromStdString(f));
    menu.addSeparator();
    QMenu* filling = &menu;
    for (size_t g = 0; g < layout.options.size(); ++g) {
        // The first option group fills the main menu. Each later group goes into its own "more..."
        // submenu on the main menu.
        if (g > 0) filling = menu.addMenu(QStringLiteral("more..."));
        for (const std::string& o : layout.options[g])
            filling->addAction(QString::fromStdString(o))->setData(QString::fromStdString(o));
    }
    QString chosen;
    if (m_chooseMenu) {
        chosen = m_chooseMenu(menu);
    } else if (QAction* a = menu.exec(global)) {
        chosen = a->data().toString();
    }
    if (chosen.isEmpty()) return;
    const std::string key = node.key;
    // The node is found again by key because the menu's event loop may have rebuilt the tree.
    PropertyNode* again = m_pane.GetTree().FindByKey(key);
    if (!again) return;
    // Ctrl counts if it was held at the press or is held now, when the menu closes.
    const bool ctrl = (mods | QGuiApplication::queryKeyboardModifiers()) & Qt::ControlModifier;
    m_pane.RunCommand(*again, chosen.toStdString(), ctrl);
    m_pModel->Refresh();
    SyncExpanded();
}
