/*
 * Presents the window tree that CEditWndTree mirrors from the engine as a Qt item model, adds
 * drag-and-drop rules in a tree view, and wires both into a pane. Each model index stores its
 * EditTreeNode pointer, and the node's row and children lists answer Qt's structure queries. The
 * tree reports its own changes through IEditTreeListener, and the model turns them into Qt's
 * begin/end insert, remove and reset calls. A drag carries only the window handle, as decimal text
 * in a private MIME type. A drop emits Reparent instead of moving rows, and the pane turns that
 * into a tree call. The pane also maps the current item to the engine's selection, runs popup-menu
 * commands and calls Reconcile every 500 ms; m_bSelecting stops a selection made from code from
 * being sent back to the engine.
 */
#include "CWndTreePane.h"

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "window/CYOXWindow.h"

// ---- Model.

CWndTreeModel::CWndTreeModel(CEditWndTree& tree, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree) {
    // From here on the tree reports structure changes to this model; the destructor clears the
    // listener so the tree never calls a destroyed model.
    m_tree.SetListener(this);
}

CWndTreeModel::~CWndTreeModel() {
    m_tree.SetListener(nullptr);
}

EditTreeNode* CWndTreeModel::NodeAt(const QModelIndex& index) const {
    // Indexes from index(), parent() and IndexOf all hold the node pointer, so an index is only
    // meaningful while that node lives; the listener calls are what tell views to drop stale
    // indexes.
    return index.isValid() ? static_cast<EditTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex CWndTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // A single column; an invalid parent stands for the top-level list.
    if (column != 0 || row < 0) return {};
    const std::vector<EditTreeNode*>& list =
        parent.isValid() ? NodeAt(parent)->children : m_tree.TopLevel();
    // A row past the end gives an invalid index, e.g. row 3 of a node with three children.
    if (row >= static_cast<int>(list.size())) return {};
    return createIndex(row, 0, list[size_t(row)]);
}

QModelIndex CWndTreeModel::parent(const QModelIndex& child) const {
    EditTreeNode* n = NodeAt(child);
    if (!n || !n->parent) return {};
    // The parent's own position is read from node->row, which the tree has to keep current; a
    // top-level node has no parent node, so its parent is the invalid root index.
    return createIndex(n->parent->row, 0, n->parent);
}

int CWndTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0) return 0;
    return static_cast<int>(parent.isValid() ? NodeAt(parent)->children.size()
                                             : m_tree.TopLevel().size());
}

QVariant CWndTreeModel::data(const QModelIndex& index, int role) const {
    EditTreeNode* n = NodeAt(index);
    if (!n) return {};
    // The name serves both as text and tooltip; every other role gets an empty variant.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return QString::fromStdString(n->name);
    return {};
}

Qt::ItemFlags CWndTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every item may be a drop target here; whether a particular drop is allowed is decided in
    // CWndTreeView::dragMoveEvent. No item is editable in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QMimeData* CWndTreeModel::mimeData(const QModelIndexList& indexes) const {
    // With single selection only the first index counts; handle 42, for example, is stored as the
    // bytes "42".
    EditTreeNode* n = indexes.isEmpty() ? nullptr : NodeAt(indexes.front());
    if (!n) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray::number(n->handle));
    return data;
}

uint32_t CWndTreeModel::HandleOf(const QMimeData* data) {
    // Missing data, another format or text that is not an unsigned number all give 0, which
    // callers treat as no window.
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType))) return 0;
    bool ok = false;
    const uint32_t h = data->data(QString::fromLatin1(kMimeType)).toUInt(&ok);
    return ok ? h : 0;
}

QModelIndex CWndTreeModel::IndexOf(const EditTreeNode* node) const {
    // A null node maps to the invalid root index, which is the parent the listener reports for
    // top-level changes.
    return node ? createIndex(node->row, 0, const_cast<EditTreeNode*>(node)) : QModelIndex();
}

void CWndTreeModel::BeginInsert(EditTreeNode* parent, int first, int last) {
    beginInsertRows(IndexOf(parent), first, last);
}
void CWndTreeModel::EndInsert() {
    endInsertRows();
}
void CWndTreeModel::BeginRemove(EditTreeNode* parent, int first, int last) {
    beginRemoveRows(IndexOf(parent), first, last);
}
void CWndTreeModel::EndRemove() {
    endRemoveRows();
}
void CWndTreeModel::NameChanged(EditTreeNode* node) {
    const QModelIndex i = IndexOf(node);
    // The first and last index of the range are the same single cell.
    emit dataChanged(i, i, {Qt::DisplayRole});
}
void CWndTreeModel::BeginReset() {
    beginResetModel();
}
void CWndTreeModel::EndReset() {
    endResetModel();
}

