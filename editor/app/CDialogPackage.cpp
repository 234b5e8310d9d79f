/*
 * Presents a CPackageToolModel as a tool window. The popup menu, built from kMenu, calls
 * RunCommand. RunCommand asks for paths through Ask (or the test answer), runs the model's
 * operation and reports through ShowStatus. Most commands finish inside RunCommand. Save and
 * extract-all start a model job instead, and a 50 ms timer polls that job in PollJob until the
 * model reports it done. The editor's busy flag stays raised for the whole of each command; for a
 * started job it stays raised until PollJob or the destructor clears it. Rebuild redraws the tree
 * from the model's groups after changes.
 */
#include "CDialogPackage.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "services/CFileSystem.h"

namespace {

struct MenuItem {
    int id;
    const char* text;
};
// The popup menu in its order.
constexpr MenuItem kMenu[] = {{CDialogPackage::kLoad, "load YOX"},
                              {CDialogPackage::kSave, "save YOX"},
                              {CDialogPackage::kSyn, "syn"},
                              {CDialogPackage::kAdd, "add file"},
                              {CDialogPackage::kDelete, "delete file"},
                              {CDialogPackage::kExtract, "extract file"},
                              {CDialogPackage::kExtractAll, "extract all file"}};

// Group items never get this role; entries keep their full name here, which Delete and Extract
// read back.
constexpr int kRoleEntry = Qt::UserRole + 1;  // the entry's name (entries only)

QString FromUtf8(const std::string& s) {
    // The explicit size keeps any embedded zero bytes in the string, which a plain C-string
    // conversion would cut off.
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

CDialogPackage::CDialogPackage(CEditorCore& core, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_core(core) {
    setObjectName("CDialogPackage");
    setWindowTitle(QStringLiteral("打包"));
    setModal(false);
    resize(420, 520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName("10051");
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pTree->header()->setStretchLastSection(false);
    layout->addWidget(m_pTree, 1);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName("packageStatus");
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pStatus);

    auto* row = new QHBoxLayout;
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName("packageProgress");
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pCancel->setObjectName("packageCancel");
    row->addWidget(m_pProgress, 1);
    row->addWidget(m_pCancel);
    layout->addLayout(row);
    m_pProgress->hide();
    m_pCancel->hide();
    // The button disables itself after the first click, so a job is cancelled once; StartJob
    // enables it again for the next job.
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        m_model.Cancel();
        m_pCancel->setEnabled(false);
    });

    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName("packageMenu");
    // Each action is named "pkg" plus its id and captures its id by value, so the menu order
    // follows kMenu while the behaviour follows the id.
    for (const MenuItem& item : kMenu) {
        QAction* a = m_pMenu->addAction(QString::fromLatin1(item.text));
        a->setObjectName(QStringLiteral("pkg%1").arg(item.id));
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // No menu appears while a job runs, so no second command can start. Right-clicking an item
        // first makes it current, because SelectedEntry reads the current item.
        if (m_model.IsRunning()) return;
        if (QTreeWidgetItem* item = m_pTree->itemAt(p)) m_pTree->setCurrentItem(item);
        m_pMenu->popup(m_pTree->viewport()->mapToGlobal(p));
    });

    m_pPoll = new QTimer(this);
    m_pPoll->setInterval(50);
    connect(m_pPoll, &QTimer::timeout, this, &CDialogPackage::PollJob);
}

CDialogPackage::~CDialogPackage() {
    // A running job is cancelled and finished here, because PollJob will never run again to clear
    // the busy flag.
    if (m_model.IsRunning()) {
        m_model.Cancel();
        m_model.Finish();
        SetBusy(false);
    }
}

QString CDialogPackage::GetStatus() const {
    return m_pStatus->text();
}

void CDialogPackage::SetBusy(bool busy) {
    m_core.SetBusy(busy);
}

