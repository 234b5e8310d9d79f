/*
 * Builds the editor's main window and drives it. The constructor makes the profile, the core
 * (which takes this window as its host), the canvas and its frame, the image tools and the project
 * commands, then the docks, actions, menus, toolbar and status bar. One QAction per entry of the
 * command table is kept by command id; menus and the toolbar only place those actions. RunCommand
 * handles the host actions itself and passes every other command to the core, and UpdateActions
 * refreshes enabled, checked and undo texts on a 250 ms timer, after canvas input and whenever a
 * menu opens.
 */
#include "CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "CCanvas.h"
#include "CCanvasFrame.h"
#include "CDialogPackage.h"
#include "CDlgScreenSize.h"
#include "CFontTools.h"
#include "CProjectCommands.h"
#include "CQtImageTools.h"
#include "CQtProfile.h"
#include "CUIProperty.h"
#include "YOXLockKeys.h"
#include "common/YOXCore.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "window/CYOXWindow.h"

namespace {

// One dock: id becomes the dock's object name, width and height are the placeholder's size hint.
struct PaneInfo {
    int id;
    const char* title;
    int width, height;
    Qt::DockWidgetArea area;
};
// The window tree and the property pane one above the other, the class palette beside.
constexpr PaneInfo kPanes[] = {
    {1003, "UIWndMgr", 800, 400, Qt::RightDockWidgetArea},
    {1004, "UIProperty", 800, 400, Qt::RightDockWidgetArea},
    {1006, "UIElement", 100, 600, Qt::RightDockWidgetArea},
};

// Command texts are translated in the "EditCommand" context, not in CMainFrame's.
QString Tr(const char* text) {
    return QCoreApplication::translate("EditCommand", text);
}

// A pane's content until the panes are filled: an empty, sized area.
class CPanePlaceholder final : public QWidget {
public:
    // The Base role with auto-fill paints the empty pane in the palette's base colour.
    CPanePlaceholder(QSize hint, QWidget* parent) : QWidget(parent), m_hint(hint) {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName("CMainFrame");
    // The profile comes first because the core and the project commands take it by reference.
    m_pProfile = std::make_unique<CQtProfile>();
    m_pCore = std::make_unique<CEditorCore>(*this, *m_pProfile);
    m_pCanvas = new CCanvas(*m_pCore, this);
    m_pImageTools = new CQtImageTools(*m_pCore, m_pCanvas, this);
    connect(m_pImageTools, &CQtImageTools::CommandDone, this, [this] {
        UpdateActions();
        m_pCanvas->update();
    });
    // The canvas frame must exist before BuildMenus, which sets its rulers.
    m_pCanvasFrame = new CCanvasFrame(*m_pCore, m_pCanvas, this);
    setCentralWidget(m_pCanvasFrame);
    m_pProjects = std::make_unique<CProjectCommands>(*m_pCore, *m_pProfile, this);
    // BuildDocks creates m_pProperty, which the connect below uses; BuildActions must run before
    // BuildMenus and BuildToolBar, which look actions up by id.
    BuildDocks();
    BuildEditorPanes();
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    // A 250 ms poll keeps enabled and checked states current even when no event reports a change.
    m_pUpdateTimer = new QTimer(this);
    m_pUpdateTimer->setInterval(250);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CMainFrame::UpdateActions);
    m_pUpdateTimer->start();
    connect(m_pCanvas, &CCanvas::InputHandled, this, &CMainFrame::UpdateActions);
    // Canvas input also asks the property pane to refresh.
    connect(m_pCanvas, &CCanvas::InputHandled, m_pProperty, &CUIProperty::RequestRefresh);
    UpdateTitle();
    UpdateActions();
}

CMainFrame::~CMainFrame() {
    // The image tools hold a reference to the core, so they go here, before the members are
    // destroyed.
    delete m_pImageTools;
    m_pImageTools = nullptr;
    // A package job still running is cancelled while the core is there.
    delete m_pPackageTool;
    m_pPackageTool = nullptr;
    DestroyEditorPanes();
    // The canvas (with the drawing context's OpenGL objects) goes before the core.
    delete m_pCanvas;
    m_pCanvas = nullptr;
}

CDialogPackage* CMainFrame::GetPackageTool() {
    // Made on first use and kept for the window's life.
    if (!m_pPackageTool) m_pPackageTool = new CDialogPackage(*m_pCore, this);
    return m_pPackageTool;
}

QAction* CMainFrame::GetAction(int id) const {
    // Unknown ids give nullptr rather than inserting an entry.
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::BuildDocks() {
    setDockNestingEnabled(true);
    QDockWidget* previous = nullptr;
    for (const PaneInfo& p : kPanes) {
        auto* dock = new QDockWidget(QString::fromLatin1(p.title), this);
        dock->setObjectName(QString::number(p.id));
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        // Only the property dock gets real content here; the others hold placeholders.
        if (p.id == 1004) {
            m_pProperty = new CUIProperty(m_pCore->GetUndo(), this, dock);
            m_pProperty->SetContext(m_pCore->GetContext());
            dock->setWidget(m_pProperty);
        } else {
            dock->setWidget(new CPanePlaceholder(QSize(p.width, p.height), dock));
        }
        addDockWidget(p.area, dock);
        // The second dock is split below the first.
        if (p.id == 1004 && previous) splitDockWidget(previous, dock, Qt::Vertical);
        // The third dock is split beside the first, giving the tree and property pane in one
        // column and the palette in another.
        if (p.id == 1006) splitDockWidget(m_docks.front(), dock, Qt::Horizontal);
        m_docks.push_back(dock);
        previous = dock;
    }
    // Widths that leave the canvas most of the window.
    resizeDocks({m_docks[0], m_docks[2]}, {320, 120}, Qt::Horizontal);
    // The tree and property panes share the column height equally.
    resizeDocks({m_docks[0], m_docks[1]}, {400, 400}, Qt::Vertical);
}

// Picks an icon in this order: a theme icon when a name is given and the theme has it, then a
// style icon for the nine commands listed, then a drawn tile with the command's initials.
QIcon CMainFrame::IconFor(int id, const char* themeName) {
    using namespace edit_cmd;
    QStyle::StandardPixmap fallback = QStyle::SP_CustomBase;
    switch (id) {
        case kOpen:
            fallback = QStyle::SP_DialogOpenButton;
            break;
        case kSave:
            fallback = QStyle::SP_DialogSaveButton;
            break;
        case kUndo:
            fallback = QStyle::SP_ArrowBack;
            break;
        case kRedo:
            fallback = QStyle::SP_ArrowForward;
            break;
        case kUndoPos:
            fallback = QStyle::SP_BrowserReload;
            break;
        case kRunTest:
            fallback = QStyle::SP_MediaPlay;
            break;
        case kPauseUpdate:
            fallback = QStyle::SP_MediaPause;
            break;
        case kExit:
            fallback = QStyle::SP_DialogCloseButton;
            break;
        case kHide:
            fallback = QStyle::SP_TitleBarShadeButton;
            break;
        default:
            break;
    }
    if (themeName && *themeName && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    if (fallback != QStyle::SP_CustomBase) return style()->standardIcon(fallback);
    // Our own glyph: the command's initials on a rounded tile.
    const EditCommand* c = FindEditCommand(id);
    QString initials;
    // Initials are the first letters of at most two words of the translated text with '&' removed;
    // for example "&Export Structure Tree" gives "ES", and an unknown id gives "?".
    for (const QString& w : Tr(c ? c->text : "?").remove('&').split(' ', Qt::SkipEmptyParts))
        if (initials.size() < 2) initials += w.at(0).toUpper();
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3d, 0x6e, 0xb4));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, initials);
    p.end();
    return QIcon(pm);
}

