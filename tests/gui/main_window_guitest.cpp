// The editor's main window under a real X server (Xvfb): docks and toolbar, opening the
// sample design, selecting and dragging on the canvas, undo by Ctrl+Z, save with the
// backup copy and the structure export.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <QMenu>
#include <QRadioButton>
#include "CCanvas.h"
#include "CDlgScreenSize.h"
#include "CMainFrame.h"
#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "graphics/CYOXDC.h"
#include "render/CRenderObject_Rectangle.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"

// Exercises the main window against a writable copy of the sample design. Mouse events go straight
// to the canvas, and actions are triggered by command id. The slots share one frame and one design
// file and run in declaration order: the drag test leaves the banner at (42, 32), the save test
// writes that position to disk, and the later menu and drawing tests look for the banner there.
// Popups and modal dialogs are answered from timers that fire inside their own event loops.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;
    QString m_design;

    CCanvas* Canvas() { return m_frame->GetCanvas(); }
    CEditWndState& State() { return m_frame->GetCore().GetWndState(); }
    // Looks a window up by its colon-separated path from the engine's root, or yields null while
    // there is no root.
    CYOXWindow* Window(const char* path) {
        CYOXWindow* root = YOXCore_GetRoot();
        return root ? root->GetYOXWindow(path) : nullptr;
    }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(p), Canvas()->mapToGlobal(QPointF(p)), button, buttons, mods);
        QApplication::sendEvent(Canvas(), &e);
    }
    // The midpoint move gives the canvas a move between press and release, as a real drag would.
    void Drag(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Returns an empty array when the file can't be opened, so a missing file never equals real
    // content.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_design = m_dir.filePath("sample.ui");
        QVERIFY(QFile::copy(QStringLiteral(YOX_SOURCE_DIR "/examples/sample.ui"), m_design));
        // The copy may keep the source's read-only permissions; owner write lets the save test
        // overwrite it and write its backup.
        QFile::setPermissions(m_design, QFile::ReadOwner | QFile::WriteOwner);
        m_frame = std::make_unique<CMainFrame>();
        m_frame->resize(1400, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QTRY_VERIFY(Canvas()->GetFrameCount() > 0);
    }

    void cleanupTestCase() {
        m_frame->SetPromptAnswer(CMainFrame::PromptAnswer::Discard);
        m_frame.reset();
    }

    void startsWithDocksToolbarAndRoot() {
        const struct {
            const char* id;
            const char* title;
        } panes[] = {{"1003", "UIWndMgr"}, {"1004", "UIProperty"}, {"1006", "UIElement"}};
        for (const auto& p : panes) {
            auto* dock = m_frame->findChild<QDockWidget*>(p.id);
            QVERIFY2(dock, p.id);
            QCOMPARE(dock->windowTitle(), QString(p.title));
            QVERIFY(dock->isVisible());
        }
        auto* bar = m_frame->findChild<QToolBar*>("toolbar128");
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        const QList<QAction*> actions = bar->actions();
        QVERIFY(actions.size() >= 2);
        // Toolbar actions carry their command id in data(): Open first, then Save.
        QCOMPARE(actions[0]->data().toInt(), int(edit_cmd::kOpen));
        QCOMPARE(actions[1]->data().toInt(), int(edit_cmd::kSave));
        // [*] is where Qt shows the modified mark, and nothing has been modified yet.
        QCOMPARE(m_frame->windowTitle(), QString("YOXEngine[*]"));
        CYOXWindow* root = YOXCore_GetRoot();
        QVERIFY(root);
        QCOMPARE(QString::fromStdString(root->GetName().str()), QString("Root"));
        QVERIFY(!m_frame->GetAction(edit_cmd::kUndo)->isEnabled());
    }

    void opensTheDesign() {
        QVERIFY(m_frame->OpenFile(m_design, 0, 0, false));
        QVERIFY(m_frame->windowTitle().startsWith(m_design));
        QVERIFY(!m_frame->isWindowModified());
        QVERIFY(Window("content:banner"));
        const int frames = Canvas()->GetFrameCount();
        // The frame count must rise past its value at open, which shows the canvas redrew after
        // loading.
        QTRY_VERIFY(Canvas()->GetFrameCount() > frames);
    }

    void aClickSelectsAWindow() {
        // banner: content (144, 52) + (12, 12), 300 x 100.
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
        // The banner's canvas box is 156 to 456 by 64 to 164, so the point (200, 100) is inside
        // it; the click makes the banner the anchor and puts its path in the first status pane.
        QVERIFY(State().GetAnchor() == Window("content:banner"));
        auto* status = m_frame->findChild<QLabel*>("statusPane0");
        QVERIFY(status);
        QCOMPARE(status->text(), QString("content:banner"));
        // This press and move drag the banner by (30, 30); Undo afterwards puts it back, so the
        // next test still finds it at (12, 12).
        if (qEnvironmentVariableIsSet("ORVOTOOL_SCREENSHOT")) {
            Mouse(QEvent::MouseButtonPress, QPoint(200, 100), Qt::LeftButton, Qt::LeftButton);
            Mouse(QEvent::MouseMove, QPoint(230, 130), Qt::NoButton, Qt::LeftButton);
            Canvas()->repaint();
            QTest::qWait(100);
            m_frame->grab().save(qEnvironmentVariable("ORVOTOOL_SCREENSHOT"));
            Mouse(QEvent::MouseButtonRelease, QPoint(230, 130), Qt::LeftButton, Qt::NoButton);
            QVERIFY(m_frame->GetCore().Undo());
        }
    }

    void aDragMovesItAndCtrlZUndoes() {
        CYOXWindow* banner = Window("content:banner");
        QCOMPARE(banner->GetPos(), (YOXPoint{12, 12}));
        // Dragging by (30, 20) moves the banner from (12, 12) to (42, 32), marks the document
        // modified and enables Undo.
        Drag(QPoint(200, 100), QPoint(230, 120));
        QCOMPARE(banner->GetPos(), (YOXPoint{42, 32}));
        QVERIFY(m_frame->isWindowModified());
        QVERIFY(m_frame->GetAction(edit_cmd::kUndo)->isEnabled());
        // Ctrl+Z is a window shortcut, so the frame must be active and the canvas focused before
        // the key click.
        m_frame->activateWindow();
        Canvas()->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(Canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(banner->GetPos(), (YOXPoint{12, 12}));
        // Undoing back to the opened state clears the modified flag.
        QVERIFY(!m_frame->isWindowModified());
        QTest::keyClick(Canvas(), Qt::Key_Y, Qt::ControlModifier);  // redo
        // Redo leaves the banner at (42, 32) for the save test.
        QCOMPARE(banner->GetPos(), (YOXPoint{42, 32}));
    }

    void saveWritesTheFileAndItsBackup() {
        const QByteArray before = Read(m_design);
        QVERIFY(!before.isEmpty());
        m_frame->GetAction(edit_cmd::kSave)->trigger();
        // The _bk copy must hold exactly the bytes the file had before saving.
        QCOMPARE(Read(m_design + "_bk"), before);
        const QByteArray after = Read(m_design);
        QVERIFY(after != before);
        QVERIFY(!m_frame->isWindowModified());
        // Reopened, the moved window is where it was saved.
        QVERIFY(m_frame->OpenFile(m_design, 0, 0, false));
        // Reopening reloads from disk, so (42, 32) must come from the saved file.
        QCOMPARE(Window("content:banner")->GetPos(), (YOXPoint{42, 32}));
    }

    void structureExportWritesTheTree() {
        const QString path = m_dir.filePath("tree.Txt");
        QVERIFY(m_frame->ExportTree(path));
        const QByteArray text = Read(path);
        // Each line is a window name prefixed by | and __ by depth, then a tab and a bracketed
        // type:name entry; the sample design gives 12 lines.
        QVERIFY2(text.startsWith("|__Root\t [Rectangle:bg]\n| |__title\t [Rectangle:bg]\n"
                                 "| | |__close\t [Rectangle:bg]\n| |__menu\t [Rectangle:bg]\n"),
                 text.constData());
        QCOMPARE(text.count('\n'), 12);
    }

    void theWindowMenuIsANativeMenuWhoseCommandsUndo() {
        CYOXWindow* banner = Window("content:banner");
        QVERIFY(banner);
        QStringList texts;
        // The menu runs its own loop: it is answered from a timer.
        QTimer::singleShot(300, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) texts << a->text();
            for (QAction* a : menu->actions())
                if (a->text() == "add child") menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // Content (144, 52) plus the moved position (42, 32) puts the banner's corner at (186,
        // 84); adding half of 300 x 100, that is (150, 50), gives its middle.
        const QPoint p(186 + 150, 84 + 50);
        Mouse(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        // Waits for the command, which runs after the menu closes; the new child is named child0.
        QTRY_COMPARE(banner->GetChildCount(), 1);
        QCOMPARE(texts.first(), QString("add child"));
        QVERIFY(texts.contains("bring layer top"));
        QCOMPARE(QString::fromStdString(banner->GetFirstChild()->GetName().str()),
                 QString("child0"));
        QVERIFY(m_frame->isWindowModified());
        m_frame->GetAction(edit_cmd::kUndo)->trigger();
        QCOMPARE(banner->GetChildCount(), 0);
    }

    void bothDrawingContextsShowTheDesign() {
        // banner, moved to (42, 32) in content (144, 52): its middle.
        const QPoint inside(186 + 150, 84 + 50);
        const QColor green(163, 190, 140);
        // Channels may differ by up to 7, to allow for rounding between the two contexts.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
                   std::abs(a.blue() - b.blue()) < 8;
        };
        // A half-transparent fill shows the same in both contexts: blended when its mode
        // blends, written as it is (and still opaque on the canvas) when it replaces.
        auto* fill =
            dynamic_cast<CRenderObject_Rectangle*>(Window("content:banner")->GetRenderByIndex(0));
        QVERIFY(fill);
        const YOXRenderColor kept = fill->FillColor;
        const int keptMode = fill->nBlendMode;
        // Sets a fill with alpha 200 in the given mode, repaints and reads the banner's middle,
        // then restores the kept colour and mode, so the design is unchanged after each call.
        auto drawFill = [&](int mode) {
            fill->FillColor = {255, 40, 90, 200};
            fill->nBlendMode = mode;
            Canvas()->repaint();
            const QColor c = Canvas()->grabFramebuffer().pixelColor(inside);
            fill->FillColor = kept;
            fill->nBlendMode = keptMode;
            Canvas()->repaint();
            return c;
        };
        // Both samples are taken in the OpenGL context, before the switch to software.
        const QColor glBlend = drawFill(BM_BLEND), glReplace = drawFill(BM_REPLACE);

        QImage gl = Canvas()->grabFramebuffer();
        QVERIFY2(near(gl.pixelColor(inside), green), qPrintable(gl.pixelColor(inside).name()));
        // The software command sets the core's renderer to 0 and checks its action; the restored
        // design must read green there too.
        m_frame->GetAction(edit_cmd::kSoftware)->trigger();
        QCOMPARE(m_frame->GetCore().GetRenderer(), 0);
        QVERIFY(m_frame->GetAction(edit_cmd::kSoftware)->isChecked());
        QImage soft = Canvas()->grabFramebuffer();
        QVERIFY2(near(soft.pixelColor(inside), green), qPrintable(soft.pixelColor(inside).name()));
        // Outside the design: the canvas background, not the design.
        QVERIFY(!near(soft.pixelColor(QPoint(700, 600)), green));

        const QColor softBlend = drawFill(BM_BLEND), softReplace = drawFill(BM_REPLACE);
        // Blending (255, 40, 90) at 200/255 over (163, 190, 140) gives about (235, 72, 101): red
        // above 200 and green below blue.
        QVERIFY2(softBlend.red() > 200 && softBlend.green() < softBlend.blue(),
                 qPrintable(softBlend.name()));
        QVERIFY2(near(glBlend, softBlend),
                 qPrintable(glBlend.name() + " (OpenGL) against " + softBlend.name()));
        // Replace writes the colour as it is, so both contexts read it fully opaque.
        for (const QColor& c : {glReplace, softReplace}) {
            QCOMPARE(c.alpha(), 255);
            QVERIFY2(near(c, QColor(255, 40, 90)), qPrintable(c.name()));
        }
    }

    void theReferenceImageShowsOverTheCanvas() {
        State().SetPluginDir(YOX_SOURCE_DIR "/editor/plugin/");
        QAction* reference = m_frame->GetAction(edit_cmd::kReference);
        QVERIFY(reference->isEnabled());
        QVERIFY(!reference->isChecked());
        // Inside the image's green block: the image sits at the canvas's top right.
        const QPoint inside(Canvas()->width() - 240 + 130, 90);
        const QImage before = Canvas()->grabFramebuffer();
        reference->trigger();
        QVERIFY(State().GetPicker().IsVisible());
        QTRY_VERIFY(reference->isChecked());
        const QImage shown = Canvas()->grabFramebuffer();
        if (qEnvironmentVariableIsSet("ORVOTOOL_SCREENSHOT_REFERENCE"))
            m_frame->grab().save(qEnvironmentVariable("ORVOTOOL_SCREENSHOT_REFERENCE"));
        QVERIFY2(shown.pixelColor(inside) != before.pixelColor(inside),
                 qPrintable(shown.pixelColor(inside).name()));
        QVERIFY(shown.pixelColor(inside).green() > shown.pixelColor(inside).blue());
        reference->trigger();
        QTRY_VERIFY(!reference->isChecked());
        // Turned off, the pixel returns to exactly its value before the image was shown.
        QCOMPARE(Canvas()->grabFramebuffer().pixelColor(inside), before.pixelColor(inside));
    }

    void screenSizeDialogRemembersItsChoiceAndCancelMeansTheDefaultScreen() {
        YOXCoreCfg& cfg = m_frame->GetCore().GetContext()->GetCfg();
        QString seen;
        // singleShot(0) fires inside the dialog's exec loop, where the dialog is the active modal.
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<CDlgScreenSize*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            seen = QString::number(dlg->GetPreset());
            dlg->findChild<QRadioButton*>("preset0")->setChecked(true);
            dlg->accept();
        });
        // Picking preset0 and accepting opens the design with a 320 x 480 screen.
        QVERIFY(m_frame->OpenWithScreenSize(m_design));
        QCOMPARE(seen, QString("1"));  // "320x568" first
        QCOMPARE(cfg.GetInt("nScreenWidth"), 320);
        QCOMPARE(cfg.GetInt("nScreenHeight"), 480);
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<CDlgScreenSize*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            seen = QString::number(dlg->GetPreset());
            dlg->reject();
        });
        // Reject makes the call return false, yet the config still gets 320 x 568 and auto scale.
        QVERIFY(!m_frame->OpenWithScreenSize(m_design));
        QCOMPARE(seen, QString("1"));  // the first preset is never offered first
        QCOMPARE(cfg.GetInt("nScreenWidth"), 320);
        QCOMPARE(cfg.GetInt("nScreenHeight"), 568);
        QVERIFY(cfg.GetBool("IsAutoScale"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_guitest.moc"
