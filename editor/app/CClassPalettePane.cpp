/*
 * Shows the window classes of a CEditClassPalette as an icon list and links that list to the
 * canvas. CClassList puts a dragged item's name into MIME data under kMimeType. The pane's event
 * filter on the canvas reads the name back with ClassOf and has the palette instantiate that class
 * at the drop point. Refill rebuilds the list from the palette's names, with AddItem drawing each
 * thumbnail. Popup commands go through BuildMenu and RunMenuCommand, and ConfirmSave is registered
 * through InstallAsClass to refresh the list and offer a save.
 */
#include "CClassPalettePane.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"

namespace {

// kLoadOff and kSaveOff share the values of kEdit and kDelete, so RunMenuCommand tells them apart
// by the row (-1 or not), never by the id alone.
enum : int { kEdit = 2024, kDelete = 2025, kLoad = 2026, kSave = 2027 };
// Off an item the menu has only these two, with the first ids.
enum : int { kLoadOff = 2024, kSaveOff = 2025 };

}  // namespace

CClassList::CClassList(QWidget* parent) : QListWidget(parent) {
    setObjectName("classList");
    setViewMode(QListView::IconMode);
    setIconSize(QSize(32, 32));
    setGridSize(QSize(84, 64));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setDragEnabled(true);
    // The list only starts drags; nothing can be dropped back onto it.
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Only the first item's name is carried, which with single selection is the whole selection. An
// empty list returns null, which leaves nothing to drag.
QMimeData* CClassList::mimeData(const QList<QListWidgetItem*>& items) const {
    if (items.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), items.front()->text().toUtf8());
    return data;
}

CClassPalettePane::CClassPalettePane(CEditorCore& core, QWidget* canvas, QWidget* parent)
    : QWidget(parent),
      m_core(core),
      m_pCanvas(canvas),
      m_pPalette(std::make_unique<CEditClassPalette>(core)) {
    setObjectName("classPalettePane");
    m_pList = new CClassList(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click off any item gives row -1 and the short menu. The unique_ptr deletes the menu
    // once exec returns, and the chosen action's data holds the command id.
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QListWidgetItem* item = m_pList->itemAt(pos);
        const int row = item ? m_pList->row(item) : -1;
        std::unique_ptr<QMenu> menu(BuildMenu(row, this));
        if (QAction* a = menu->exec(m_pList->viewport()->mapToGlobal(pos)))
            RunMenuCommand(a->data().toInt(), row);
    });
    // Without a canvas, classes can still be listed and edited, but there is nowhere to drop them.
    if (m_pCanvas) {
        m_pCanvas->setAcceptDrops(true);
        m_pCanvas->installEventFilter(this);
    }
    // ConfirmSave is a static function, so the pane travels as the void* argument and is cast back
    // inside.
    m_pPalette->InstallAsClass(&CClassPalettePane::ConfirmSave, this);
}

CClassPalettePane::~CClassPalettePane() {
    // The filter is removed here because the canvas is a separate widget that may outlive the
    // pane.
    if (m_pCanvas) m_pCanvas->removeEventFilter(this);
}

QString CClassPalettePane::ClassOf(const QMimeData* data) {
    // Null data or any other format gives an empty string, which the canvas filter treats as "not
    // a class drag".
    if (!data || !data->hasFormat(QString::fromLatin1(CClassList::kMimeType))) return {};
    return QString::fromUtf8(data->data(QString::fromLatin1(CClassList::kMimeType)));
}

void CClassPalettePane::AddItem(const std::string& name) {
    const EditThumbnail th = m_pPalette->Thumbnail(name);
    QPixmap cell(32, 32);
    cell.fill(Qt::transparent);
    // A thumbnail with no size leaves the cell fully transparent, and the item still shows its
    // name.
    if (th.width > 0 && th.height > 0) {
        // The image wraps th's buffer without copying, at 4 bytes per pixel; a 64 x 48 thumbnail
        // gives a stride of 256 bytes. th lives until the end of the function, which covers the
        // drawing.
        const QImage image(reinterpret_cast<const uchar*>(th.pixels.data()), th.width, th.height,
                           th.width * 4, QImage::Format_RGBA8888);
        // The whole thumbnail stretched into the 32 x 32 cell.
        QPainter p(&cell);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, 32, 32), image);
    }
    auto* item = new QListWidgetItem(QIcon(cell), QString::fromStdString(name), m_pList);
    item->setToolTip(item->text());
}

void CClassPalettePane::Refill() {
    // clear() resets the scroll bar, so the position is saved first and restored after the items
    // are added back.
    const int scroll = m_pList->verticalScrollBar()->value();
    m_pList->clear();
    for (const std::string& name : m_pPalette->GetNames())
        AddItem(name);
    m_pList->verticalScrollBar()->setValue(scroll);
}

bool CClassPalettePane::LoadFile(const QString& path) {
    // On a failed load the list is not touched, matching the unchanged palette.
    if (!m_pPalette->Load(path.toStdString())) return false;
    Refill();
    return true;
}

bool CClassPalettePane::SaveFile(const QString& path) {
    return m_pPalette->Save(path.toStdString());
}