// ---- View.

CWndTreeView::CWndTreeView(CEditWndTree& tree, QWidget* parent) : QTreeView(parent), m_tree(tree) {
    setObjectName("wndTree");
    setHeaderHidden(true);
    // Single selection matches mimeData, which packs only the first index.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Drops on an item view arrive at its viewport, so that widget must accept them as well.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Hovering over an item while dragging expands it after 800 ms; the view scrolls when
    // the pointer comes within 10 pixels of its top or bottom.
    setAutoExpandDelay(800);
    setAutoScroll(true);
    setAutoScrollMargin(10);
    // The selected item in white on blue, also while the pane has no focus.
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, QColor(0x31, 0x6A, 0xC5));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    setPalette(p);
}

void CWndTreeView::mousePressEvent(QMouseEvent* e) {
    // The press time is what startDrag measures the drag delay against.
    m_press.start();
    QTreeView::mousePressEvent(e);
}

void CWndTreeView::startDrag(Qt::DropActions actions) {
    // A drag that follows the press too quickly is a slip of the hand.
    if (m_press.isValid() && m_press.elapsed() < CEditWndTree::kDragDelayMs) return;
    QTreeView::startDrag(actions);
}

EditTreeNode* CWndTreeView::TargetAt(const QPoint& pos, uint32_t dragged) const {
    // Points left of kLeftMargin never give a target, even when indexAt would find an item there.
    if (pos.x() < CEditWndTree::kLeftMargin) return nullptr;
    auto* model = static_cast<CWndTreeModel*>(this->model());
    EditTreeNode* target = model->NodeAt(indexAt(pos));
    // Empty space and the dragged item itself are rejected here; all other rules are left to
    // CanReparent.
    if (!target || target->handle == dragged) return nullptr;
    return target;
}