QStringList CDialogPackage::Ask(int command) {
    // When a test answer is set, no dialog is shown for any command.
    if (m_answer) return m_answer(command);
    const QString root = FromUtf8(m_core.GetContext()->GetFileSystem().GetRoot());
    QString path;
    switch (command) {
        case kLoad:
            path = QFileDialog::getOpenFileName(this, tr("load YOX"), root, tr("Packages (*.YOX)"));
            break;
        case kSave:
            // Without a current package path, the default is root/package.YOX.
            path = QFileDialog::getSaveFileName(this, tr("save YOX"),
                                                m_model.GetPath().empty()
                                                    ? root + QStringLiteral("/package.YOX")
                                                    : FromUtf8(m_model.GetPath()),
                                                tr("Packages (*.YOX)"));
            break;
        case kAdd:
            // Only Add can return several paths; every other case returns at most one.
            return QFileDialog::getOpenFileNames(this, tr("add file"), root, tr("All files (*)"));
        case kExtract: {
            QTreeWidgetItem* item = SelectedEntry();
            // The default name is the entry's file name and the filter follows its suffix:
            // "ui/a.png" proposes "a.png" with "*.png", and a name without a suffix gets no
            // filter.
            const QString name = item ? item->data(0, kRoleEntry).toString() : QString();
            const QString suffix = QFileInfo(name).suffix();
            path = QFileDialog::getSaveFileName(
                this, tr("extract file"), QFileInfo(name).fileName(),
                suffix.isEmpty() ? QString() : QStringLiteral("*.%1").arg(suffix));
            break;
        }
        case kExtractAll:
            path = QFileDialog::getExistingDirectory(this, QStringLiteral("选择输出目录"), root,
                                                     QFileDialog::ShowDirsOnly);
            break;
        default:
            break;
    }
    // An empty path, from a cancelled dialog or an unknown command, gives an empty list.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QTreeWidgetItem* CDialogPackage::SelectedEntry() const {
    QTreeWidgetItem* item = m_pTree->currentItem();
    // Only items with a parent are entries; a group item or no selection gives null.
    return item && item->parent() ? item : nullptr;
}

void CDialogPackage::Rebuild() {
    m_pTree->clear();
    for (const CPackageToolModel::Group& g : m_model.GetGroups()) {
        // Files without an extension form a group whose label is blank and whose tooltip explains
        // it.
        auto* group = new QTreeWidgetItem(m_pTree, {g.ext.empty() ? QString() : FromUtf8(g.ext)});
        group->setToolTip(0, g.ext.empty() ? tr("files without an extension") : FromUtf8(g.ext));
        for (const std::string& e : g.entries) {
            auto* item = new QTreeWidgetItem(group, {FromUtf8(e)});
            item->setData(0, kRoleEntry, FromUtf8(e));
        }
        group->setExpanded(true);
    }
}

void CDialogPackage::ShowStatus(const QString& text, bool error) {
    m_pStatus->setText(text);
    // An empty style sheet clears the red left by an earlier error.
    m_pStatus->setStyleSheet(error ? QStringLiteral("color: #b00020;") : QString());
}