void CMainFrame::BuildActions() {
    for (const EditCommand& c : EditCommandTable()) {
        auto* a = new QAction(Tr(c.text), this);
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        // The id is stored as data as well as captured by the slot.
        a->setData(c.id);
        a->setToolTip(Tr(c.tip));
        a->setStatusTip(Tr(c.tip));
        if (c.shortcut && *c.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        // Redo gets both shortcuts, replacing any set from the table.
        if (c.id == edit_cmd::kRedo)
            a->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                             QKeySequence(QStringLiteral("Ctrl+Y"))});
        // Checkable when the core reports a check state, or for the toolbar and status-bar
        // toggles, which UpdateActions checks from widget visibility.
        a->setCheckable(c.check != EditRule::Never || c.action == EditAction::HostToggleToolBar ||
                        c.action == EditAction::HostToggleStatusBar);
        a->setIcon(IconFor(c.id, c.icon));
        // Icons show on the toolbar only.
        a->setIconVisibleInMenu(false);
        const int id = c.id;
        // The id is captured by value, so each action runs its own command.
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_actions[c.id] = a;
    }
}

void CMainFrame::BuildMenus() {
    std::map<QString, QMenu*> menus;
    // Menu keys are the untranslated names that command entries use; titles are translated
    // separately.
    const char* order[] = {"File", "Edit", "View", "Window", "Tools", "Help"};
    const char* titles[] = {
        QT_TRANSLATE_NOOP("CMainFrame", "&File"),  QT_TRANSLATE_NOOP("CMainFrame", "&Edit"),
        QT_TRANSLATE_NOOP("CMainFrame", "&View"),  QT_TRANSLATE_NOOP("CMainFrame", "&Window"),
        QT_TRANSLATE_NOOP("CMainFrame", "&Tools"), QT_TRANSLATE_NOOP("CMainFrame", "&Help")};
    for (size_t i = 0; i < std::size(order); ++i) {
        QMenu* m = menuBar()->addMenu(QCoreApplication::translate("CMainFrame", titles[i]));
        m->setObjectName(QStringLiteral("menu%1").arg(order[i]));
        menus[order[i]] = m;
        // Refreshing on aboutToShow means a menu never opens with stale states.
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
    }
    for (const EditCommand& c : EditCommandTable()) {
        QMenu* m = menus[QString::fromLatin1(c.menu)];
        // The Recent Files submenu and a separator go just before Exit.
        if (c.id == edit_cmd::kExit) {
            m_pRecentMenu = m->addMenu(tr("Recent Files"));
            m_pRecentMenu->setObjectName("menuRecent");
            m->addSeparator();
        }
        // These commands each start a new group in their menu.
        if (c.id == edit_cmd::kUndoPos || c.id == edit_cmd::kToolBar ||
            c.id == edit_cmd::kSoftware || c.id == edit_cmd::kCut || c.id == edit_cmd::kRunTest)
            m->addSeparator();
        m->addAction(m_actions[c.id]);
    }
    // View > Rulers, remembered in the profile.
    QAction* rulers = menus["View"]->addAction(tr("Rulers"));
    rulers->setObjectName("actionRulers");
    rulers->setCheckable(true);
    rulers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Rulers are shown when the profile has no value yet.
    rulers->setChecked(m_pProfile->GetInt("ShowRulers", 1) != 0);
    m_pCanvasFrame->SetRulersVisible(rulers->isChecked());
    connect(rulers, &QAction::toggled, this, [this](bool on) {
        m_pCanvasFrame->SetRulersVisible(on);
        m_pProfile->SetInt("ShowRulers", on ? 1 : 0);
    });
    // View > Language: the system's language unless one is chosen (from the next start).
    QMenu* lang = menus["View"]->addMenu(tr("Language"));
    lang->setObjectName("menuLanguage");
    auto* group = new QActionGroup(lang);
    const QString current = m_pProfile->Settings().value("Language").toString();
    // An empty code means the system's language; the checked entry is the one matching the stored
    // code.
    const std::pair<QString, QString> choices[] = {{QString(), tr("System")},
                                                   {"en", QStringLiteral("English")},
                                                   {"zh_CN", QStringLiteral("中文")}};
    for (const auto& [code, text] : choices) {
        QAction* a = lang->addAction(text);
        a->setCheckable(true);
        a->setChecked(code == current);
        group->addAction(a);
        const QString chosen = code;
        connect(a, &QAction::triggered, this, [this, chosen] {
            // Only the setting is stored; nothing is retranslated now.
            m_pProfile->Settings().setValue("Language", chosen);
            QMessageBox::information(this, tr("Language"),
                                     tr("The language changes when OrvoTool starts next."));
        });
    }
    RebuildRecentMenu();
}

