// The window tree pane, the class palette, the test state and the external player under a
// real X server (Xvfb), on the sample design: drag a tree item onto another, drag a class
// from the palette onto the zoomed canvas, click a scripted button in the test state, run
// the player and see its output, open the Lua editor once.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../editor/scripted_design.h"
#include "CCanvas.h"
#include "CClassPalettePane.h"
#include "CMainFrame.h"
#include "COutputPane.h"
#include "CQtProfile.h"
#include "CRunLauncher.h"
#include "CWndTreePane.h"
#include "common/YOXCore.h"
#include "common/YOXDebug.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "window/CYOXWindow.h"

// Slots run in declaration order on one frame and design. Each editing test undoes its change or,
// for the test state, returns to the edit state, and checks that the tree is in step with the
// design, so later tests see the original layout.
class TreePaletteTest : public QObject {
    Q_OBJECT

private:
    // Owned here so cleanupTestCase can preset the prompt answer before destroying the frame.
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;
    // The copied design's path is kept because the player test expects it in the player's output.
    QString m_design;

    CCanvas* Canvas() { return m_frame->GetCanvas(); }
    CEditorCore& Core() { return m_frame->GetCore(); }
    CWndTreePane* Tree() { return m_frame->GetTreePane(); }
    // Resolves a colon path from the root on each call; the tests rely on a null result for a path
    // that no longer exists after a move or an undo.
    CYOXWindow* Window(const char* path) {
        CYOXWindow* root = YOXCore_GetRoot();
        return root ? root->GetYOXWindow(path) : nullptr;
    }
    QStringList Children(CYOXWindow* w) {
        QStringList out;
        for (CYOXWindow* k = w->GetFirstChild(); k; k = k->GetNextSibling())
            out << QString::fromStdString(k->GetName().str());
        return out;
    }
    // Maps an editor window to its tree node and then to the model index the view uses.
    QModelIndex IndexOf(CYOXWindow* w) {
        return Tree()->GetModel()->IndexOf(Tree()->GetTree().NodeOf(w));
    }
    // A drag with data arriving over widget at p: enter, move, then drop when asked.
    // Returns whether the widget accepted the move.
    bool DragOver(QWidget* widget, QMimeData* data, QPoint p, bool drop) {
        // Both copy and move are offered, as from a real drag, and acceptance is read from the
        // move event, the last event the widget sees before the drop. Without a drop, a leave
        // event ends the drag as if the pointer had left the widget.
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        const bool accepted = move.isAccepted();
        if (drop) {
            QDropEvent d(QPointF(p), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                         Qt::NoModifier);
            QApplication::sendEvent(widget, &d);
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(widget, &leave);
        }
        return accepted;
    }
    // A separate press and release at the same point, with no move between them.
    void Click(QPoint p) {
        QTest::mousePress(Canvas(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // Saves a grab of the whole frame only when the shots environment variable names a directory;
    // otherwise it does nothing.
    void Shot(const char* name) {
        const QString dir = qEnvironmentVariable("ORVOTOOL_SHOTS");
        if (!dir.isEmpty()) m_frame->grab().save(dir + "/" + name + ".png");
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_design = m_dir.filePath("sample.ui");
        QVERIFY(QFile::copy(QStringLiteral(YOX_SOURCE_DIR "/examples/sample.ui"), m_design));
        QFile::setPermissions(m_design, QFile::ReadOwner | QFile::WriteOwner);
        m_frame = std::make_unique<CMainFrame>();
        m_frame->resize(1400, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QTRY_VERIFY(Canvas()->GetFrameCount() > 0);
        QVERIFY(m_frame->OpenFile(m_design, 0, 0, false));
        // The tree is synchronised once after loading, and IsInStep confirms it matches the design
        // before any test runs.
        Tree()->Sync();
        QVERIFY(Tree()->GetTree().IsInStep());
    }

    void cleanupTestCase() {
        m_frame->SetPromptAnswer(CMainFrame::PromptAnswer::Discard);
        m_frame.reset();
    }

    void panesAreInTheirDocks() {
        auto* tree = m_frame->findChild<QDockWidget*>("1003");
        auto* palette = m_frame->findChild<QDockWidget*>("1006");
        auto* output = m_frame->findChild<QDockWidget*>("output");
        QVERIFY(tree && palette && output);
        QCOMPARE(tree->widget(), static_cast<QWidget*>(Tree()));
        QCOMPARE(palette->widget(), static_cast<QWidget*>(m_frame->GetPalettePane()));
        QCOMPARE(output->widget(), static_cast<QWidget*>(m_frame->GetOutputPane()));
        // The root's menu carries Open and Save.
        Tree()->SelectWindow(YOXCore_GetRoot());
        // BuildMenu returns a menu the caller owns, held here so it is deleted after the texts are
        // read; the list must match exactly and in order.
        std::unique_ptr<QMenu> menu(Tree()->BuildMenu(nullptr));
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"refresh", "syn", "add child", "delete childs", "delete",
                                     "edit", "load", "save", "save as", "zoom out", "zoom in",
                                     "zh_en", "copy long name"}));
    }

    void selectionBothWays() {
        // Tree -> canvas.
        Tree()->GetView()->setCurrentIndex(IndexOf(Window("menu:shop")));
        QCOMPARE(Core().GetWndState().GetCurrentWindow(), Window("menu:shop"));
        // Canvas -> tree: a click on "close".
        const YOXRect r = Window("title:close")->GetRect();
        // The centre of "close" in engine coordinates is converted to view pixels with the current
        // view, so the click lands on it whatever the zoom.
        const YOXPoint v = EditEngineToView(Core().GetWndState().GetView(), (r.left + r.right) / 2,
                                            (r.top + r.bottom) / 2);
        Click(QPoint(v.x, v.y));
        QCOMPARE(Tree()->GetModel()->NodeAt(Tree()->GetView()->currentIndex()),
                 Tree()->GetTree().NodeOf(Window("title:close")));
    }

    void dragTreeItemOntoAnother() {
        CWndTreeView* view = Tree()->GetView();
        view->expandAll();
        CYOXWindow* play = Window("menu:play");
        const YOXRect before = play->GetRect();
        // The drag carries the model's own mime data for the "menu:play" row, as a drag started in
        // the tree would.
        std::unique_ptr<QMimeData> data(Tree()->GetModel()->mimeData({IndexOf(play)}));
        QVERIFY(data);
        // Onto its own parent's descendant is fine; onto itself or near the left edge not.
        const QRect self = view->visualRect(IndexOf(play));
        QVERIFY(!DragOver(view->viewport(), data.get(), self.center(), false));
        // Onto "content".
        QRect target = view->visualRect(IndexOf(Window("content")));
        // x = 5 is near the left edge, so the "content" row refuses the drop there, while its
        // centre accepts it.
        QVERIFY(!DragOver(view->viewport(), data.get(), QPoint(5, target.center().y()), false));
        QVERIFY(DragOver(view->viewport(), data.get(), target.center(), true));
        QVERIFY(Window("content:play"));
        QVERIFY(!Window("menu:play"));
        // Reparenting must keep the window's rectangle unchanged.
        QCOMPARE(Window("content:play")->GetRect(), before);
        QVERIFY(Tree()->GetTree().IsInStep());
        Shot("tree_reparent");
        // "menu" cannot go under its own child "shop".
        std::unique_ptr<QMimeData> menu(Tree()->GetModel()->mimeData({IndexOf(Window("menu"))}));
        target = view->visualRect(IndexOf(Window("menu:shop")));
        // Although a drop is sent, the refused move must leave "menu:shop" in place.
        QVERIFY(!DragOver(view->viewport(), menu.get(), target.center(), true));
        QVERIFY(Window("menu:shop"));
        // Undo brings it back.
        m_frame->GetAction(edit_cmd::kUndo)->trigger();
        QVERIFY(Window("menu:play"));
        QCOMPARE(Window("menu:play")->GetRect(), before);
        // The tree is synchronised after the undo before IsInStep is checked.
        Tree()->Sync();
        QVERIFY(Tree()->GetTree().IsInStep());
    }

    void dragClassFromPaletteOntoCanvas() {
        CClassPalettePane* pane = m_frame->GetPalettePane();
        pane->SetAutoAnswer(2, {});  // do not save the classes
        CYOXWindow* ok = Window("content:ok");
        // The class name given to "content:ok" becomes the palette entry's text after "as class".
        ok->SetClassName("OkButton");
        CEditWndState& state = Core().GetWndState();
        state.SelectOnly(ok);
        QVERIFY(state.RunMenuCommand("as class"));
        QCOMPARE(pane->GetList()->count(), 1);
        QCOMPARE(pane->GetList()->item(0)->text(), QStringLiteral("OkButton"));
        QVERIFY(!pane->GetList()->item(0)->icon().isNull());

        // Zoomed and scrolled: the class lands where it is released.
        CYOXWindow* content = Window("content");
        state.SetCurrentWindow(content);
        // With scale 1.5 and offsets (0, 40), the drop point is converted from an engine point 12
        // right of and 30 below content's top-left, so a correct drop must take both the zoom and
        // the offset back out.
        state.SetScale(1.5f);
        state.SetOffsets(0, 40);
        const YOXRect r = content->GetRect();
        const YOXPoint engine{r.left + 12, r.top + 30};
        const YOXPoint view = EditEngineToView(state.GetView(), engine.x, engine.y);
        QListWidget* list = pane->GetList();
        // The mime data for the palette's single entry is the same a drag from the list would
        // carry.
        std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(0, 0)}));
        QVERIFY(data);
        const int before = content->GetChildCount();
        QVERIFY(DragOver(Canvas(), data.get(), QPoint(view.x, view.y), true));
        QCOMPARE(content->GetChildCount(), before + 1);
        CYOXWindow* added = content->GetLastChild();
        // The new child is named "ok", after the window the class was made from, not "OkButton".
        QCOMPARE(added->GetName().str(), std::string("ok"));
        // A tolerance of one engine unit allows for rounding when the view point is scaled back.
        QVERIFY(std::abs(added->GetRect().left - engine.x) <= 1);
        QVERIFY(std::abs(added->GetRect().top - engine.y) <= 1);
        QCOMPARE(state.GetCurrentWindow(), added);
        QVERIFY(Tree()->GetTree().IsInStep());
        // Scale and offsets are reset and the canvas is given 100 ms to repaint, so the screenshot
        // shows the unzoomed design.
        state.SetScale(1.0f);
        state.SetOffsets(0, 0);
        Canvas()->update();
        QTest::qWait(100);
        Shot("palette_drop");
        // Undo removes the dropped window, restoring the child count.
        m_frame->GetAction(edit_cmd::kUndo)->trigger();
        QCOMPARE(content->GetChildCount(), before);
    }

    void testStateRunsTheButtonScript() {
        // The helper's button is loaded with OnLoad and the tree synchronised before the test
        // state is entered.
        CYOXWindow* button = AddScriptedButton(Window("content"), 20, 80, 90, 40);
        button->OnLoad();
        Tree()->Sync();
        const YOXRect r = button->GetRect();
        // The centre is computed only when called, with the test state's view, because the lambda
        // runs after the test state has been entered.
        auto centre = [&] {
            const YOXPoint v = EditEngineToView(Core().GetTestState().GetView(),
                                                (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return QPoint(v.x, v.y);
        };
        QAction* test = m_frame->GetAction(edit_cmd::kTestState);
        QVERIFY(test->isEnabled());
        test->trigger();
        QVERIFY(Core().IsTesting());
        QVERIFY(test->isChecked());
        Click(centre());
        // The click runs the button's script, which adds "content:clicked"; the lookup is polled
        // because the window may not appear at once.
        QTRY_COMPARE(Window("content:clicked") != nullptr, true);
        Tree()->Sync();
        QVERIFY(Tree()->GetTree().IsInStep());  // the tree shows the running design
        Shot("test_state");
        // Back in the edit state, the button remains and the window added by the script is gone.
        m_frame->GetAction(edit_cmd::kEditState)->trigger();
        QVERIFY(!Core().IsTesting());
        QVERIFY(Window("content:button"));
        QVERIFY(!Window("content:clicked"));
        Tree()->Sync();
        QVERIFY(Tree()->GetTree().IsInStep());
    }

    void runTheExternalPlayer() {
        // The build tree's player, found on the PATH from here.
        const QString playerDir =
            QDir(QCoreApplication::applicationDirPath() + "/../player").absolutePath();
        QVERIFY(QFile::exists(playerDir + "/yoxplayer"));
        // The player directory is put first on PATH, so RunTest finds this build's player.
        qputenv("PATH", (playerDir + ":" + qEnvironmentVariable("PATH")).toUtf8());
        CQtProfile profile;
        const QString shot = m_dir.filePath("player.png");
        // The options run the player headless with software rendering for 3 ticks and save a
        // screenshot into the temporary directory.
        profile.SetString(
            "PlayerOptions",
            ("--headless --software --ticks 3 --screenshot '" + shot + "'").toStdString());
        COutputPane* out = m_frame->GetOutputPane();
        // A positive process id means the player started; its end message is then waited for in
        // the output pane for up to 20 seconds.
        const qint64 pid = m_frame->RunTest("320x568", false, true);
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(out->toPlainText().contains("The player has ended."), 20000);
        QVERIFY(out->toPlainText().contains(m_design + " 320x568 0 1"));
        QVERIFY(QFile::exists(shot));  // it drew the design
        // What the player says reaches the pane.
        const int ends = out->toPlainText().count("The player has ended.");
        QVERIFY(m_frame->RunTest("wide", false, false) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(out->toPlainText().count("The player has ended.") > ends, 20000);
        // The second run passes "wide" as the screen size, and the player's complaint about it
        // must reach the pane.
        QVERIFY(out->toPlainText().contains("screen size must read WxH"));
        // Clearing the options keeps them from affecting later runs.
        profile.SetString("PlayerOptions", "");
        // So does the engine's debug text.
        yox::DebugOutput("engine says hello\n");
        QTRY_VERIFY(out->toPlainText().contains("engine says hello"));
    }

    void luaEditorStartsOnce() {
        // An empty main.lua is created in the design's directory before the editor is started.
        QFile lua(m_dir.filePath("main.lua"));
        QVERIFY(lua.open(QIODevice::WriteOnly));
        lua.close();
        CQtProfile profile;
        // The command sleeps for 3 seconds, so the first start is still running when the action is
        // triggered again, and the launcher must not start a second one.
        profile.SetString("LuaEditor", "sh -c 'sleep 3'");
        QAction* a = m_frame->GetAction(edit_cmd::kLuaEditor);
        a->trigger();
        a->trigger();
        QCOMPARE(m_frame->GetLauncher()->GetLuaEditorStarts(), 1);
        QVERIFY(m_frame->GetLauncher()->GetLuaEditorPid() > 0);
        // The setting is cleared afterwards, so it does not affect later runs.
        profile.SetString("LuaEditor", "");
    }
};

QTEST_MAIN(TreePaletteTest)
#include "tree_palette_guitest.moc"