void CDialogPackage::RunCommand(int id) {
    if (m_model.IsRunning()) return;
    // The engine's tick waits while dialogs are open and files are written.
    SetBusy(true);
    // Delete and Syn need no path, so Ask is not called for them.
    const QStringList chosen = (id == kDelete || id == kSyn) ? QStringList() : Ask(id);
    const QString first = chosen.isEmpty() ? QString() : chosen.first();
    bool keepBusy = false;
    switch (id) {
        case kLoad:
            if (!first.isEmpty()) {
                std::string error;
                const bool ok = m_model.Load(first.toStdString(), &error);
                // The tree is rebuilt whether the load succeeded or not, and a failure shows the
                // model's error text in red.
                Rebuild();
                ShowStatus(ok ? tr("%1: %2 entries").arg(first).arg(m_model.GetEntryCount())
                              : FromUtf8(error),
                           !ok);
            }
            break;
        case kSave:
            if (!first.isEmpty()) {
                StartJob(m_model.StartSave(first.toStdString()), tr("Saving %1").arg(first));
                // keepBusy is true only if the job is running, so a job that failed to start, or
                // finished already, clears the busy flag below; otherwise PollJob clears it.
                keepBusy = m_model.IsRunning();
            }
            break;
        case kSyn: {
            const int n = m_model.Syn(*m_core.GetContext());
            ShowStatus(tr("OnSynPackage sent to %1 listener(s)").arg(n), false);
            break;
        }
        case kAdd: {
            int added = 0;
            for (const QString& path : chosen)
                added += m_model.AddFile(path.toStdString()) ? 1 : 0;
            if (!chosen.isEmpty()) {
                Rebuild();
                ShowStatus(tr("%1 of %2 file(s) added").arg(added).arg(chosen.size()), false);
            }
            break;
        }
        case kDelete:
            if (QTreeWidgetItem* item = SelectedEntry()) {
                // Only this tree item is removed, without a rebuild, and only when the model
                // removed the entry; its group item stays even if it becomes empty.
                if (m_model.RemoveEntry(item->data(0, kRoleEntry).toString().toStdString()))
                    delete item;
            }
            break;
        case kExtract:
            // Extract needs both a selected entry and a destination path; if either is missing,
            // nothing happens and the status is left as it was.
            if (QTreeWidgetItem* item = SelectedEntry(); item && !first.isEmpty()) {
                std::string error;
                const bool ok =
                    m_model.ExtractEntry(item->data(0, kRoleEntry).toString().toStdString(),
                                         first.toStdString(), &error);
                ShowStatus(ok ? tr("Extracted to %1").arg(first) : FromUtf8(error), !ok);
            }
            break;
        case kExtractAll:
            if (!first.isEmpty()) {
                StartJob(m_model.StartExtractAll(first.toStdString()),
                         tr("Extracting into %1").arg(first));
                keepBusy = m_model.IsRunning();
            }
            break;
        default:
            break;
    }
    if (!keepBusy) SetBusy(false);
}

void CDialogPackage::StartJob(bool started, const QString& what) {
    // When the model refused to start, no timer runs and the tree stays enabled.
    if (!started) {
        ShowStatus(tr("The package tool is busy."), true);
        return;
    }
    ShowStatus(what, false);
    m_pTree->setEnabled(false);
    // A 0..0 range shows a busy indicator until PollJob learns the total.
    m_pProgress->setRange(0, 0);
    m_pProgress->show();
    // The tree is disabled so entries cannot be selected or changed while the job works on them.
    m_pCancel->setEnabled(true);
    m_pCancel->show();
    m_pPoll->start();
}

void CDialogPackage::PollJob() {
    size_t done = 0, total = 0;
    m_model.GetProgress(done, total);
    // With a known total, progress is shown in thousandths: 3 of 8 done gives 3000 / 8 = 375.
    if (total > 0) {
        m_pProgress->setRange(0, 1000);
        m_pProgress->setValue(static_cast<int>(done * 1000 / total));
    }
    // Until the job is done, only the progress moves; the timer keeps firing.
    if (!m_model.IsDone()) return;
    m_pPoll->stop();
    // Finish is called once, after IsDone, and its result gives the message shown below.
    const CPackageToolModel::JobResult r = m_model.Finish();
    SetBusy(false);
    m_pProgress->hide();
    m_pCancel->hide();
    m_pTree->setEnabled(true);
    Rebuild();
    QString text = FromUtf8(r.message);
    // Each warning goes on its own line under the main message; the text turns red only when the
    // result is not ok.
    for (const std::string& w : r.warnings)
        text += QStringLiteral("\n") + FromUtf8(w);
    ShowStatus(text, !r.ok);
    emit JobFinished(r.ok);
}
