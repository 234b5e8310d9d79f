// orvotool [DESIGN.ui] | --version | --data-dirs: the editor.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <string>
#include <string_view>

#include "CDlgScreenSize.h"
#include "CMainFrame.h"
#include "YOXCrashGuard.h"
#include "core/CEditorCore.h"
#include "core/CToolState.h"
#include "services/YOXDataDir.h"

namespace {

// Answers to --version and --data-dirs, which need no display; false for other arguments.
bool PrintInfo(int argc, char** argv) {
    // Only a single argument is checked; anything else goes on to start the editor.
    if (argc != 2) return false;
    const std::string_view arg = argv[1];
    if (arg == "--version") {
        std::printf("orvotool %s\n", ORVOTOOL_VERSION);
        return true;
    }
    if (arg == "--data-dirs") {
        // The folders the running editor reads (the file system's working folder starts at
        // the program's folder).
        const std::string program = yox::ProgramDir();
        std::printf("plugin: %s\ntranslations: %s\n", YOXFindPluginDir(program, program).c_str(),
                    yox::FindDataDir("translations", program).c_str());
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Both info options are answered before QApplication exists, so they work without a display.
    if (PrintInfo(argc, argv)) return 0;
    // Fixed-function OpenGL for the engine's drawing context.
    QSurfaceFormat fmt;
    fmt.setRenderableType(QSurfaceFormat::OpenGL);
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    // A 2.1 compatibility profile keeps the fixed-function calls available.
    fmt.setVersion(2, 1);
    // The default format is set before QApplication is created so that it applies to the contexts
    // the application makes.
    QSurfaceFormat::setDefaultFormat(fmt);

    QApplication app(argc, argv);
    // These names decide where QSettings and QStandardPaths::CacheLocation, used for the crash
    // report below, are placed.
    QApplication::setOrganizationName("YOXEngine");
    QApplication::setApplicationName("YOXEngine");
    QApplication::setApplicationDisplayName("OrvoTool");
    QApplication::setDesktopFileName("org.orvotool.OrvoTool");
    QApplication::setWindowIcon(QIcon::fromTheme("org.orvotool.OrvoTool"));

    // The chosen language, else the system's.
    QSettings settings("YOXEngine", "YOXEngine");
    const QString chosen = settings.value("Language").toString();
    // An empty setting falls back to the system locale; a stored "de", for example, gives
    // QLocale("de").
    const QLocale locale = chosen.isEmpty() ? QLocale::system() : QLocale(chosen);
    QTranslator own, qt;
    const QString dir = QString::fromStdString(yox::FindDataDir("translations"));
    // Qt looks for "orvotool_" plus the locale's names in dir; if no file loads, no translator is
    // installed and the source strings are shown.
    if (own.load(locale, "orvotool", "_", dir)) QApplication::installTranslator(&own);
    if (qt.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt);

    CMainFrame frame;
    // The guard is installed after the frame exists so that the core pointer is valid; the report
    // goes to the cache folder.
    YOXInstallCrashGuard(
        &frame.GetCore(),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString());
    frame.resize(1400, 900);
    frame.showMaximized();

    const QStringList args = QApplication::arguments();
    // Only the first argument after the program name is taken as a design.
    QString design = args.size() > 1 ? args.at(1) : QString();
    // A recovery copy left by a fault is offered first.
    const QString recovered = QString::fromStdString(frame.GetCore().GetRecoveryOffer());
    // A non-empty ORVOTOOL_NO_RECOVERY turns the recovery offer off.
    const bool offerRecovery =
        !recovered.isEmpty() && qEnvironmentVariableIsEmpty("ORVOTOOL_NO_RECOVERY");
    // A zero delay runs this once the event loop has started, so the dialogs open over the shown
    // frame; capturing frame by reference works because frame outlives exec.
    QTimer::singleShot(0, &frame, [&frame, design, recovered, offerRecovery] {
        if (offerRecovery &&
            QMessageBox::question(&frame, QObject::tr("Recovery"),
                                  QObject::tr("OrvoTool ended unexpectedly. Open the recovered "
                                              "copy %1?")
                                      .arg(recovered)) == QMessageBox::Yes) {
            // Accepting the recovery copy skips the design named on the command line.
            frame.OpenFile(recovered, 0, 0, false);
            return;
        }
        // A relative design path is made absolute against the working folder; a failed open shows
        // a warning.
        if (!design.isEmpty() && !frame.OpenFile(QFileInfo(design).absoluteFilePath(), 0, 0, false))
            QMessageBox::warning(
                &frame, QObject::tr("Open"),
                QObject::tr("%1 is not a UI design that can be opened.").arg(design));
    });
    return QApplication::exec();
}
