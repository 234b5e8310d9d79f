// The property pane in the editor under a real X server: selecting a window on the canvas
// shows it in the pane; a width typed into the pane's edit box and a colour chosen for
// its mask change what the canvas draws, and undo brings the drawing back.
#include <QAction>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <QPlainTextEdit>

#include "CCanvas.h"
#include "CDlgDoc.h"
#include "CMainFrame.h"
#include "CPropertyModel.h"
#include "CUIProperty.h"
#include "common/YOXCore.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "core/PropertyNode.h"
#include "window/CYOXWindow.h"

// The slots run in declaration order on one shared frame and design, so each test starts from the
// state the previous one leaves. The banner selected by aCanvasSelectionIsShown stays the pane's
// subject for the width, mask and render-list tests. Each editing test undoes its change, so the
// next one again finds the banner drawn at its 300-pixel width.
class PropertyPaneTest : public QObject {
    Q_OBJECT

private:
    // Owned here rather than on the stack so cleanupTestCase can set the prompt answer before the
    // frame is destroyed.
    std::unique_ptr<CMainFrame> m_frame;
    // The sample design is copied into this directory, so edits never touch the example in the
    // source tree; QTemporaryDir removes the directory with the fixture.
    QTemporaryDir m_dir;

    CCanvas* Canvas() { return m_frame->GetCanvas(); }
    CUIProperty* Pane() { return m_frame->GetPropertyPane(); }
    CPropertyModel& Model() { return Pane()->GetModel(); }
    // Looked up afresh on each call by its colon path from the root; null when there is no root,
    // which initTestCase checks right after loading.
    static CYOXWindow* Banner() {
        CYOXWindow* root = YOXCore_GetRoot();
        return root ? root->GetYOXWindow("content:banner") : nullptr;
    }
    QString Shown(const char* path) {
        const QModelIndex i = Model().IndexOfPath(path);
        return i.isValid() ? i.data(Qt::EditRole).toString() : QString("<none>");
    }
    // The middle of the banner's right half (content (144, 52) + (12, 12), 300 x 100).
    static QPoint RightHalf() { return QPoint(156 + 230, 64 + 50); }
    // Repaints synchronously before grabbing, so the sampled pixel reflects the latest model
    // change rather than an older frame.
    QColor Pixel() {
        Canvas()->repaint();
        return Canvas()->grabFramebuffer().pixelColor(RightHalf());
    }
    // Each channel may differ by up to 7 from (163, 190, 140), so small rendering differences
    // still count as the banner's colour.
    static bool Green(QColor c) {
        return std::abs(c.red() - 163) < 8 && std::abs(c.green() - 190) < 8 &&
               std::abs(c.blue() - 140) < 8;
    }

private slots:
    // Test mode keeps QStandardPaths away from the user's own settings. The copy is made owner
    // read-write so the editor can write it whatever permissions the source file carries. The
    // design is opened only after the window is exposed and the canvas has drawn at least one
    // frame.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        const QString design = m_dir.filePath("sample.ui");
        QVERIFY(QFile::copy(QStringLiteral(YOX_SOURCE_DIR "/examples/sample.ui"), design));
        QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
        m_frame = std::make_unique<CMainFrame>();
        m_frame->resize(1400, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QTRY_VERIFY(Canvas()->GetFrameCount() > 0);
        QVERIFY(m_frame->OpenFile(design, 0, 0, false));
        // Fails early if the loaded design lacks the banner that every later test relies on.
        QVERIFY(Banner());
    }

    // The prompt answer is preset to Discard before destruction, because earlier tests leave the
    // document modified.
    void cleanupTestCase() {
        m_frame->SetPromptAnswer(CMainFrame::PromptAnswer::Discard);
        m_frame.reset();
    }

    // Before any canvas click, the pane describes the root window, whose name row reads "Root".
    void theDockHoldsThePane() {
        auto* dock = m_frame->findChild<QDockWidget*>("1004");
        QVERIFY(dock);
        QCOMPARE(dock->widget(), static_cast<QWidget*>(Pane()));
        QCOMPARE(Shown("CYOXWindow:Attribute:name"), QString("Root"));
    }

