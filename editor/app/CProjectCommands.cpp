/*
 * Runs the new-project and copy-file-list commands. Each one asks for a folder, marks the core
 * busy around the project-tool call and leaves its outcome in m_lastMessage. ChooseFolder brackets
 * the question with SetFileDialog(true) and SetFileDialog(false) on the core, and uses the
 * injected FolderAnswer when one is set. Report shows a warning box only when no answer is
 * injected, so scripted runs open no message boxes.
 */
#include "CProjectCommands.h"

#include <QFileDialog>
#include <QMessageBox>

#include "CNewPrjDialog.h"
#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "core/IEditorProfile.h"
#include "core/YOXProjectTools.h"
#include "services/CFileSystem.h"
#include "services/YOXDataDir.h"

namespace {

QString WithSlash(QString folder) {
    // An empty folder stays empty, so "" still means none was chosen. "C:/a" becomes "C:/a/".
    if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
    return folder;
}

}  // namespace

QString YOXChooseFolder(QWidget* parent, const QString& title, const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(
        parent, title, start.isEmpty() ? QString() : WithSlash(start),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return WithSlash(folder);
}

CProjectCommands::CProjectCommands(CEditorCore& core, IEditorProfile& profile, QWidget* parent)
    : m_core(core),
      m_profile(profile),
      m_pParent(parent),
      m_templateDir(yox::FindDataDir("template")) {}

QString CProjectCommands::ChooseFolder(const QString& title, const QString& start) {
    m_core.SetFileDialog(true);
    // An injected answer is given the trailing slash too, so both paths return the same form.
    const QString folder = m_folderAnswer ? WithSlash(m_folderAnswer(title, start))
                                          : YOXChooseFolder(m_pParent, title, start);
    m_core.SetFileDialog(false);
    return folder;
}

void CProjectCommands::Report(const QString& title, const QString& text, bool error) {
    m_lastMessage = text;
    if (error && !m_folderAnswer) QMessageBox::warning(m_pParent, title, text);
}

bool CProjectCommands::NewProject() {
    CNewPrjDialog dlg(m_pParent);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QString folder = ChooseFolder(QStringLiteral("选择存放目录"),
                                        QString::fromStdString(m_profile.GetString("Workspace")));
    if (folder.isEmpty()) return false;
    m_core.SetBusy(true);
    // The name comes from the dialog's accept checks, and the folder is the one chosen above.
    const YOXNewProjectResult r = YOXNewProject(m_core, m_profile, dlg.GetName().toStdString(),
                                                folder.toStdString(), m_templateDir);
    m_core.SetBusy(false);
    if (!r.ok) {
        Report(QStringLiteral("新建工程"), QString::fromStdString(r.message), true);
        return false;
    }
    // On success, an empty message becomes "created " plus the folder. A non-empty message is kept
    // and also shown in a warning box, yet the command still returns true.
    m_lastMessage = QString::fromStdString(r.message.empty() ? "created " + r.folder : r.message);
    if (!r.message.empty()) Report(QStringLiteral("新建工程"), m_lastMessage, true);
    return true;
}

bool CProjectCommands::CopyFileList() {
    const QString root = QString::fromStdString(m_core.GetContext()->GetFileSystem().GetRoot());
    const QString folder = ChooseFolder(QStringLiteral("选择输出目录"), root);
    if (folder.isEmpty()) return false;
    m_core.SetBusy(true);
    // The copied count only feeds the message. Once a folder was chosen, the command returns true
    // even when the count is 0.
    const int copied = YOXCopyFileList(m_core, folder.toStdString());
    m_core.SetBusy(false);
    m_lastMessage = QObject::tr("%1 file(s) copied to %2").arg(copied).arg(folder);
    return true;
}