void CWndTreeView::dragMoveEvent(QDragMoveEvent* e) {
    // The base call runs first, and its accept or ignore is then overridden by the decision below.
    QTreeView::dragMoveEvent(e);  // auto-scroll, auto-expand, drop indicator
    const uint32_t dragged = CWndTreeModel::HandleOf(e->mimeData());
    EditTreeNode* target = dragged ? TargetAt(e->position().toPoint(), dragged) : nullptr;
    CYOXWindow* w = m_tree.WindowOf(m_tree.NodeOf(dragged));
    // The drop is accepted only when CanReparent approves the pair of engine windows behind the
    // dragged and target nodes.
    if (target && CEditWndTree::CanReparent(w, m_tree.WindowOf(target))) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void CWndTreeView::dropEvent(QDropEvent* e) {
    // QTreeView::dropEvent is not called, so its cleanup is done here: auto-scroll is stopped, the
    // drag state is cleared and the drop indicator is repainted away.
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    const uint32_t dragged = CWndTreeModel::HandleOf(e->mimeData());
    EditTreeNode* target = dragged ? TargetAt(e->position().toPoint(), dragged) : nullptr;
    if (!target) {
        e->ignore();
        return;
    }
    auto* model = static_cast<CWndTreeModel*>(this->model());
    // The target is expanded so the window is visible once it appears under it.
    expand(model->IndexOf(target));
    // Handles rather than node pointers go through the signal, and the pane looks them up again.
    const uint32_t targetHandle = target->handle;
    // The tree itself moves nothing: the engine moves the window and the mirror follows.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    emit Reparent(dragged, targetHandle);
}

// ---- Pane.

CWndTreePane::CWndTreePane(CEditorCore& core, QWidget* parent)
    : QWidget(parent), m_core(core), m_pTree(std::make_unique<CEditWndTree>(core)) {
    setObjectName("wndTreePane");
    // The model becomes the tree's listener before Rebuild, so the reset that Rebuild reports
    // reaches the view.
    m_pModel = new CWndTreeModel(*m_pTree, this);
    m_pView = new CWndTreeView(*m_pTree, this);
    m_pView->setModel(m_pModel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pView);
    m_pTree->Attach();
    m_pTree->Rebuild();
    // Depth 0 shows the children of the top-level items.
    m_pView->expandToDepth(0);

    // The current index, not the selection, drives the engine selection.
    connect(m_pView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(m_pView, &CWndTreeView::Reparent, this, [this](uint32_t dragged, uint32_t target) {
        // The handles are resolved again at the time of the drop; only a successful Reparent
        // selects the moved window.
        CYOXWindow* w = m_pTree->WindowOf(m_pTree->NodeOf(dragged));
        CYOXWindow* t = m_pTree->WindowOf(m_pTree->NodeOf(target));
        if (m_pTree->Reparent(w, t)) SelectWindow(w);
    });
    m_pView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on an item makes it current first, so the menu acts on that item; on empty
    // space the current item stays.
    auto popup = [this](const QPoint& pos) {
        const QModelIndex i = m_pView->indexAt(pos);
        if (i.isValid()) m_pView->setCurrentIndex(i);
        // The menu is deleted when the lambda ends; a null menu means no window is selected.
        std::unique_ptr<QMenu> menu(BuildMenu(this));
        if (!menu) return;
        // Each action's data holds the command id that BuildMenu stored.
        if (QAction* a = menu->exec(m_pView->viewport()->mapToGlobal(pos)))
            RunMenuCommand(a->data().toInt());
    };
    connect(m_pView, &QWidget::customContextMenuRequested, this, popup);
    // A double-click opens the same menu at the centre of the item, in viewport coordinates as
    // popup expects.
    connect(m_pView, &QAbstractItemView::doubleClicked, this,
            [this, popup](const QModelIndex& i) { popup(m_pView->visualRect(i).center()); });
    // Names a script or the property pane changed, and orders that changed without an
    // engine notification, reach the tree within half a second.
    m_pSync = new QTimer(this);
    m_pSync->setInterval(500);
    connect(m_pSync, &QTimer::timeout, this, &CWndTreePane::Sync);
    m_pSync->start();
}

CWndTreePane::~CWndTreePane() {
    // The view and model refer to the tree: they go first.
    delete m_pView;
    delete m_pModel;
    // The tree is destroyed last, once nothing refers to it.
    m_pTree.reset();
}

void CWndTreePane::Rebuild() {
    m_pTree->Rebuild();
    // A rebuild collapses the view, so the first level is expanded again.
    m_pView->expandToDepth(0);
}

void CWndTreePane::Sync() {
    // If the first top-level handle differs after Reconcile, e.g. because a design replaced the
    // root, the first level is expanded again; the same root keeps the user's expansion.
    const bool hadRoot = !m_pTree->TopLevel().empty();
    const uint32_t root = hadRoot ? m_pTree->TopLevel()[0]->handle : 0;
    m_pTree->Reconcile();
    if (!m_pTree->TopLevel().empty() && m_pTree->TopLevel()[0]->handle != root)
        m_pView->expandToDepth(0);
}

CYOXWindow* CWndTreePane::SelectedWindow() const {
    return m_pTree->WindowOf(m_pModel->NodeAt(m_pView->currentIndex()));
}

void CWndTreePane::OnCurrentChanged(const QModelIndex& current) {
    // SelectWindow sets this flag, so a window picked on the canvas is not passed back to
    // OnSelect.
    if (m_bSelecting) return;
    if (CYOXWindow* w = m_pTree->WindowOf(m_pModel->NodeAt(current))) m_pTree->OnSelect(w);
}

void CWndTreePane::SelectWindow(CYOXWindow* window) {
    if (!window) return;
    EditTreeNode* n = m_pTree->NodeOf(window);
    // A window that is not mirrored yet, e.g. one created since the last timer tick, gets a single
    // Sync before it is looked up again.
    if (!n) {
        Sync();
        n = m_pTree->NodeOf(window);
    }
    if (!n) return;
    const QModelIndex i = m_pModel->IndexOf(n);
    m_bSelecting = true;
    m_pView->setCurrentIndex(i);
    m_pView->scrollTo(i);
    m_bSelecting = false;
}

QMenu* CWndTreePane::BuildMenu(QWidget* parent) {
    CYOXWindow* w = SelectedWindow();
    if (!w) return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName("wndTreeMenu");
    // MenuFor is told whether the window is a root (it has no parent); each item's id becomes its
    // action's data.
    for (const EditTreeMenuItem& item : CEditWndTree::MenuFor(w, w->GetParent() == nullptr)) {
        QAction* a = menu->addAction(QString::fromLatin1(item.text));
        a->setData(item.id);
    }
    return menu;
}

void CWndTreePane::RunMenuCommand(int id) {
    CYOXWindow* w = SelectedWindow();
    if (!w) return;
    // Load, save, save-as and copy-name are handled by the pane through signals or the clipboard;
    // every other id goes to the tree.
    switch (id) {
        case tree_cmd::kLoad:
            emit OpenRequested();
            return;
        case tree_cmd::kSave:
            emit SaveRequested();
            return;
        case tree_cmd::kSaveAs:
            emit SaveAsRequested();
            return;
        case tree_cmd::kCopyLongName:
            QGuiApplication::clipboard()->setText(
                QString::fromStdString(CEditWndTree::LongName(w)));
            return;
        default:
            break;
    }
    m_pTree->RunCommand(id, w);
    // After kAddChild, the edit state's current window is selected in the tree.
    if (id == tree_cmd::kAddChild) SelectWindow(m_core.GetWndState().GetCurrentWindow());
}