void CMainFrame::BuildToolBar() {
    m_pToolBar = addToolBar(tr("Toolbar"));
    m_pToolBar->setObjectName("toolbar128");
    m_pToolBar->setIconSize(QSize(20, 20));
    for (int id : EditToolBar()) {
        // A 0 in the toolbar list is a separator; ids without an action are skipped.
        if (id == 0)
            m_pToolBar->addSeparator();
        else if (QAction* a = GetAction(id))
            m_pToolBar->addAction(a);
    }
}

void CMainFrame::BuildStatusBar() {
    m_pStatus = new QLabel(tr("Ready"), this);
    m_pStatus->setObjectName("statusPane0");
    // The message label stretches; the lock indicators stay at the right edge.
    statusBar()->addWidget(m_pStatus, 1);
    for (const char* indicator : {"CAPS", "NUM", "SCRL"}) {
        auto* l = new QLabel(QString::fromLatin1(indicator), this);
        l->setObjectName(QStringLiteral("indicator%1").arg(indicator));
        // Indicators start dim until UpdateActions reads the keys.
        l->setEnabled(false);
        statusBar()->addPermanentWidget(l);
    }
}

void CMainFrame::RebuildRecentMenu() {
    if (!m_pRecentMenu) return;
    m_pRecentMenu->clear();
    int n = 1;
    for (const std::string& f : m_pProfile->GetRecentFiles()) {
        const QString path = QString::fromStdString(f);
        // Numbered from 1 with '&', so the digit is the menu mnemonic.
        QAction* a = m_pRecentMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(path));
        connect(a, &QAction::triggered, this, [this, path] {
            // Unsaved changes are offered for saving first; Cancel keeps the current design.
            if (MaySaveChanges()) OpenWithScreenSize(path);
        });
    }
    // An empty list leaves the submenu disabled.
    m_pRecentMenu->setEnabled(!m_pRecentMenu->isEmpty());
}

