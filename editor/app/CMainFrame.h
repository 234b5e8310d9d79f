#pragma once
// CMainFrame: the editor's main window: the canvas, the three docking panes, menus and the
// toolbar built from the command table, the status bar, and the document procedures with
// their dialogs (open with the screen size, save, structure export, the save prompt).

#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IEditHost.h"

class CCanvas;
class CEditorCore;
class CQtImageTools;
class CQtProfile;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;

class CMainFrame final : public QMainWindow, public IEditHost {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CEditorCore& GetCore() { return *m_pCore; }
    CCanvas* GetCanvas() const { return m_pCanvas; }
    QAction* GetAction(int id) const;
    CQtImageTools* GetImageTools() const { return m_pImageTools; }

    // The document procedures without their dialogs (the command handlers show them).
    bool OpenFile(const QString& path, int width, int height, bool landscape);
    bool SaveFile(const QString& path);
    bool ExportTree(const QString& path);
    // Opens a design the way the Open command does: the screen-size dialog first.
    bool OpenWithScreenSize(const QString& path);

    // Dialogs can be answered automatically (tests): the save prompt's answer.
    enum class PromptAnswer { Ask, Save, Discard, Cancel };
    void SetPromptAnswer(PromptAnswer a) { m_promptAnswer = a; }

    // IEditHost
    unsigned GetModifiers() override;
    void SetStatusText(const std::string& text) override;
    void ShowCurrentWindow(CYOXWindow* window) override;
    void SetCursor(EditCursor cursor) override;
    void RequestFrame() override;
    void ShowContextMenu(int x, int y, const std::vector<std::string>& texts) override;
    void DesignChanged() override;

public slots:
    void UpdateActions();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildDocks();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RunCommand(int id);
    void CommandOpen();
    bool CommandSave(bool askName);
    void CommandExportTree();
    void RebuildRecentMenu();
    void UpdateTitle();
    // True when the design may be replaced or closed (saved or discarded).
    bool MaySaveChanges();
    QIcon IconFor(int id, const char* themeName);

    std::unique_ptr<CQtProfile> m_pProfile;
    std::unique_ptr<CEditorCore> m_pCore;
    CCanvas* m_pCanvas = nullptr;
    CQtImageTools* m_pImageTools = nullptr;
    std::map<int, QAction*> m_actions;
    std::vector<QDockWidget*> m_docks;
    QMenu* m_pRecentMenu = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pStatus = nullptr;
    QTimer* m_pUpdateTimer = nullptr;
    PromptAnswer m_promptAnswer = PromptAnswer::Ask;
};
