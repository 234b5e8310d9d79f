// The status bar's CAPS / NUM / SCRL indicators follow the keyboard's lock states of the
// X server (a private Xvfb here, so turning Caps Lock on touches no one's keyboard).
#include <QGuiApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

#include "CMainFrame.h"
#include "YOXLockKeys.h"

// X11 last: its macros clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

Display* X11Display() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool SetCapsLock(bool on) {
    Display* d = X11Display();
    if (!d) return false;
    const bool sent = XkbLockModifiers(d, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(d, False);
    return sent;
}

}  // namespace

class LockKeysTest : public QObject {
    Q_OBJECT

private slots:
    void capsLockLightsItsIndicatorOnly() {
        QStandardPaths::setTestModeEnabled(true);
        if (!X11Display()) QSKIP("not on an X server");
        auto frame = std::make_unique<CMainFrame>();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        auto* caps = frame->findChild<QLabel*>("indicatorCAPS");
        auto* num = frame->findChild<QLabel*>("indicatorNUM");
        auto* scroll = frame->findChild<QLabel*>("indicatorSCRL");
        QVERIFY(caps && num && scroll);
        QVERIFY(SetCapsLock(false));
        QTRY_VERIFY(!caps->isEnabled());
        QCOMPARE(YOXLockKeyState() & kLockCaps, 0);

        QVERIFY(SetCapsLock(true));
        QTRY_COMPARE(YOXLockKeyState() & kLockCaps, int(kLockCaps));
        QTRY_VERIFY(caps->isEnabled());
        QVERIFY(!num->isEnabled());
        QVERIFY(!scroll->isEnabled());

        QVERIFY(SetCapsLock(false));
        QTRY_VERIFY(!caps->isEnabled());
        frame->SetPromptAnswer(CMainFrame::PromptAnswer::Discard);
    }
};

QTEST_MAIN(LockKeysTest)
#include "lock_keys_guitest.moc"
