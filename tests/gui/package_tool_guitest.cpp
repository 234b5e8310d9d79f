// The package tool and the new-project command in the running editor (Xvfb): the tool
// opens from its command, adds files and saves a package through its menu (on a worker
// thread, the engine tick held meanwhile), extracts all; a new project is made through
// the name dialog into a temporary folder.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "CCanvas.h"
#include "CDialogPackage.h"
#include "CMainFrame.h"
#include "CNewPrjDialog.h"
#include "CProjectCommands.h"
#include "core/CEditorCore.h"
#include "core/YOXProjectTools.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"

// Drives the package tool and the new-project command of a live CMainFrame. Every question about a
// file or folder is answered by a hook that returns fixed paths in a temporary folder. The package
// test adds three files, saves them on a worker thread while the core reports busy, reads the
// package back, then extracts all; JobFinished marks the end of each job. The project test fills
// the modal name dialog from a timer that fires inside the dialog's loop, then checks the files
// made from the template folder.
class PackageToolTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;

    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Package menu actions are found by the object name pkg followed by the command id.
    QAction* MenuAction(int id) {
        return m_frame->GetPackageTool()->GetMenu()->findChild<QAction*>(
            QStringLiteral("pkg%1").arg(id));
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_frame = std::make_unique<CMainFrame>();
        m_frame->resize(1200, 800);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QTRY_VERIFY(m_frame->GetCanvas()->GetFrameCount() > 0);
    }

    void cleanupTestCase() {
        m_frame->SetPromptAnswer(CMainFrame::PromptAnswer::Discard);
        m_frame.reset();
    }

    void savesAPackageFromItsMenu() {
        QDir(m_dir.path()).mkpath("src");
        const QString src = m_dir.filePath("src/");
        Write(src + "main.lua", "Answer = 42\n");
        Write(src + "pic.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
        // An upper-case extension beside pic.png checks that grouping by extension ignores case.
        Write(src + "Pic2.PNG", "two");
        const QByteArray luaBefore = Read(src + "main.lua");
        const QString target = m_dir.filePath("game.YOX");
        const QString out = m_dir.filePath("out");

        // The command shows and hides the tool window.
        QAction* command = m_frame->GetAction(32777);
        QVERIFY(command && command->isEnabled());
        command->trigger();
        CDialogPackage* tool = m_frame->GetPackageTool();
        QTRY_VERIFY(tool->isVisible());
        QCOMPARE(tool->windowTitle(), QStringLiteral("打包"));
        QCOMPARE(tool->GetMenu()->actions().size(), 7);

        // Each file dialog is answered by the command that asks: the three sources for Add, the
        // package path for Save, the output folder for Extract all, and nothing otherwise.
        tool->SetDialogAnswer([&](int id) -> QStringList {
            switch (id) {
                case CDialogPackage::kAdd:
                    return {src + "main.lua", src + "pic.png", src + "Pic2.PNG"};
                case CDialogPackage::kSave:
                    return {target};
                case CDialogPackage::kExtractAll:
                    return {out};
                default:
                    return {};
            }
        });
        MenuAction(CDialogPackage::kAdd)->trigger();
        QTreeWidget* tree = tool->GetTree();
        // Two groups: .lua holds main.lua, and .png holds both pic.png and Pic2.PNG.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral(".lua"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral(".png"));
        QCOMPARE(tree->topLevelItem(1)->childCount(), 2);

        QSignalSpy finished(tool, &CDialogPackage::JobFinished);
        MenuAction(CDialogPackage::kSave)->trigger();
        // Until the window has collected the job, the engine tick is held.
        QVERIFY(m_frame->GetCore().IsBusy());
        // Allows up to 10 s for the worker; the signal's first argument is the job's success.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!m_frame->GetCore().IsBusy());
        QVERIFY(tool->GetStatus().contains("saved 3 entries"));

        CYOXPackage package;
        QVERIFY(package.OpenPackage(target.toStdString()));
        QCOMPARE(package.GetEntries().size(), size_t(3));
        auto lua = package.OpenEntry("main.lua");
        QVERIFY(lua);
        QByteArray bytes(static_cast<int>(lua->GetSize()), '\0');
        QCOMPARE(lua->Read(bytes.data(), bytes.size()), bytes.size());
        // main.lua is stored as compiled Lua bytecode, while the source file stays unchanged and
        // no main.luabk is left beside it.
        QVERIFY(bytes.startsWith("\x1bLua"));
        QCOMPARE(Read(src + "main.lua"), luaBefore);
        QVERIFY(!QFile::exists(src + "main.luabk"));

        // Cleared so that the wait below sees only the extraction's signal.
        finished.clear();
        MenuAction(CDialogPackage::kExtractAll)->trigger();
        QVERIFY(finished.wait(10000));
        // Entries are extracted as they were stored: Pic2.PNG as its raw bytes, and main.lua as
        // the compiled bytes read above.
        QCOMPARE(Read(out + "/Pic2.PNG"), QByteArray("two"));
        QCOMPARE(Read(out + "/main.lua"), bytes);
        tool->grab().save(m_dir.filePath("package_tool.png"));
        if (qEnvironmentVariableIsSet("YOX_SHOT_DIR"))
            tool->grab().save(qEnvironmentVariable("YOX_SHOT_DIR") + "/package_tool.png");
    }

    void newProjectThroughItsDialog() {
        CProjectCommands& projects = m_frame->GetProjectCommands();
        projects.SetTemplateDir(YOX_BINARY_DIR "/editor/app/template/");
        const QString workspace = m_dir.filePath("ws");
        QVERIFY(QDir().mkpath(workspace));
        QStringList titles;
        // Answers the folder question with the workspace and records its title for the check
        // below.
        projects.SetFolderAnswer([&](const QString& title, const QString&) {
            titles << title;
            return workspace;
        });
        // Fill the name dialog once it is up, as a user would, and press OK.
        bool filled = false;
        // Fires inside the loop of the modal name dialog that the command below opens; typing demo
        // and clicking the button named 1 confirms it.
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<CNewPrjDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("新建"));
            auto* edit = dlg->findChild<QLineEdit*>("1048");
            QVERIFY(edit && edit->text().isEmpty());
            QTest::keyClicks(edit, "demo");
            QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
            filled = true;
        });
        m_frame->GetAction(32803)->trigger();
        // filled is already true when trigger returns, so the dialog ran during the command.
        QVERIFY(filled);
        QCOMPARE(titles, QStringList{QStringLiteral("选择存放目录")});
        const QString p = workspace + "/demo/";
        // The project folder is the workspace plus the typed name, and each template file must be
        // in it.
        for (const char* file : {"demo.ui", "default.cfg", "DejaVuSans.ttf", "lua/main.lua",
                                 "lua/YOXHelper.lua", "lua/serial.lua", "lua/sqlite3.lua"})
            QVERIFY2(QFile::exists(p + file), file);
        QVERIFY(QDir(p + "package").exists());
        const QByteArray cfg = Read(p + "default.cfg");
        // default.cfg carries the typed title and ends with a NUL byte.
        QVERIFY(cfg.contains("\nTitle = demo\n"));
        QVERIFY(cfg.endsWith('\0'));
        // The new project's ui file becomes the editor's current file.
        QCOMPARE(QString::fromStdString(m_frame->GetCore().GetCurrentFile()), p + "demo.ui");
    }
};

QTEST_MAIN(PackageToolTest)
#include "package_tool_guitest.moc"
