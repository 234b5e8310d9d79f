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
class CCanvasFrame;
class CDialogPackage;
class CProjectCommands;
class CClassPalettePane;
class COutputPane;
class CRunLauncher;
class CWndTreePane;
class CEditorCore;
class CQtProfile;
class CUIProperty;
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
    CCanvasFrame* GetCanvasFrame() const { return m_pCanvasFrame; }
    QAction* GetAction(int id) const;
    // The package tool window (made on first use) and the project commands.
    CDialogPackage* GetPackageTool();
    CProjectCommands& GetProjectCommands() { return *m_pProjects; }
    CUIProperty* GetPropertyPane() const { return m_pProperty; }

    // The document procedures without their dialogs (the command handlers show them).
    bool OpenFile(const QString& path, int width, int height, bool landscape);
    bool SaveFile(const QString& path);
    bool ExportTree(const QString& path);
    // Opens a design the way the Open command does: the screen-size dialog first.
    bool OpenWithScreenSize(const QString& path);

    // The window tree, class palette and output panes and the program launcher
    // (CMainFramePanes.cpp).
    CWndTreePane* GetTreePane() const { return m_pTreePane; }
    CClassPalettePane* GetPalettePane() const { return m_pPalettePane; }
    COutputPane* GetOutputPane() const { return m_pOutput; }
    CRunLauncher* GetLauncher() const { return m_pLauncher; }
    // Run Test without its dialog: saves the design and starts the player with the preset
    // ("320x568"), landscape and window frame. Without a design, the design named in the
    // profile is opened instead. Returns the player's process id (0: none started).
    qint64 RunTest(const QString& preset, bool landscape, bool winFrame);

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
    void SelectInTree(CYOXWindow* window) override;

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
    void BuildEditorPanes();
    void DestroyEditorPanes();
    void SyncEditorPanes();
    void CommandRunTest();
    void CommandLuaEditor();

    std::unique_ptr<CQtProfile> m_pProfile;
    std::unique_ptr<CEditorCore> m_pCore;
    CCanvas* m_pCanvas = nullptr;
    CCanvasFrame* m_pCanvasFrame = nullptr;
    CUIProperty* m_pProperty = nullptr;
    std::map<int, QAction*> m_actions;
    std::vector<QDockWidget*> m_docks;
    QMenu* m_pRecentMenu = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pStatus = nullptr;
    QTimer* m_pUpdateTimer = nullptr;
    PromptAnswer m_promptAnswer = PromptAnswer::Ask;
    CDialogPackage* m_pPackageTool = nullptr;
    std::unique_ptr<CProjectCommands> m_pProjects;
    CWndTreePane* m_pTreePane = nullptr;
    CClassPalettePane* m_pPalettePane = nullptr;
    COutputPane* m_pOutput = nullptr;
    CRunLauncher* m_pLauncher = nullptr;
};