    // The point (200, 100) lies inside the banner, which spans x 156 to 456 and y 64 to 164, so
    // the click makes it the current window and the pane switches to it.
    void aCanvasSelectionIsShown() {
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
        QVERIFY(m_frame->GetCore().GetWndState().GetCurrentWindow() == Banner());
        QCOMPARE(Shown("CYOXWindow:Attribute:name"), QString("banner"));
        QCOMPARE(Shown("CYOXWindow:SIZE:Width"), QString("300"));
    }

    void aTypedWidthResizesTheDrawingAndUndoRestoresIt() {
        // The pixel must start green, so that the later change can be put down to the edit.
        QVERIFY(Green(Pixel()));
        QTreeView* view = Pane()->GetView();
        // Expanding every row gives the Width row a visual rectangle, which scrollTo and the
        // editor need.
        view->expandAll();
        const QModelIndex width = Model().IndexOfPath("CYOXWindow:SIZE:Width");
        QVERIFY(width.isValid());
        view->scrollTo(width);
        view->setCurrentIndex(width);  // opens the edit box
        QLineEdit* edit = nullptr;
        // The editor appears asynchronously, so its lookup by object name is polled until it
        // exists and is visible.
        QTRY_VERIFY((edit = view->findChild<QLineEdit*>("propertyEdit")) && edit->isVisible());
        edit->selectAll();
        QTest::keyClicks(edit, "1x5.0");  // letters and "." are refused in an int row
        QCOMPARE(edit->text(), QString("150"));
        QTest::keyClick(edit, Qt::Key_Return);  // commits once the event is handled
        // The model and the pane's text are both polled, because the commit happens only after the
        // Return event has been handled.
        QTRY_COMPARE(Banner()->GetRect().Width(), 150);
        QTRY_COMPARE(Shown("CYOXWindow:SIZE:Width"), QString("150"));
        QVERIFY(!Green(Pixel()));
        QVERIFY(m_frame->isWindowModified());

        // Undo changes the window synchronously, so the width is compared at once, while the
        // pane's text is polled until it refreshes.
        m_frame->GetAction(edit_cmd::kUndo)->trigger();
        QCOMPARE(Banner()->GetRect().Width(), 300);
        QTRY_COMPARE(Shown("CYOXWindow:SIZE:Width"), QString("300"));
        QVERIFY(Green(Pixel()));
    }

    void aChosenMaskColourTintsTheDrawing() {
        // The stub returns red only when the chooser starts from white, so the red tint also shows
        // the pane passed the mask's current colour as the start; any other start gets an invalid
        // QColor.
        Pane()->SetColourChooser([](const QColor& start) {
            return start == QColor(255, 255, 255) ? QColor(255, 0, 0) : QColor();
        });
        const QModelIndex mask = Model().IndexOfPath("CYOXWindow:Mask");
        QVERIFY(mask.isValid());
        Pane()->PressValue(mask, 5, Qt::NoModifier);
        QColor tinted = Pixel();
        // A red mask must drive the green channel below 20 while red stays above 120; on failure
        // the colour's name is printed.
        QVERIFY2(tinted.green() < 20 && tinted.red() > 120, qPrintable(tinted.name()));
        QTRY_COMPARE(Shown("CYOXWindow:Mask:green"), QString("0"));
        // The row's swatch follows the colour.
        auto swatch = [this] {
            // Scrolls the Mask row into view, repaints the viewport and samples the centre of the
            // row's cell, so the swatch colour is read from what is actually drawn.
            QTreeView* view = Pane()->GetView();
            const QModelIndex mask = Model().IndexOfPath("CYOXWindow:Mask");
            view->scrollTo(mask);
            const QRect cell = view->visualRect(mask);
            view->viewport()->repaint();
            return view->viewport()->grab().toImage().pixelColor(cell.center());
        };
        QTRY_COMPARE(swatch(), QColor(255, 0, 0));
        // Undo must restore the banner's green, the 255 in the green row and the white swatch.
        m_frame->GetAction(edit_cmd::kUndo)->trigger();
        QVERIFY(Green(Pixel()));
        QTRY_COMPARE(Shown("CYOXWindow:Mask:green"), QString("255"));
        QTRY_COMPARE(swatch(), QColor(255, 255, 255));
    }

