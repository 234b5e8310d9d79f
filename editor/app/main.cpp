// orvotool [DESIGN.ui]: the editor.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTranslator>

#include "CDlgScreenSize.h"
#include "CMainFrame.h"
#include "YOXCrashGuard.h"
#include "core/CEditorCore.h"

int main(int argc, char** argv) {
    // Fixed-function OpenGL for the engine's drawing context.
    QSurfaceFormat fmt;
    fmt.setRenderableType(QSurfaceFormat::OpenGL);
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setVersion(2, 1);
    QSurfaceFormat::setDefaultFormat(fmt);

    QApplication app(argc, argv);
    QApplication::setOrganizationName("YOXEngine");
    QApplication::setApplicationName("YOXEngine");
    QApplication::setApplicationDisplayName("OrvoTool");

    // The chosen language, else the system's.
    QSettings settings("YOXEngine", "YOXEngine");
    const QString chosen = settings.value("Language").toString();
    const QLocale locale = chosen.isEmpty() ? QLocale::system() : QLocale(chosen);
    QTranslator own, qt;
    const QString dir = QCoreApplication::applicationDirPath() + "/translations";
    if (own.load(locale, "orvotool", "_", dir)) QApplication::installTranslator(&own);
    if (qt.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt);

    CMainFrame frame;
    YOXInstallCrashGuard(
        &frame.GetCore(),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString());
    frame.resize(1400, 900);
    frame.showMaximized();

    const QStringList args = QApplication::arguments();
    QString design = args.size() > 1 ? args.at(1) : QString();
    // A recovery copy left by a fault is offered first.
    const QString recovered = QString::fromStdString(frame.GetCore().GetRecoveryOffer());
    const bool offerRecovery =
        !recovered.isEmpty() && qEnvironmentVariableIsEmpty("ORVOTOOL_NO_RECOVERY");
    QTimer::singleShot(0, &frame, [&frame, design, recovered, offerRecovery] {
        if (offerRecovery &&
            QMessageBox::question(&frame, QObject::tr("Recovery"),
                                  QObject::tr("OrvoTool ended unexpectedly. Open the recovered "
                                              "copy %1?")
                                      .arg(recovered)) == QMessageBox::Yes) {
            frame.OpenFile(recovered, 0, 0, false);
            return;
        }
        if (!design.isEmpty() && !frame.OpenFile(QFileInfo(design).absoluteFilePath(), 0, 0, false))
            QMessageBox::warning(
                &frame, QObject::tr("Open"),
                QObject::tr("%1 is not a UI design that can be opened.").arg(design));
    });
    return QApplication::exec();
}
