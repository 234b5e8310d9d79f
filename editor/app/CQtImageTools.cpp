/*
 * Implements the image tools' host on Qt. It registers itself with the editor core for its whole
 * lifetime, and the core calls it for menus, confirmations, file choices and dialogs. Every file
 * request goes through AskFiles, which either asks the test answer or wraps a native dialog in
 * SetFileDialog calls on the core. Popup choices and rectangle-dialog edits both end in the core
 * and then emit CommandDone.
 */
#include "CQtImageTools.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include "CDlgSlice.h"
#include "CImageDlg.h"
#include "CImageFilterDialog.h"
#include "core/CEditorCore.h"

namespace {

constexpr int kDialogTop = 25;

// A Qt filter from the tool's ("(*.fs)fs||", "*.* Files (*.*)|*.*||"): the first
// "(*.ext)" pattern, everything for "*.*".
QString QtFilter(const std::string& filter) {
    // Takes the first parenthesised pattern that starts with "*.". For "(*.fs)fs||" the capture is
    // "*.fs", which gives "fs files (*.fs)" because mid(2) drops the "*.". For "*.* Files
    // (*.*)|*.*||" the capture is "*.*", which gives all files.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((\\*\\.[^)]*)\\)"))
                                          .match(QString::fromStdString(filter));
    if (!m.hasMatch() || m.captured(1) == QLatin1String("*.*") ||
        m.captured(1) == QLatin1String("*"))
        return QObject::tr("All files (*)");
    return QObject::tr("%1 files (%2)").arg(m.captured(1).mid(2), m.captured(1));
}

}  // namespace

CQtImageTools::CQtImageTools(CEditorCore& core, QWidget* view, QWidget* parent)
    : QObject(parent), m_core(core), m_pView(view), m_pParent(parent) {
    m_core.SetImageToolHost(this);
}

CQtImageTools::~CQtImageTools() {
    m_core.SetImageToolHost(nullptr);
}

void CQtImageTools::ShowPopupMenu(int x, int y, const std::vector<EditMenuItem>& items) {
    // Shown once the event is handled, so the menu's own loop does not run inside it.
    const QPoint global = m_pView->mapToGlobal(QPoint(x, y));
    // The items are captured by copy because the caller's vector may be gone when this runs. With
    // this as the context object, the call is dropped if the host is destroyed first.
    QTimer::singleShot(0, this, [this, global, items] {
        QMenu menu(m_pParent);
        menu.setObjectName("imageToolMenu");
        for (const EditMenuItem& item : items) {
            QAction* a = menu.addAction(QString::fromStdString(item.text));
            a->setData(item.id);
            a->setObjectName(QStringLiteral("menu%1").arg(item.id));
        }
        QAction* chosen = menu.exec(global - QPoint(2, 2));
        // A dismissed menu sends nothing and emits no CommandDone.
        if (!chosen) return;
        m_core.SendMenu(chosen->data().toUInt());
        emit CommandDone();
    });
}

bool CQtImageTools::Confirm(const std::string& text) {
    // A test answer set here wins: 1 confirms, 0 or any other non-negative value cancels, and only
    // -1 shows the box.
    if (m_nConfirm >= 0) return m_nConfirm == 1;
    return QMessageBox::question(m_pParent, QStringLiteral("YOXEngine"),
                                 QString::fromStdString(text),
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool CQtImageTools::AskFiles(const ImageToolFileDialog& d, bool save, bool several,
                             std::vector<std::string>& paths) {
    paths.clear();
    // The test answer bypasses the core's file-dialog flag. An answer that reports success but
    // fills no path still counts as cancelled.
    if (m_fileAnswer) return m_fileAnswer(d, save, paths) && !paths.empty();
    m_core.SetFileDialog(true);
    const QString name = QString::fromStdString(d.fileName);
    const QString filter = QtFilter(d.filter);
    QStringList chosen;
    if (save) {
        const QString path = QFileDialog::getSaveFileName(m_pParent, tr("Save"), name, filter);
        if (!path.isEmpty()) chosen << path;
    } else if (several) {
        chosen = QFileDialog::getOpenFileNames(m_pParent, tr("Import Files"), QString(), filter);
    } else {
        const QString path = QFileDialog::getOpenFileName(m_pParent, tr("Open"), QString(), filter);
        if (!path.isEmpty()) chosen << path;
    }
    m_core.SetFileDialog(false);
    for (const QString& p : chosen)
        paths.push_back(p.toStdString());
    return !paths.empty();
}

bool CQtImageTools::AskOpenFile(const ImageToolFileDialog& d, std::string& path) {
    std::vector<std::string> paths;
    if (!AskFiles(d, false, false, paths)) return false;
    path = paths.front();
    return true;
}

bool CQtImageTools::AskOpenFiles(const ImageToolFileDialog& d, std::vector<std::string>& paths) {
    return AskFiles(d, false, true, paths);
}

bool CQtImageTools::AskSaveFile(const ImageToolFileDialog& d, std::string& path) {
    std::vector<std::string> paths;
    if (!AskFiles(d, true, false, paths)) return false;
    path = paths.front();
    return true;
}

ImageFilter CQtImageTools::AskImageFilter() {
    CImageFilterDialog dlg(m_pParent);
    // The dialog's result is not checked, so the filter it holds is returned after Cancel as well.
    dlg.exec();
    return dlg.GetFilter();
}

bool CQtImageTools::AskSlice(SliceParams& params) {
    CDlgSlice dlg(params, m_pParent);
    if (dlg.exec() != QDialog::Accepted) return false;
    // params is written only on Accept; after a cancel the caller's values stay as they were.
    params = dlg.GetParams();
    return true;
}

void CQtImageTools::CreateImageDlg() {
    if (m_pImageDlg) return;
    m_pImageDlg = new CImageDlg(
        [this](const ImageRectDialog& v) {
            // Each edit in the dialog is applied through the core, and CommandDone is emitted even
            // when the apply reports failure. The apply result goes back to the dialog.
            const bool done = m_core.GetSplitePicture().ApplyImageDlg(v);
            emit CommandDone();
            return done;
        },
        m_pParent);
    // The dialog is sized first so that frameGeometry's width is known. With the view's right edge
    // at global x 900 and a 300-pixel frame, the dialog goes to x 600, kDialogTop pixels below the
    // view's top.
    m_pImageDlg->adjustSize();
    // Its right edge on the view's right edge, a little below the view's top.
    const QPoint topRight = m_pView->mapToGlobal(QPoint(m_pView->width(), kDialogTop));
    m_pImageDlg->move(topRight.x() - m_pImageDlg->frameGeometry().width(), topRight.y());
    m_pImageDlg->hide();
}

void CQtImageTools::ShowImageDlg(CYOXImageSet*, const ImageRectDialog& values) {
    CreateImageDlg();
    m_pImageDlg->SetValues(values);
    m_pImageDlg->show();
}

void CQtImageTools::HideImageDlg() {
    if (m_pImageDlg) m_pImageDlg->hide();
}