    void theTextDialogKeepsOnCloseAndDiscardsOnEsc() {
        struct Case {
            bool esc;
            int result;
        } cases[] = {{false, QDialog::Accepted}, {true, QDialog::Rejected}};
        for (const Case& c : cases) {
            CDlgDoc dlg(m_frame.get());
            dlg.SetText("first line\n");
            // The zero-delay timer fires once exec has started the dialog's event loop, so the
            // keystrokes reach a shown dialog; capturing dlg by reference holds because exec does
            // not return before the lambda has run.
            QTimer::singleShot(0, &dlg, [&dlg, c] {
                QPlainTextEdit* edit = dlg.GetEdit();
                edit->moveCursor(QTextCursor::End);
                QTest::keyClicks(edit, "second");
                QTest::keyClick(edit, Qt::Key_Return);  // a line break, not the end
                // Return only inserted a line break, so the dialog must still be open here.
                QVERIFY(dlg.isVisible());
                if (c.esc)
                    QTest::keyClick(&dlg, Qt::Key_Escape);
                else
                    dlg.close();
            });
            QCOMPARE(dlg.exec(), c.result);
            // Only the accepted case checks the text: the existing line, then "second" and the
            // line break typed after moving to the end.
            if (!c.esc) QCOMPARE(dlg.GetText(), QString("first line\nsecond\n"));
        }
        // A freshly constructed dialog that was never shown already has its size grip enabled.
        QVERIFY(CDlgDoc().isSizeGripEnabled());
    }

    void aRenderObjectAddedFromTheMenuIsUndone() {
        const int before = Banner()->GetRenderCount();
        bool offered = false;
        // The stub records whether "Rectangle" appears as action data in the menu or in any of its
        // submenus, then answers "Rectangle" as the choice.
        Pane()->SetMenuChooser([&offered](QMenu& menu) {
            // The render list's menu offers the classes, the later ones under "more...".
            for (QMenu* m : menu.findChildren<QMenu*>())
                for (QAction* a : m->actions())
                    offered = offered || a->data().toString() == "Rectangle";
            for (QAction* a : menu.actions())
                offered = offered || a->data().toString() == "Rectangle";
            return QString("Rectangle");
        });
        const QModelIndex list = Model().IndexOfPath("CYOXWindow:RenderLst");
        QVERIFY(list.isValid());
        // Pressing the render list's value runs the stub and adds one render object, after which a
        // row with the path "Rectangle" exists.
        Pane()->PressValue(list, 5, Qt::NoModifier);
        QVERIFY(offered);
        QCOMPARE(Banner()->GetRenderCount(), before + 1);
        QVERIFY(Model().IndexOfPath("Rectangle").isValid());
        m_frame->GetAction(edit_cmd::kUndo)->trigger();
        QCOMPARE(Banner()->GetRenderCount(), before);
    }

