/*
 * Shows text in a read-only, fixed-width pane and keeps only the last kMaxLines blocks. Text can
 * come from any thread. The engine's debug sink and Post both queue a call that runs Append on the
 * UI thread. A QPointer in each queued call skips the call when the pane was deleted before it
 * ran.
 */
#include "COutputPane.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>

#include "common/YOXDebug.h"

namespace {

// Lines kept in the pane (older ones scroll away).
constexpr int kMaxLines = 5000;

}  // namespace

COutputPane::COutputPane(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("outputPane");
    setReadOnly(true);
    setMaximumBlockCount(kMaxLines);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPointer<COutputPane> self(this);
    // The sink captures a QPointer instead of this. The destructor uninstalls the sink while
    // m_bSink is set.
    yox::SetDebugSink([self](std::string_view text) {
        // The pointer is only read on the UI thread, inside the queued call.
        const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // The call is queued on qApp, so the engine's thread never touches the pane.
        QMetaObject::invokeMethod(
            qApp,
            [self, line] {
                if (self) self->Append(line);
            },
            Qt::QueuedConnection);
    });
    m_bSink = true;
}

COutputPane::~COutputPane() {
    if (m_bSink) yox::SetDebugSink({});
}

void COutputPane::Post(const QString& text) {
    QPointer<COutputPane> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, text] {
            if (self) self->Append(text);
        },
        Qt::QueuedConnection);
}

void COutputPane::Append(const QString& text) {
    QString t = text;
    while (t.endsWith('\n') || t.endsWith('\r'))
        t.chop(1);
    // Trailing "\n" and "\r" are stripped because appendPlainText already starts a new block. A
    // text such as "\r\n" becomes empty and is dropped instead of adding a blank line.
    if (t.isEmpty()) return;
    appendPlainText(t);
    // This keeps the newest line in view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
