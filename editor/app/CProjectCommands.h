#pragma once
// The editor's project commands with their dialogs: new project (32803: the name dialog,
// then the folder chooser "选择存放目录") and copy file list (32797: the folder chooser
// "选择输出目录"). The work is done by the project tools of editorcore.

#include <QString>
#include <functional>
#include <string>

class CEditorCore;
class CNewPrjDialog;
class IEditorProfile;
class QWidget;

// The system's folder browser (folders only) with a title, opening at start when given.
// Returns the chosen folder with a trailing "/", or "" when none was chosen.
QString YOXChooseFolder(QWidget* parent, const QString& title, const QString& start);

class CProjectCommands {
public:
    CProjectCommands(CEditorCore& core, IEditorProfile& profile, QWidget* parent);

    // Both return false when cancelled or failed (the reason has been shown).
    bool NewProject();
    bool CopyFileList();

    // The template folder (default: "template" beside the program).
    void SetTemplateDir(std::string dir) { m_templateDir = std::move(dir); }
    const std::string& GetTemplateDir() const { return m_templateDir; }
    // The folder chooser can be answered without showing it (tests): (title, start) ->
    // folder, "" = cancelled.
    using FolderAnswer = std::function<QString(const QString& title, const QString& start)>;
    void SetFolderAnswer(FolderAnswer answer) { m_folderAnswer = std::move(answer); }
    const QString& GetLastMessage() const { return m_lastMessage; }

private:
    QString ChooseFolder(const QString& title, const QString& start);
    void Report(const QString& title, const QString& text, bool error);

    CEditorCore& m_core;
    IEditorProfile& m_profile;
    QWidget* m_pParent;
    std::string m_templateDir;
    FolderAnswer m_folderAnswer;
    QString m_lastMessage;
};
