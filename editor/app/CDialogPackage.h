#pragma once
// CDialogPackage: the package tool window ("打包"): a tree of the package's entries under
// their extension groups, a popup menu with the commands (2024 to 2030), and a progress
// bar with Cancel while a package is saved or all entries are extracted. Those two run on
// a worker thread; the editor stays responsive and its engine tick waits (busy flag).
// The behaviour is CPackageToolModel's; this is its window.

#include <QDialog>
#include <QStringList>
#include <functional>

#include "core/CPackageToolModel.h"

class CEditorCore;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class CDialogPackage final : public QDialog {
    Q_OBJECT
public:
    enum Command : int {
        kLoad = 2024,
        kSave = 2025,
        kAdd = 2026,
        kDelete = 2027,
        kExtract = 2028,
        kExtractAll = 2029,
        kSyn = 2030
    };

    CDialogPackage(CEditorCore& core, QWidget* parent);
    ~CDialogPackage() override;

    CPackageToolModel& GetModel() { return m_model; }
    QTreeWidget* GetTree() const { return m_pTree; }
    QMenu* GetMenu() const { return m_pMenu; }
    // Runs a command as its menu entry does.
    void RunCommand(int id);
    // The file and folder dialogs can be answered without showing them (tests): the
    // answer gets the command id and returns the chosen paths (none = cancelled).
    using DialogAnswer = std::function<QStringList(int command)>;
    void SetDialogAnswer(DialogAnswer answer) { m_answer = std::move(answer); }
    bool IsWorking() const { return m_model.IsRunning(); }
    // The last command's outcome as shown under the tree.
    QString GetStatus() const;

signals:
    // A long command has finished (ok false: failed or cancelled).
    void JobFinished(bool ok);

private:
    QStringList Ask(int command);
    void Rebuild();
    void StartJob(bool started, const QString& what);
    void PollJob();
    void ShowStatus(const QString& text, bool error);
    void SetBusy(bool busy);
    QTreeWidgetItem* SelectedEntry() const;

    CEditorCore& m_core;
    CPackageToolModel m_model;
    QTreeWidget* m_pTree = nullptr;
    QMenu* m_pMenu = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pCancel = nullptr;
    QLabel* m_pStatus = nullptr;
    QTimer* m_pPoll = nullptr;
    DialogAnswer m_answer;
};