QMenu* CClassPalettePane::BuildMenu(int row, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("classMenu");
    auto add = [&](const QString& text, int id) { menu->addAction(text)->setData(id); };
    if (row >= 0) {
        add(tr("Edit"), kEdit);
        add(tr("Delete"), kDelete);
        add(tr("Load"), kLoad);
        add(tr("Save"), kSave);
    } else {
        add(tr("Load"), kLoadOff);
        add(tr("Save"), kSaveOff);
    }
    return menu;
}

void CClassPalettePane::RunMenuCommand(int id, int row) {
    if (row < 0) {
        if (id == kLoadOff) CommandLoad();
        if (id == kSaveOff) CommandSave();
        return;
    }
    QListWidgetItem* item = m_pList->item(row);
    // A row with no item gives an empty name, which the Edit and Delete lookups receive as it
    // stands.
    const std::string name = item ? item->text().toStdString() : std::string();
    switch (id) {
        case kEdit:
            if (CYOXWindow* t = m_pPalette->Find(name)) emit EditTemplate(t);
            break;
        case kDelete:
            if (m_pPalette->Remove(name)) {
                // Only the deleted item is taken out, so the other items and the scroll position
                // stay as they were.
                const int scroll = m_pList->verticalScrollBar()->value();
                delete m_pList->takeItem(row);
                m_pList->verticalScrollBar()->setValue(scroll);
            }
            break;
        case kLoad:
            CommandLoad();
            break;
        case kSave:
            CommandSave();
            break;
        default:
            break;
    }
}

void CClassPalettePane::CommandLoad() {
    CYOXContext* ctx = m_core.GetContext();
    const QString root = QString::fromStdString(ctx->GetFileSystem().GetRoot());
    // The editor core's file-dialog flag brackets the dialog, and it is toggled even when the test
    // file skips the dialog.
    m_core.SetFileDialog(true);
    const QString path = m_strAutoFile.isEmpty()
                             ? QFileDialog::getOpenFileName(this, tr("Load Classes"), root,
                                                            tr("Window classes (*.cls)"))
                             : m_strAutoFile;
    m_core.SetFileDialog(false);
    // A cancelled dialog returns an empty path, so no warning is shown.
    if (!path.isEmpty() && !LoadFile(path))
        QMessageBox::warning(this, tr("Load Classes"),
                             tr("%1 is not a class file that can be read.").arg(path));
}

void CClassPalettePane::CommandSave() {
    QString path = m_strAutoFile;
    if (path.isEmpty()) {
        // The save dialog starts at the palette's last file, or at "*.cls" when there is none.
        const std::string& last = m_pPalette->GetFile();
        m_core.SetFileDialog(true);
        // The editor core's file-dialog flag is raised only around the real dialog; a test file
        // skips both.
        path = QFileDialog::getSaveFileName(
            this, tr("Save Classes"),
            last.empty() ? QStringLiteral("*.cls") : QString::fromStdString(last),
            tr("Window classes (*.cls)"));
        m_core.SetFileDialog(false);
    }
    // Here an empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    if (!SaveFile(path))
        QMessageBox::warning(this, tr("Save Classes"), tr("Cannot write %1.").arg(path));
}

void CClassPalettePane::ConfirmSave(CEditClassPalette&, void* self) {
    auto* pane = static_cast<CClassPalettePane*>(self);
    pane->Refill();
    pane->m_pList->scrollToBottom();
    // 0 asks with a dialog; 1 saves; any other value skips saving. Ok maps to 1 and Cancel to 2.
    int answer = pane->m_nAutoAnswer;
    if (answer == 0)
        answer = QMessageBox::question(pane, tr("Window Class"),
                                       QStringLiteral("Do you want save window class to disk?"),
                                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
                     ? 1
                     : 2;
    // Before the question, the list was refilled and scrolled to the bottom to show the class just
    // added.
    if (answer == 1) pane->CommandSave();
}

bool CClassPalettePane::eventFilter(QObject* watched, QEvent* event) {
    // Events from other watched objects go to the base filter; from here on only the canvas's
    // events are handled.
    if (watched != m_pCanvas) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            // Returning false lets the canvas handle drags that carry no class in its own way.
            if (ClassOf(e->mimeData()).isEmpty()) return false;
            e->setDropAction(Qt::CopyAction);
            e->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QString name = ClassOf(e->mimeData());
            if (name.isEmpty()) return false;
            const QPoint p = e->position().toPoint();
            // The drop point is passed in canvas widget pixels. The drop is accepted even when
            // Instantiate returns null, so the drag source sees a copy either way.
            CYOXWindow* w = m_pPalette->Instantiate(name.toStdString(), p.x(), p.y());
            e->setDropAction(Qt::CopyAction);
            e->accept();
            if (w) {
                // The new window becomes the current window and the only selection before
                // Instantiated is emitted, so listeners see it already selected.
                CEditWndState& state = m_core.GetWndState();
                state.SetCurrentWindow(w);
                state.SelectOnly(w);
                emit Instantiated(w);
            }
            return true;
        }
        default:
            return false;
    }
}
