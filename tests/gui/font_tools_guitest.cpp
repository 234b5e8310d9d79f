// The font tools in the editor under a real X server (Xvfb): the generator dialog opened
// from its command makes bitmap fonts of DejaVu Sans and WenQuanYi Micro Hei and writes
// the ".fnt" with its image; the font editing state shows a generated font, picks a glyph
// with the mouse and moves it with the arrow keys. YOX_GUI_SHOTS=DIR keeps screenshots.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "CCanvas.h"
#include "CDlgFontGenerater.h"
#include "CFontTools.h"
#include "CImageDlg.h"
#include "CMainFrame.h"
#include "CPictureWindow.h"
#include "core/CEditorCore.h"
#include "core/EditCommands.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXImageSet.h"

// The glyph rectangles of a font file.
static std::map<uint32_t, YOXRect> CYOXFontRects(const QString& path) {
    // Returns an empty map if the file fails to load, so a later at() throws std::out_of_range.
    CYOXFont font;
    return font.LoadFromFile(path.toStdString().c_str()) ? font.GetGlyphRects()
                                                         : std::map<uint32_t, YOXRect>{};
}

// The two slots share one frame and run in order. The font state test loads dejavu28.fnt, which
// the generator test writes into m_dir.
class FontToolsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    CCanvas* Canvas() { return m_frame->GetCanvas(); }
    // Builds a mouse event at canvas point p and maps the global position from it. The event is
    // sent synchronously to the canvas with no modifiers.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), Canvas()->mapToGlobal(QPointF(p)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(Canvas(), &e);
    }
    // Does nothing unless YOX_GUI_SHOTS names a directory. Otherwise it saves the widget's own
    // grab, waits 200 ms, and saves a root window capture with the screen_ prefix.
    void Shot(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("YOX_GUI_SHOTS");
        if (dir.isEmpty()) return;
        w->grab().save(dir + "/" + name);
        // The screen as the X server shows it (ImageMagick's import).
        QTest::qWait(200);
        QProcess::execute("import", {"-window", "root", dir + "/screen_" + name});
    }
    template <typename T>
    T* Field(QWidget* dlg, const char* name) {
        // Looks the child up by object name. On failure it warns and returns null.
        T* w = dlg->findChild<T*>(QLatin1String(name));
        if (!w) qWarning("no field %s", name);
        return w;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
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

    void generatorMakesFontsFromBothFaces() {
        QAction* command = m_frame->GetAction(edit_cmd::kFontTool);
        QVERIFY(command);
        // Refreshes enabled states before checking that the command is enabled.
        m_frame->UpdateActions();
        QVERIFY(command->isEnabled());
        command->trigger();
        auto* dlg = m_frame->findChild<CDlgFontGenerater*>("FontGenerater");
        QVERIFY(dlg);
        QTRY_VERIFY(dlg->isVisible());
        // A new generator starts with 31..127, 512 x 512 and height 10.
        QCOMPARE(Field<QSpinBox>(dlg, "start")->value(), 31);
        QCOMPARE(Field<QSpinBox>(dlg, "end")->value(), 127);
        QCOMPARE(Field<QSpinBox>(dlg, "textureWidth")->value(), 512);
        QCOMPARE(Field<QSpinBox>(dlg, "textureHeight")->value(), 512);
        QCOMPARE(Field<QSpinBox>(dlg, "fontHeight")->value(), 10);

        struct Case {
            // Each case gives a face file, a pixel height, a hanzi count, an output name and the
            // expected glyph count. The second case expects 600 more glyphs than the first, which
            // equals its hanzi count.
            const char* face;
            int height;
            int hanzi;
            const char* file;
            size_t glyphs;
        };
        const Case cases[] = {
            {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 28, 0, "dejavu28.fnt", 95},
            {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 24, 600, "wqy24.fnt", 695},
        };
        for (const Case& c : cases) {
            Field<QLineEdit>(dlg, "faceFile")->setText(QString::fromLatin1(c.face));
            Field<QSpinBox>(dlg, "fontHeight")->setValue(c.height);
            Field<QSpinBox>(dlg, "hanzi")->setValue(c.hanzi);
            // Bold is set only for the hanzi case, so the IsBold check at the end tells the two
            // fonts apart.
            Field<QCheckBox>(dlg, "IsBold")->setChecked(c.hanzi > 0);
            // The "ios" text is stored in the font and comes back from GetFontFile.
            Field<QLineEdit>(dlg, "ios")->setText(QStringLiteral("ios/%1").arg(c.file));
            const QString path = m_dir.filePath(QLatin1String(c.file));
            QString error;
            // On success the .fnt is written, with its PNG beside it under the same base name. On
            // failure error receives the reason.
            QVERIFY2(dlg->GenerateTo(path, &error), qPrintable(error));
            QVERIFY(QFileInfo(path).size() > 100);
            const QString image =
                QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + ".png";
            // The image must be at least the 512 set in the dialog. LoadSettings later reports
            // 1024 for the 28-pixel face.
            QVERIFY(QImage(image).width() >= 512);
            CYOXFont font;
            QVERIFY(font.LoadFromFile(path.toStdString().c_str()));
            QVERIFY(font.IsBitmap());
            QCOMPARE(font.GetSize(), c.height);
            QCOMPARE(font.GetGlyphRects().size(), c.glyphs);
            QCOMPARE(font.IsBold(), c.hanzi > 0);
            QCOMPARE(QString::fromStdString(font.GetFontFile()),
                     QStringLiteral("ios/%1").arg(c.file));
            // The font stores only the image's file name, with no directory.
            QCOMPARE(QString::fromStdString(font.GetGlyphTextureName()),
                     QFileInfo(image).fileName());
        }
        Shot(dlg, "font_generator.png");

        // "加载" shows a font's settings.
        Field<QSpinBox>(dlg, "fontHeight")->setValue(11);
        QVERIFY(dlg->LoadSettings(m_dir.filePath("dejavu28.fnt")));
        QCOMPARE(Field<QSpinBox>(dlg, "fontHeight")->value(), 28);
        QCOMPARE(Field<QSpinBox>(dlg, "textureWidth")->value(), 1024);
        QCOMPARE(Field<QLineEdit>(dlg, "faceName")->text(), QStringLiteral("DejaVu Sans"));
        QVERIFY(!Field<QCheckBox>(dlg, "IsBold")->isChecked());
        // A file that does not exist makes LoadSettings return false.
        QVERIFY(!dlg->LoadSettings(m_dir.filePath("none.fnt")));

        // A font from an image: a band over the first glyph of the generated image marks
        // it, typing "A" into "char" gives it code 65; "Save" writes it, "Load" reads it.
        const QString picture = m_dir.filePath("dejavu28.png");
        QVERIFY(dlg->SetFontImage(picture));
        CFontImageMarks& marks = dlg->GetPicture()->Marks();
        // The band is dragged one pixel outside the 'W' glyph on every side, in the picture view's
        // coordinates.
        const YOXRect first = CYOXFontRects(m_dir.filePath("dejavu28.fnt")).at('W');
        QWidget* view = dlg->GetPicture()->findChild<QWidget*>("pictureView");
        QVERIFY(view);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(first.left - 1, first.top - 1));
        QTest::mouseMove(view, QPoint(first.right + 1, first.bottom + 1));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(first.right + 1, first.bottom + 1));
        QCOMPARE(marks.GetGlyphs().size(), size_t(1));
        QVERIFY(marks.GetGlyphs()[0].rect.left >= first.left);
        QVERIFY(marks.GetGlyphs()[0].rect.right <= first.right);
        // The mark must end up inside the dragged band and still be more than 15 pixels each way.
        QVERIFY(marks.GetGlyphs()[0].rect.Width() > 15);  // shrunk to the ink of "W"
        QVERIFY(marks.GetGlyphs()[0].rect.Height() > 15);
        // Typing the character updates both the code spin box and the selected mark's code.
        QTest::keyClicks(Field<QLineEdit>(dlg, "char"), "A");
        QCOMPARE(Field<QSpinBox>(dlg, "code")->value(), 65);
        QCOMPARE(marks.GetGlyphs()[0].code, 65u);
        // Saving and reloading image.fnt keeps one mark with code 65 and restores the image path
        // into "fontImage".
        QVERIFY(dlg->SaveImageFont(m_dir.filePath("image.fnt")));
        QVERIFY(dlg->LoadImageFont(m_dir.filePath("image.fnt")));
        QCOMPARE(marks.GetGlyphs().size(), size_t(1));
        QCOMPARE(marks.GetGlyphs()[0].code, 65u);
        QCOMPARE(Field<QLineEdit>(dlg, "fontImage")->text(), picture);
        Shot(dlg, "font_generator_image.png");

        // A face that cannot be opened: nothing written, the reason shown.
        Field<QLineEdit>(dlg, "faceFile")->setText(m_dir.filePath("missing.ttf"));
        QString error;
        QVERIFY(!dlg->GenerateTo(m_dir.filePath("bad.fnt"), &error));
        QVERIFY(error.contains("cannot open"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("bad.fnt")));
        dlg->close();
    }

    void fontStateShowsAndEditsGlyphs() {
        QAction* command = m_frame->GetAction(edit_cmd::kFontState);
        QVERIFY(command && command->isEnabled());
        command->trigger();
        // CFontTools::Of finds the tools attached to the frame. After the command, their state is
        // the core's current state.
        CFontTools* tools = CFontTools::Of(m_frame.get());
        CEditFontState& state = tools->GetState();
        QCOMPARE(m_frame->GetCore().GetCurrentState(), static_cast<IEditState*>(&state));
        QVERIFY(state.LoadFont(m_dir.filePath("dejavu28.fnt").toStdString()));
        // One image per glyph, named by its character, so "W" can be looked up by name.
        QCOMPARE(state.GetImageSet()->GetImageCount(), 95);
        const YOXRect before = *state.GetImageSet()->GetImageRect("W");
        // The centre of W's rectangle is sent as a canvas point. The press and release there
        // select it.
        const QPoint inside((before.left + before.right) / 2, (before.top + before.bottom) / 2);
        Mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(state.GetSelection(), std::vector<std::string>{"W"});
        // Selecting a glyph opens the item dialog showing its name and rectangle.
        QVERIFY(tools->GetItemDialog() && tools->GetItemDialog()->isVisible());
        QCOMPARE(tools->GetItemDialog()->GetValues().name, std::string("W"));
        // The canvas needs focus for the arrows. Each arrow key moves the selected glyph one
        // pixel.
        Canvas()->setFocus();
        QTest::keyClick(Canvas(), Qt::Key_Right);
        QTest::keyClick(Canvas(), Qt::Key_Down);
        const YOXRect after = *state.GetImageSet()->GetImageRect("W");
        QCOMPARE(after.left, before.left + 1);
        QCOMPARE(after.top, before.top + 1);
        QCOMPARE(tools->GetItemDialog()->GetValues().rect, after);  // the dialog follows
        // Waits for a new frame after update(), so the grab shows the moved glyph.
        const int frames = Canvas()->GetFrameCount();
        Canvas()->update();
        QTRY_VERIFY(Canvas()->GetFrameCount() > frames);
        // The canvas shows the image with green frames and the selected glyph's frame.
        const QImage shot = Canvas()->grabFramebuffer();
        Shot(m_frame.get(), "font_state.png");
        // Counts pure green pixels in the top-left area of up to 600 x 600. The glyph frames must
        // give more than 200.
        int green = 0;
        for (int y = 0; y < std::min(shot.height(), 600); ++y)
            for (int x = 0; x < std::min(shot.width(), 600); ++x)
                green += shot.pixel(x, y) == qRgb(0, 255, 0);
        QVERIFY2(green > 200, qPrintable(QString::number(green)));
        // The anchor's left edge (a line may land a pixel to either side).
        int anchor = 0;
        // Samples columns after.left - 1 to + 1 at the glyph's vertical middle. std::max keeps x
        // from going below 0.
        for (int dx = -1; dx <= 1; ++dx)
            anchor += shot.pixel(std::max(0, after.left + dx), (after.top + after.bottom) / 2) ==
                      qRgb(100, 0, 255);
        QVERIFY(anchor > 0);
        // Makes the window state current again, so the frame leaves the font state before cleanup.
        m_frame->GetCore().SetCurrentState(&m_frame->GetCore().GetWndState());
    }
};

QTEST_MAIN(FontToolsTest)
#include "font_tools_guitest.moc"
