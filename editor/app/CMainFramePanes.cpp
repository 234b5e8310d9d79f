// CMainFrame: the window tree, class palette and output panes, and the commands that
// start other programs (Run Test, the Lua editor).
#include <QDockWidget>
#include <QFileInfo>
#include <QStatusBar>

#include "CCanvas.h"
#include "CClassPalettePane.h"
#include "CDlgScreenSize.h"
#include "CMainFrame.h"
#include "COutputPane.h"
#include "CQtProfile.h"
#include "CRunLauncher.h"
#include "CWndTreePane.h"
#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "core/EditRunTest.h"
#include "render/CRenderObject_LuaLogic.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"

namespace {

// Searches the docks in order and returns the first whose object name equals the id, or null when
// none matches.
QDockWidget* DockOf(const std::vector<QDockWidget*>& docks, const char* id) {
    for (QDockWidget* d : docks)
        if (d->objectName() == QLatin1String(id)) return d;
    return nullptr;
}

// Puts the new content into the dock and deletes the widget it held before. With a null dock it
// returns at once and leaves the content alone.
void Replace(QDockWidget* dock, QWidget* content) {
    if (!dock) return;
    QWidget* old = dock->widget();
    dock->setWidget(content);
    // The old widget is deleted only after the dock has its new content, so the dock never holds a
    // deleted widget. Deleting a null pointer does nothing.
    delete old;
}

}  // namespace

// The tree and palette panes take over the existing docks named "1003" and "1006", while the
// output pane gets a new dock at the bottom. The launcher is given the output pane, which is where
// RunTest reports a missing player.
void CMainFrame::BuildEditorPanes() {
    m_pTreePane = new CWndTreePane(*m_pCore, this);
    Replace(DockOf(m_docks, "1003"), m_pTreePane);
    m_pPalettePane = new CClassPalettePane(*m_pCore, m_pCanvas, this);
    Replace(DockOf(m_docks, "1006"), m_pPalettePane);

    auto* dock = new QDockWidget(tr("Output"), this);
    dock->setObjectName("output");
    m_pOutput = new COutputPane(dock);
    dock->setWidget(m_pOutput);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Sets the output dock's starting height to 120 pixels.
    resizeDocks({dock}, {120}, Qt::Vertical);
    m_pLauncher = new CRunLauncher(m_pOutput, this);

    // run(id) returns a slot that calls RunCommand(id). For example, run(edit_cmd::kSave) makes
    // the tree pane's save request take the same path as the Save command.
    auto run = [this](int id) { return [this, id] { RunCommand(id); }; };
    connect(m_pTreePane, &CWndTreePane::OpenRequested, this, run(edit_cmd::kOpen));
    connect(m_pTreePane, &CWndTreePane::SaveRequested, this, run(edit_cmd::kSave));
    connect(m_pTreePane, &CWndTreePane::SaveAsRequested, this, run(edit_cmd::kSaveAs));
    connect(m_pPalettePane, &CClassPalettePane::Instantiated, this, [this](CYOXWindow* w) {
        // The tree is resynced before the selection so that the newly made window already has an
        // item to select.
        m_pTreePane->Sync();
        m_pTreePane->SelectWindow(w);
        UpdateTitle();
        UpdateActions();
        m_pCanvas->update();
    });
    connect(m_pPalettePane, &CClassPalettePane::EditTemplate, this,
            [this](CYOXWindow* t) { ShowCurrentWindow(t); });
}

void CMainFrame::DestroyEditorPanes() {
    // They hold engine objects of the core's context: gone before the core.
    delete m_pPalettePane;
    // The pointers are reset so that SyncEditorPanes and SelectInTree skip the panes once they are
    // gone.
    m_pPalettePane = nullptr;
    delete m_pTreePane;
    m_pTreePane = nullptr;
}

void CMainFrame::SyncEditorPanes() {
    if (m_pTreePane) m_pTreePane->Sync();
    UpdateActions();
}

void CMainFrame::SelectInTree(CYOXWindow* window) {
    if (m_pTreePane) m_pTreePane->SelectWindow(window);
}

qint64 CMainFrame::RunTest(const QString& preset, bool landscape, bool winFrame) {
    const QString design = QString::fromStdString(m_pCore->GetCurrentFile());
    if (design.isEmpty()) {
        // No design yet: the one open last is opened, and no player starts.
        const QString last = QString::fromStdString(m_pProfile->GetString("CurrentFile"));
        if (!last.isEmpty())
            OpenFile(last, m_pProfile->GetInt("Width"), m_pProfile->GetInt("Height"), false);
        return 0;
    }
    // If saving the design fails, no player starts and 0 is returned.
    if (!SaveFile(design)) return 0;
    const std::string appDir = m_pCore->GetContext()->GetFileSystem().GetAppDir();
    const QByteArray path = qgetenv("PATH");
    // PATH is handed over as a view into the QByteArray, which stays alive until the search
    // returns.
    const std::string player = YOXFindPlayer(appDir, std::string_view(path.data(), path.size()));
    if (player.empty()) {
        m_pOutput->Append(tr("yoxplayer was found neither beside the editor nor on the PATH."));
        return 0;
    }
    // Options the user puts before the design (for example "--verbose").
    QStringList args;
    for (const std::string& w : YOXSplitWords(m_pProfile->GetString("PlayerOptions")))
        args << QString::fromStdString(w);
    // The player's own arguments come after the user's options.
    for (const std::string& a :
         YOXPlayerArguments(design.toStdString(), preset.toStdString(), landscape, winFrame))
        args << QString::fromStdString(a);
    return m_pLauncher->StartPlayer(QString::fromStdString(player), args);
}

void CMainFrame::CommandRunTest() {
    // Without a design, the screen-size dialog is skipped and RunTest only reopens the last
    // design.
    if (m_pCore->GetCurrentFile().empty()) {
        RunTest({}, false, false);
        return;
    }
    CDlgScreenSize dlg(this);
    if (dlg.exec() != QDialog::Accepted) return;
    RunTest(QString::fromLatin1(CDlgScreenSize::PresetText(dlg.GetPreset())), dlg.IsLandscape(),
            dlg.IsWinFrame());
}

void CMainFrame::CommandLuaEditor() {
    // The scripts of the current window and its parents come first, then the design's
    // folder.
    std::vector<std::string> candidates;
    // Walks from the current window up through its parents, adding the script file of each Lua
    // logic render object. The nearest window's scripts end up first in the list.
    for (CYOXWindow* w = m_pCore->GetWndState().GetCurrentWindow(); w; w = w->GetParent())
        for (IRender* ro : w->GetRenderList())
            if (auto* logic = dynamic_cast<CRenderObject_LuaLogic*>(ro))
                candidates.push_back(logic->strLuaFile.str());
    const std::string& design = m_pCore->GetCurrentFile();
    // With no design, the folder is an empty string.
    const std::string folder =
        design.empty() ? std::string()
                       : QFileInfo(QString::fromStdString(design)).absolutePath().toStdString();
    const std::string file = YOXPickLuaFile(candidates, folder);
    const std::string preference = m_pProfile->GetString("LuaEditor");
    // The message appears only when no script was found and the preference is empty or holds only
    // spaces and tabs. For example, a preference of "  " counts as empty. The message stays for
    // 4000 ms.
    if (file.empty() && preference.find_first_not_of(" \t") == std::string::npos) {
        statusBar()->showMessage(tr("No Lua script to open."), 4000);
        return;
    }
    QStringList command;
    for (const std::string& w : YOXLuaEditorCommand(preference, file))
        command << QString::fromStdString(w);
    m_pLauncher->StartLuaEditor(command);
}