    // A row dragged with the button held: its path (with Shift its value) goes to the
    // clipboard, the list scrolls with the pointer's height, and a release over another row
    // drops the path there; a release over the dragged row itself drops nothing.
    void aDraggedRowIsCopiedScrollsAndDrops() {
        QTreeView* view = Pane()->GetView();
        // Expanding all rows makes the list taller than the viewport; the scroll checks below need
        // a nonzero maximum.
        view->expandAll();
        QWidget* port = view->viewport();
        QScrollBar* bar = view->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the expanded list scrolls");
        QList<QStringList> drops;
        // Each RowDropped signal is recorded as its target and dragged paths; the third argument
        // is ignored.
        connect(Pane(), &CUIProperty::RowDropped, this,
                [&drops](const QString& target, const QString& dragged, bool) {
                    drops.append({target, dragged});
                });
        // Mouse events are built by hand so the held buttons can differ from the button that
        // changed, and they go to the viewport, where the tree view takes its mouse input.
        auto send = [port](QEvent::Type type, QPoint at, Qt::MouseButton button,
                           Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
            QMouseEvent e(type, QPointF(at), QPointF(port->mapToGlobal(at)), button, held, mods);
            QApplication::sendEvent(port, &e);
        };
        // Scrolls a row's name column into view and returns a point 4 pixels inside the right edge
        // of its name cell, at the cell's vertical centre.
        auto nameCell = [&](const char* path) {
            const QModelIndex i = Model().IndexOfPath(path, 0);
            view->scrollTo(i);
            const QRect r = view->visualRect(i);
            return QPoint(r.right() - 4, r.center().y());
        };
        // A plain drag copies the path and drops it onto another row; a Shift drag copies the
        // value, 300, and is released over the dragged row itself.
        struct Case {
            Qt::KeyboardModifiers mods;
            const char* copied;
            bool ontoOther;
        } cases[] = {
            {Qt::NoModifier, "CYOXWindow:SIZE:Width", true},
            {Qt::ShiftModifier, "300", false},
        };
        for (const Case& c : cases) {
            drops.clear();
            // The clipboard is emptied first, so the 2-pixel check can tell whether a drag has
            // started.
            QGuiApplication::clipboard()->clear();
            const QPoint from = nameCell("CYOXWindow:SIZE:Width");
            send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, c.mods);
            send(QEvent::MouseMove, from + QPoint(0, 2), Qt::NoButton, Qt::LeftButton, c.mods);
            QVERIFY2(QGuiApplication::clipboard()->text().isEmpty(), "2 pixels start no drag");
            // A move of 4 pixels from the press starts the drag while 2 did not, so the threshold
            // lies between them.
            send(QEvent::MouseMove, from + QPoint(0, 4), Qt::NoButton, Qt::LeftButton, c.mods);
            QCOMPARE(QGuiApplication::clipboard()->text(), QString(c.copied));
            // The list follows the pointer's height.
            send(QEvent::MouseMove, QPoint(from.x(), port->height()), Qt::NoButton,
                 Qt::LeftButton, c.mods);
            QCOMPARE(bar->value(), bar->maximum());
            send(QEvent::MouseMove, QPoint(from.x(), 0), Qt::NoButton, Qt::LeftButton, c.mods);
            QCOMPARE(bar->value(), bar->minimum());
            QPoint to = from;
            if (c.ontoOther) {
                // After the scroll to the top, the row a third of the way down the viewport is
                // some other row, which the path comparison after the release confirms.
                const int y = port->height() / 3;
                send(QEvent::MouseMove, QPoint(from.x(), y), Qt::NoButton, Qt::LeftButton,
                     c.mods);
                to = QPoint(from.x(), y);
            } else {
                // The Width row is scrolled back into view before the pointer moves over it.
                to = nameCell("CYOXWindow:SIZE:Width");
                send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, c.mods);
                to = nameCell("CYOXWindow:SIZE:Width");  // scrolled back under the pointer
            }
            // The row under the release point is taken before releasing, so the expected target is
            // known independently of the pane.
            const QModelIndex under = view->indexAt(to);
            const PropertyNode* target = Model().NodeAt(under);
            QVERIFY(target);
            send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, c.mods);
            QCOMPARE(target->path != "CYOXWindow:SIZE:Width", c.ontoOther);
            if (c.ontoOther) {
                QCOMPARE(drops.size(), 1);
                QCOMPARE(drops[0][0], QString::fromStdString(target->path));
                QCOMPARE(drops[0][1], QString("CYOXWindow:SIZE:Width"));
            } else {
                QVERIFY(drops.isEmpty());
            }
            QVERIFY2(!port->testAttribute(Qt::WA_SetCursor), "the drag's cursor is released");
        }
        // The value was not changed by dragging.
        QCOMPARE(Shown("CYOXWindow:SIZE:Width"), QString("300"));
    }
};

QTEST_MAIN(PropertyPaneTest)
#include "property_pane_guitest.moc"