void CMainFrame::UpdateActions() {
    // The lock indicators follow the keyboard; they stay dim where the display server
    // does not tell.
    const int locks = YOXLockKeyState();
    const std::pair<const char*, int> indicators[] = {
        {"indicatorCAPS", kLockCaps}, {"indicatorNUM", kLockNum}, {"indicatorSCRL", kLockScroll}};
    for (const auto& [name, bit] : indicators)
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setEnabled(locks > 0 && (locks & bit) != 0);
    for (const EditCommand& c : EditCommandTable()) {
        QAction* a = m_actions[c.id];
        // The two toggles follow widget visibility, not the core, and are never disabled.
        if (c.action == EditAction::HostToggleToolBar) {
            a->setChecked(m_pToolBar && m_pToolBar->isVisible());
            continue;
        }
        if (c.action == EditAction::HostToggleStatusBar) {
            a->setChecked(statusBar()->isVisible());
            continue;
        }
        a->setEnabled(m_pCore->IsCommandEnabled(c.id));
        if (a->isCheckable()) a->setChecked(m_pCore->IsCommandChecked(c.id));
    }
    QAction* undo = m_actions[edit_cmd::kUndo];
    const std::string undoName = m_pCore->GetActiveUndo().GetUndoName();
    // With a step name the text reads, for example, "&Undo Move"; without one it falls back to the
    // plain command text.
    undo->setText(undoName.empty() ? Tr("&Undo")
                                   : tr("&Undo %1").arg(QString::fromStdString(undoName)));
    QAction* redo = m_actions[edit_cmd::kRedo];
    const std::string redoName = m_pCore->GetActiveUndo().GetRedoName();
    redo->setText(redoName.empty() ? Tr("&Redo")
                                   : tr("&Redo %1").arg(QString::fromStdString(redoName)));
}

