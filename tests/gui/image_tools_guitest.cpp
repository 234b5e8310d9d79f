// The image tools in the editor under a real X server (Xvfb): texture merging through its
// popup menu (import with the filter dialog, output of the picture and its image set) and
// texture splitting (load the set, cut a band and name it in the rectangle dialog, slice
// a grid, save). File dialogs are answered automatically; menus and the tools' own dialogs
// are driven as a user would.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "CCanvas.h"
#include "CDlgSlice.h"
#include "CImageDlg.h"
#include "CImageFilterDialog.h"
#include "CMainFrame.h"
#include "CQtImageTools.h"
#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/YOXImage.h"
#include "services/CFileSystem.h"

// Drives the merge and split image tools of a live CMainFrame. Mouse events go straight to the
// canvas, popup menus are answered from timers and modal dialogs are answered by polling. Every
// file dialog of the image tools goes through one hook, which returns whatever m_answer holds at
// that moment, so each step sets m_answer before choosing its command. QtTest runs the slots in
// declaration order, and the split test loads the atlas.png.set that the merge test writes, so the
// two must stay in this order.
class ImageToolsGuiTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;
    // Paths handed to the next file dialog of the image tools; an empty list makes the hook return
    // false, as a cancelled dialog would.
    std::vector<std::string> m_answer;

    CCanvas* Canvas() { return m_frame->GetCanvas(); }
    std::string Path(const char* name) { return m_dir.filePath(name).toStdString(); }
    // Sends the event straight to the canvas, with its global position derived from the
    // canvas-local point, so no real pointer is involved.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), Canvas()->mapToGlobal(QPointF(p)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(Canvas(), &e);
    }
    void WritePicture(const char* name, int w, int h, uint32_t colour) {
        std::vector<uint32_t> px(size_t(w) * h, colour);
        const std::vector<uint8_t> png = YOXEncodePNG(px.data(), w, h, w);
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
    }
    // Right-clicks the canvas and chooses the popup command with that text.
    void Choose(const QString& text, QStringList& texts, QPoint at = QPoint(700, 500)) {
        // The popup runs its own event loop, so the handler is queued first and fires 300 ms after
        // the right-click, inside that loop; done is set even when no popup is open, so the wait
        // below still ends.
        bool done = false;
        QTimer::singleShot(300, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            done = true;
            if (!menu) return;
            for (QAction* a : menu->actions()) {
                // texts is never cleared here, so across calls it gathers the items of every popup
                // shown.
                texts << a->text();
                if (a->text() == text) menu->setActiveAction(a);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        Mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QTest::qWait(50);
    }
    // Answers the next modal dialog of type T (polled, since it runs its own loop).
    template <class T>
    void AnswerModal(std::function<void(T*)> answer) {
        // Must be armed before the call that opens the modal, because that call blocks until the
        // dialog closes; the timer stops and deletes itself once it finds the dialog.
        auto* poll = new QTimer(this);
        poll->setInterval(50);
        connect(poll, &QTimer::timeout, this, [poll, answer] {
            if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                answer(dlg);
            }
        });
        poll->start();
    }
    // Grabs the window only when the named variable is set; the 100 ms wait lets pending repaints
    // land first.
    void Shot(const char* variable) {
        if (qEnvironmentVariableIsSet(variable)) {
            QTest::qWait(100);
            m_frame->grab().save(qEnvironmentVariable(variable));
        }
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_frame = std::make_unique<CMainFrame>();
        m_frame->resize(1400, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        // Waits for a first drawn frame, so later clicks hit a rendered canvas.
        QTRY_VERIFY(Canvas()->GetFrameCount() > 0);
        m_frame->GetCore().GetContext()->GetFileSystem().SetRoot(m_dir.path().toStdString());
        // The dialog description and the flag are ignored; only m_answer decides.
        m_frame->GetImageTools()->SetFileAnswer(
            [this](const ImageToolFileDialog&, bool, std::vector<std::string>& paths) {
                paths = m_answer;
                return !paths.empty();
            });
    }

    void cleanupTestCase() {
        // Answers the close-time question about unsaved edits, so reset() does not block on it.
        m_frame->SetPromptAnswer(CMainFrame::PromptAnswer::Discard);
        m_frame.reset();
    }

    void mergePicturesIntoAnAtlas() {
        QAction* merge = m_frame->GetAction(edit_cmd::kMergeState);
        merge->trigger();
        // The action turns checked once the merge state is current, and the compare below confirms
        // it by identity.
        QTRY_VERIFY(merge->isChecked());
        CEditImageFilesState& state = m_frame->GetCore().GetImageFilesState();
        QCOMPARE(m_frame->GetCore().GetCurrentState(), static_cast<IEditState*>(&state));
        WritePicture("red.png", 120, 80, 0xFF0000FFu);
        WritePicture("green.btn.png", 64, 64, 0xFF00FF00u);
        WritePicture("blue.png", 200, 40, 0xFFFF0000u);
        m_answer = {Path("red.png"), Path("green.btn.png"), Path("blue.png")};
        // The filter dialog opens with its defaults; no width limit this time.
        int shownWidth = -1;
        AnswerModal<CImageFilterDialog>([&](CImageFilterDialog* dlg) {
            auto* width = dlg->findChild<QSpinBox*>("maxWidth");
            // Keeps the value the dialog opened with, so its default of 128 can be checked after
            // the menu returns.
            shownWidth = width->value();
            width->setValue(0);
            dlg->accept();
        });
        QStringList texts;
        Choose("import files", texts);
        QCOMPARE(texts, (QStringList{"load", "save", "clear", "512px", "import files",
                                     "import imageset", "output imageset"}));
        QTRY_COMPARE(int(state.GetItems().size()), 3);
        QCOMPARE(shownWidth, 128);
        // Items are not kept in the order given: blue.png, the widest at 200 px, comes first.
        QCOMPARE(QString::fromStdString(state.GetItems()[0].name), QString("blue.png"));
        Shot("ORVOTOOL_SCREENSHOT_MERGE");

        m_answer = {Path("atlas.png")};
        Choose("output imageset", texts);
        QTRY_VERIFY(QFile::exists(m_dir.filePath("atlas.png.set")));
        CYOXImageSet set;
        QVERIFY(set.Load(Path("atlas.png.set").c_str()));
        // Names lose their whole extension (green.btn.png becomes green) and keep the merge order.
        QCOMPARE(QString::fromStdString(set.GetNameList().str()), QString("|blue|red|green|"));
        QFile png(m_dir.filePath("atlas.png"));
        QVERIFY(png.open(QIODevice::ReadOnly));
        const QByteArray bytes = png.readAll();
        YOXImage atlas;
        QVERIFY(YOXDecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()),
                               atlas));
        QCOMPARE(atlas.width, 1024);
        const YOXRect green = *set.GetImageRect("green");
        // Pixels are row major with 1024 per row, so this reads the pixel 3 px inside green's
        // rectangle, which must hold the colour written into green.btn.png.
        QCOMPARE(atlas.pixels[size_t(green.top + 3) * 1024 + green.left + 3], 0xFF00FF00u);
    }

    void splitThePictureIntoNamedImages() {
        QAction* split = m_frame->GetAction(edit_cmd::kSplitState);
        split->trigger();
        QTRY_VERIFY(split->isChecked());
        CEditSplitePicture& state = m_frame->GetCore().GetSplitePicture();
        m_answer = {Path("atlas.png.set")};
        QStringList texts;
        Choose("Load", texts);
        QTRY_VERIFY(state.GetImageSet());
        CYOXImageSet* set = state.GetImageSet();
        QCOMPARE(set->GetImageCount(), 3);
        QCOMPARE(state.GetCanvasSize(), 1024);
        // A band over the empty lower part opens the rectangle dialog with its edges.
        const QPoint from(300, 600), to(420, 680);
        // The dialog shows the press and release points unchanged: left 300 and bottom 680.
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        CImageDlg* dlg = m_frame->GetImageTools()->GetImageDlg();
        QVERIFY(dlg);
        QTRY_VERIFY(dlg->isVisible());
        QCOMPARE(dlg->findChild<QLineEdit*>("name")->text(), QString("NewTmpImage"));
        QCOMPARE(dlg->findChild<QSpinBox*>("left")->value(), 300);
        QCOMPARE(dlg->findChild<QSpinBox*>("bottom")->value(), 680);
        dlg->findChild<QLineEdit*>("name")->setText("panel");
        Shot("ORVOTOOL_SCREENSHOT_SPLIT");
        QTest::mouseClick(dlg->findChild<QPushButton*>("ok"), Qt::LeftButton);
        QVERIFY(set->GetImageRect("panel"));
        // The stored rectangle is the band's x edges, 300 and 420, then its y edges, 600 and 680.
        QCOMPARE(*set->GetImageRect("panel"), YOXRect(300, 420, 600, 680));
        // Select it and slice it into a 2 x 3 grid.
        Mouse(QEvent::MouseButtonPress, QPoint(350, 650), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, QPoint(350, 650), Qt::LeftButton, Qt::NoButton);
        // The slice dialog opens modally from the menu command, so its answer is armed before
        // Choose.
        AnswerModal<CDlgSlice>([](CDlgSlice* slice) {
            slice->findChild<QSpinBox*>("rows")->setValue(2);
            slice->findChild<QSpinBox*>("columns")->setValue(3);
            slice->accept();
        });
        Choose("auto slice", texts);
        QVERIFY(texts.contains("auto fix in"));
        // Three merged images plus panel make 4; a 2 by 3 grid adds 6 cells named
        // panel_row_column.
        QTRY_COMPARE(set->GetImageCount(), 4 + 6);
        // The 120 x 80 panel splits into cells of 40 x 40 (120 / 3 and 80 / 2): cell 1_1 spans x
        // 300 to 340 and y 600 to 640, and cell 2_3 spans x 380 to 420 and y 640 to 680.
        QCOMPARE(*set->GetImageRect("panel_1_1"), YOXRect(300, 340, 600, 640));
        QCOMPARE(*set->GetImageRect("panel_2_3"), YOXRect(380, 420, 640, 680));
        Shot("ORVOTOOL_SCREENSHOT_SLICED");
        m_answer = {Path("cut.set")};
        Choose("Save", texts);
        QTRY_VERIFY(QFile::exists(m_dir.filePath("cut.set")));
        CYOXImageSet back;
        // Loading into a fresh set checks what was written to disk, not what the tool holds in
        // memory.
        QVERIFY(back.Load(Path("cut.set").c_str()));
        QCOMPARE(back.GetImageCount(), 10);
        QCOMPARE(*back.GetImageRect("panel_2_3"), YOXRect(380, 420, 640, 680));
        // Edit > Undo takes the grid back while the tool is current.
        m_frame->GetAction(edit_cmd::kUndo)->trigger();
        // One undo removes all six cells, leaving panel and the three merged images.
        QCOMPARE(set->GetImageCount(), 4);
    }
};

QTEST_MAIN(ImageToolsGuiTest)
#include "image_tools_guitest.moc"
