/*
 * Starts external programs detached and follows the player's output. Each player run gets a fresh
 * log file in one temporary directory, and the process appends its standard output and error to
 * that file. A 200 ms timer reads whatever is new into the output pane until the player's process
 * id no longer runs.
 */
#include "CRunLauncher.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "COutputPane.h"
#include "core/EditRunTest.h"

CRunLauncher::CRunLauncher(COutputPane* output, QObject* parent)
    : QObject(parent), m_pOutput(output) {
    m_pPoll = new QTimer(this);
    m_pPoll->setInterval(200);
    connect(m_pPoll, &QTimer::timeout, this, &CRunLauncher::Poll);
}

CRunLauncher::~CRunLauncher() {
    delete m_pLog;
    // The log is closed before the directory is deleted, and deleting the directory removes it
    // together with its logs.
    delete m_pLogDir;
}

qint64 CRunLauncher::StartPlayer(const QString& program, const QStringList& args) {
    // The directory is made on the first run and reused afterwards; the counter numbers the logs
    // player1.log, player2.log and so on.
    if (!m_pLogDir) m_pLogDir = new QTemporaryDir();
    if (!m_pLogDir->isValid()) return 0;
    // Each run writes a log of its own, read from the start while it grows.
    const QString logPath = m_pLogDir->filePath(QStringLiteral("player%1.log").arg(++m_nRun));
    {
        QFile create(logPath);
        // The empty file must exist before the reader below opens it, since the process only
        // appends to it.
        if (!create.open(QIODevice::WriteOnly)) return 0;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(logPath, QIODevice::Append);
    p.setStandardErrorFile(logPath, QIODevice::Append);
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        if (m_pOutput) m_pOutput->Append(tr("Cannot start %1").arg(program));
        return 0;
    }
    m_nPlayerPid = pid;
    // A new run replaces the previous log reader, so only the latest player is followed.
    delete m_pLog;
    m_pLog = new QFile(logPath);
    m_pLog->open(QIODevice::ReadOnly);
    if (m_pOutput)
        m_pOutput->Append(QStringLiteral("> %1 %2").arg(program, args.join(QLatin1Char(' '))));
    m_pPoll->start();
    return pid;
}

void CRunLauncher::Poll() {
    if (!m_pLog || !m_pLog->isOpen()) {
        m_pPoll->stop();
        return;
    }
    const QByteArray bytes = m_pLog->readAll();
    if (!bytes.isEmpty() && m_pOutput) m_pOutput->Append(QString::fromUtf8(bytes));
    if (!YOXProcessRunning(m_nPlayerPid)) {
        // What the player wrote last, then the log is done.
        const QByteArray rest = m_pLog->readAll();
        if (!rest.isEmpty() && m_pOutput) m_pOutput->Append(QString::fromUtf8(rest));
        if (m_pOutput) m_pOutput->Append(tr("The player has ended."));
        m_pPoll->stop();
    }
}

bool CRunLauncher::StartLuaEditor(const QStringList& command) {
    // An editor from a previous start that still runs counts as success; no second one is started
    // and the start count stays the same.
    if (YOXProcessRunning(m_nLuaPid)) return true;
    if (command.isEmpty()) return false;
    QProcess p;
    p.setProgram(command.front());
    p.setArguments(command.mid(1));
    p.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        if (m_pOutput) m_pOutput->Append(tr("Cannot start %1").arg(command.front()));
        return false;
    }
    m_nLuaPid = pid;
    ++m_nLuaStarts;
    return true;
}