void CMainFrame::RunCommand(int id) {
    const EditCommand* c = FindEditCommand(id);
    if (!c) return;
    // Entering the font state happens before the switch, so the command's own action below still
    // runs.
    if (id == edit_cmd::kFontState) CFontTools::Of(this)->EnterState();
    switch (c->action) {
        case EditAction::HostOpen:
            CommandOpen();
            break;
        case EditAction::HostSave:
            CommandSave(false);
            break;
        case EditAction::HostSaveAs:
            CommandSave(true);
            break;
        case EditAction::HostExit:
            close();
            break;
        case EditAction::HostToggleToolBar:
            m_pToolBar->setVisible(!m_pToolBar->isVisible());
            break;
        case EditAction::HostToggleStatusBar:
            statusBar()->setVisible(!statusBar()->isVisible());
            break;
        case EditAction::HostExportTree:
            CommandExportTree();
            break;
        case EditAction::HostFontTool:
            CFontTools::Of(this)->OpenGenerator();
            break;
        case EditAction::HostPackageTool:
            // The package dialog is toggled, not just shown.
            GetPackageTool()->setVisible(!GetPackageTool()->isVisible());
            break;
        case EditAction::HostNewProject:
            // The status message is shown whether or not the project was made.
            if (m_pProjects->NewProject()) {
                RebuildRecentMenu();
                ShowCurrentWindow(YOXCore_GetRoot());
            }
            statusBar()->showMessage(m_pProjects->GetLastMessage(), 5000);
            break;
        case EditAction::HostCopyFileList:
            m_pProjects->CopyFileList();
            statusBar()->showMessage(m_pProjects->GetLastMessage(), 5000);
            break;
        case EditAction::HostRunTest:
            CommandRunTest();
            break;
        case EditAction::HostLuaEditor:
            CommandLuaEditor();
            break;
        case EditAction::HostAbout:
            QMessageBox::about(this, tr("About OrvoTool"),
                               tr("OrvoTool: the editor for YOXEngine user interfaces."));
            break;
        default:
            m_pCore->RunCommand(id);
            break;
    }
    // Every command ends with the title, action states and canvas refreshed.
    UpdateTitle();
    UpdateActions();
    m_pCanvas->update();
}

bool CMainFrame::OpenFile(const QString& path, int width, int height, bool landscape) {
    std::string error;
    if (!m_pCore->OpenDesign(path.toStdString(), width, height, landscape, &error)) {
        // Failure is reported in the status bar for five seconds and nothing is refreshed.
        statusBar()->showMessage(QString::fromStdString(error), 5000);
        return false;
    }
    RebuildRecentMenu();
    UpdateTitle();
    UpdateActions();
    m_pCanvas->update();
    return true;
}

bool CMainFrame::OpenWithScreenSize(const QString& path) {
    CDlgScreenSize dlg(this);
    if (dlg.exec() != QDialog::Accepted) {
        // The core is told the open was cancelled.
        m_pCore->CancelScreenSize();
        return false;
    }
    int w = 0, h = 0;
    // The "Design size" preset gives 0 x 0, passed on as is.
    dlg.GetSize(w, h);
    if (!OpenFile(path, w, h, dlg.IsLandscape())) {
        // A warning box follows the status message OpenFile already showed.
        QMessageBox::warning(this, tr("Open"),
                             tr("%1 is not a UI design that can be opened.").arg(path));
        return false;
    }
    return true;
}

void CMainFrame::CommandOpen() {
    if (!MaySaveChanges()) return;
    // The core is told while a native file dialog is up, and told again when it closes.
    m_pCore->SetFileDialog(true);
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open UI Design"), QString::fromStdString(m_pProfile->GetString("CurrentFile")),
        tr("UI designs (*.ui)"));
    m_pCore->SetFileDialog(false);
    if (!path.isEmpty()) OpenWithScreenSize(path);
}

bool CMainFrame::SaveFile(const QString& path) {
    std::string error;
    if (!m_pCore->SaveDesign(path.toStdString(), &error)) {
        QMessageBox::warning(this, tr("Save"), QString::fromStdString(error));
        return false;
    }
    statusBar()->showMessage(tr("Saved %1").arg(path), 3000);
    RebuildRecentMenu();
    UpdateTitle();
    UpdateActions();
    return true;
}

bool CMainFrame::CommandSave(bool askName) {
    QString path = QString::fromStdString(m_pCore->GetCurrentFile());
    // A name is asked for on Save As or when the design has never been saved; cancelling returns
    // false.
    if (askName || path.isEmpty()) {
        m_pCore->SetFileDialog(true);
        path = QFileDialog::getSaveFileName(this, tr("Save UI Design"),
                                            path.isEmpty() ? QStringLiteral("*.ui") : path,
                                            tr("UI designs (*.ui)"));
        m_pCore->SetFileDialog(false);
        if (path.isEmpty()) return false;
    }
    return SaveFile(path);
}

bool CMainFrame::ExportTree(const QString& path) {
    std::string error;
    if (!m_pCore->ExportTree(path.toStdString(), &error)) {
        QMessageBox::warning(this, tr("Export Structure Tree"), QString::fromStdString(error));
        return false;
    }
    return true;
}

