// The canvas under a real X server (Xvfb): the design's edges are drawn where the pointer
// finds them (nothing of the left and top edge is cut off), and the rulers beside the
// canvas follow the view, the pointer and View > Rulers.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "CCanvas.h"
#include "CCanvasFrame.h"
#include "CMainFrame.h"
#include "CRuler.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "core/EditRuler.h"

// All three slots share one main frame and run in declaration order. The rulers test turns rulers
// on, and the last slot toggles them off and back on.
class CanvasRulersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CMainFrame> m_frame;
    // Holds a copy of examples/sample.ui. The test opens the copy, not the file in the source
    // tree.
    QTemporaryDir m_dir;

    CCanvas* Canvas() { return m_frame->GetCanvas(); }
    QAction* RulersAction() { return m_frame->findChild<QAction*>("actionRulers"); }
    // Compares red, green and blue only, each within 7 levels, and ignores alpha.
    static bool Near(QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
               std::abs(a.blue() - b.blue()) < 8;
    }

private slots:
    void initTestCase() {
        // Qt's test mode points QStandardPaths at test locations for this process.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        const QString design = m_dir.filePath("sample.ui");
        QVERIFY(QFile::copy(QStringLiteral(YOX_SOURCE_DIR "/examples/sample.ui"), design));
        m_frame = std::make_unique<CMainFrame>();
        m_frame->resize(1400, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        // Waits for a first rendered frame before opening the design.
        QTRY_VERIFY(Canvas()->GetFrameCount() > 0);
        QVERIFY(m_frame->OpenFile(design, 0, 0, false));
        // The frame count is taken after opening, so the wait below ends only on a frame drawn
        // once the design is loaded.
        const int frames = Canvas()->GetFrameCount();
        QTRY_VERIFY(Canvas()->GetFrameCount() > frames);
    }

    void cleanupTestCase() {
        // Sets the answer given to any prompt raised while the frame is destroyed.
        m_frame->SetPromptAnswer(CMainFrame::PromptAnswer::Discard);
        m_frame.reset();
    }

    void theDesignsEdgesAreWhereThePointerFindsThem() {
        // The sample's root fills (0, 480) x (0, 320) and is framed in a dark border.
        const QColor border(40, 40, 48);
        // Probes first with OpenGL, then after kSoftware switches to software drawing. The trigger
        // after the loop toggles back.
        for (bool software : {false, true}) {
            if (software) m_frame->GetAction(edit_cmd::kSoftware)->trigger();
            const QImage shot = Canvas()->grabFramebuffer();
            const QString which = software ? "software" : "OpenGL";
            const struct {
                QPoint at;
                bool onBorder;
            } probes[] = {{{0, 200}, true},    {{1, 200}, false},  {{479, 200}, true},
                          {{478, 200}, false}, {{240, 319}, true}, {{240, 318}, false},
                          {{480, 200}, false}, {{240, 320}, false}};
            for (const auto& p : probes) {
                const QColor c = shot.pixelColor(p.at);
                QVERIFY2(Near(c, border) == p.onBorder, qPrintable(QString("%1 at %2,%3: %4")
                                                                       .arg(which)
                                                                       .arg(p.at.x())
                                                                       .arg(p.at.y())
                                                                       .arg(c.name())));
            }
            // The pointer on those pixels maps to the same design coordinates.
            const YOXPoint corner = m_frame->GetCore().GetWndState().ToEngine(0, 319);
            QCOMPARE(corner.x, 0);
            QCOMPARE(corner.y, 319);
        }
        m_frame->GetAction(edit_cmd::kSoftware)->trigger();  // back to OpenGL
    }

    void rulersShowTheViewAndFollowThePointer() {
        QAction* rulers = RulersAction();
        QVERIFY(rulers);
        // Checking the action shows both rulers. The rulers must match the canvas width and height
        // and start at its left and top edges in frame coordinates.
        rulers->setChecked(true);
        CRuler* top = m_frame->GetCanvasFrame()->GetRuler(Qt::Horizontal);
        CRuler* left = m_frame->GetCanvasFrame()->GetRuler(Qt::Vertical);
        QVERIFY(top->isVisible() && left->isVisible());
        QCOMPARE(top->width(), Canvas()->width());
        QCOMPARE(left->height(), Canvas()->height());
        QCOMPARE(top->mapTo(m_frame.get(), QPoint(0, 0)).x(),
                 Canvas()->mapTo(m_frame.get(), QPoint(0, 0)).x());
        QCOMPARE(left->mapTo(m_frame.get(), QPoint(0, 0)).y(),
                 Canvas()->mapTo(m_frame.get(), QPoint(0, 0)).y());

        // Labelled ticks are long marks; between two minor ticks there is none.
        const EditView view = m_frame->GetCore().GetWndState().GetView();
        // true asks for horizontal ticks across the top ruler's width. Level 0 marks a labelled
        // tick, and the first one past x 40 is used.
        const auto ticks = EditRulerTicks(view, true, top->width());
        int labelled = -1;
        for (const EditRulerTick& t : ticks)
            if (t.level == 0 && t.at > 40) {
                labelled = t.at;
                break;
            }
        QVERIFY(labelled > 0);
        const QImage strip = top->grab().toImage();
        // Sampled kThickness - 8 pixels from the ruler's top. Only long ticks reach this row, so
        // the pixel two to the right of the labelled tick must be background.
        const int y = CRuler::kThickness - 8;  // crossed by labelled ticks only
        const QColor background = top->palette().color(QPalette::Window);
        QVERIFY2(!Near(strip.pixelColor(labelled, y), background),
                 qPrintable(strip.pixelColor(labelled, y).name()));
        QVERIFY(Near(strip.pixelColor(labelled + 2, y), background));

        // The pointer at canvas (123, 77) shows up as 123 on the top ruler and 77 on the left
        // ruler, both in canvas pixels.
        QTest::mouseMove(Canvas(), QPoint(123, 77));
        QTRY_COMPARE(top->GetPointer(), 123);
        QCOMPARE(left->GetPointer(), 77);
    }

    void viewRulersHidesThemAndIsRemembered() {
        QAction* rulers = RulersAction();
        const int width = Canvas()->width();
        rulers->trigger();
        QVERIFY(!rulers->isChecked());
        QVERIFY(!m_frame->GetCanvasFrame()->AreRulersVisible());
        // Hiding the rulers gives the vertical ruler's thickness back to the canvas width.
        QTRY_COMPARE(Canvas()->width(), width + CRuler::kThickness);
        // Organisation and application names are both YOXEngine. The hidden state reads 0 without
        // a sync. After the rulers are shown again, sync is called and the value reads 1.
        QSettings settings("YOXEngine", "YOXEngine");
        QCOMPARE(settings.value("YOXEngine/ShowRulers").toInt(), 0);
        rulers->trigger();
        QVERIFY(m_frame->GetCanvasFrame()->AreRulersVisible());
        settings.sync();
        QCOMPARE(settings.value("YOXEngine/ShowRulers").toInt(), 1);
    }
};

QTEST_MAIN(CanvasRulersTest)
#include "canvas_rulers_guitest.moc"