void CMainFrame::CommandExportTree() {
    m_pCore->SetFileDialog(true);
    QString path = QFileDialog::getSaveFileName(this, tr("Export Structure Tree"),
                                                QStringLiteral("*.Txt"), tr("Text (*.Txt)"));
    m_pCore->SetFileDialog(false);
    if (path.isEmpty()) return;
    // A name without a suffix gets ".Txt": "tree" becomes "tree.Txt".
    if (QFileInfo(path).suffix().isEmpty()) path += ".Txt";
    ExportTree(path);
}

bool CMainFrame::MaySaveChanges() {
    // An unmodified design never prompts.
    if (!m_pCore->IsModified()) return true;
    PromptAnswer answer = m_promptAnswer;
    // A preset m_promptAnswer other than Ask is used without a question.
    if (answer == PromptAnswer::Ask) {
        const auto b = QMessageBox::question(
            this, tr("OrvoTool"), tr("The design has been changed. Save the changes?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // Escape or closing the box counts as Cancel.
        answer = b == QMessageBox::Save      ? PromptAnswer::Save
                 : b == QMessageBox::Discard ? PromptAnswer::Discard
                                             : PromptAnswer::Cancel;
    }
    // A failed or cancelled save also answers false, so the caller does not go on.
    if (answer == PromptAnswer::Save) return CommandSave(false);
    return answer == PromptAnswer::Discard;
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    // Closing is refused when the user cancels or the save fails.
    if (MaySaveChanges())
        e->accept();
    else
        e->ignore();
}

void CMainFrame::UpdateTitle() {
    const std::string& file = m_pCore->GetCurrentFile();
    // "[*]" is where Qt shows the modified marker set by setWindowModified.
    setWindowTitle((file.empty() ? QStringLiteral("YOXEngine") : QString::fromStdString(file)) +
                   QStringLiteral("[*]"));
    setWindowModified(m_pCore->IsModified());
}

// ---- IEditHost.

unsigned CMainFrame::GetModifiers() {
    // 0 while no canvas exists, during construction or after destruction.
    return m_pCanvas ? m_pCanvas->GetModifiers() : 0;
}

void CMainFrame::SetStatusText(const std::string& text) {
    m_pStatus->setText(QString::fromStdString(text));
}

void CMainFrame::ShowCurrentWindow(CYOXWindow* window) {
    if (m_pProperty) m_pProperty->ShowWindow(window);
}

void CMainFrame::SetCursor(EditCursor cursor) {
    if (!m_pCanvas) return;
    switch (cursor) {
        case EditCursor::SizeHorizontal:
            m_pCanvas->setCursor(Qt::SizeHorCursor);
            break;
        case EditCursor::SizeVertical:
            m_pCanvas->setCursor(Qt::SizeVerCursor);
            break;
        default:
            // Every other cursor falls back to the canvas default.
            m_pCanvas->unsetCursor();
            break;
    }
}

void CMainFrame::RequestFrame() {
    if (m_pCanvas) m_pCanvas->update();
}

void CMainFrame::ShowContextMenu(int x, int y, const std::vector<std::string>& texts) {
    // Shown once the event is handled, so the menu's own loop does not run inside it.
    const QPoint global = m_pCanvas->mapToGlobal(QPoint(x, y));
    QTimer::singleShot(0, this, [this, global, texts] {
        QMenu menu(this);
        menu.setObjectName("overlayMenu");
        CEditWndState& state = m_pCore->GetWndState();
        for (const std::string& t : texts) {
            if (t.empty()) {
                menu.addSeparator();
                continue;
            }
            QAction* a = menu.addAction(QString::fromStdString(t));
            a->setData(QString::fromStdString(t));
            // Each item is enabled or disabled by the window state at the moment the menu is
            // built.
            a->setEnabled(state.IsMenuCommandEnabled(t));
        }
        // The menu opens two pixels up and left of the point.
        QAction* chosen = menu.exec(global - QPoint(2, 2));
        if (chosen) {
            m_pCore->GetWndState().RunMenuCommand(chosen->data().toString().toStdString());
            UpdateTitle();
            UpdateActions();
            m_pCanvas->update();
        }
    });
}

void CMainFrame::DesignChanged() {
    UpdateTitle();
    // The panes are synchronised before the actions are refreshed, and the property pane is asked
    // to refresh last.
    SyncEditorPanes();
    UpdateActions();
    if (m_pProperty) m_pProperty->RequestRefresh();
}
