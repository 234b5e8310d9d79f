#pragma once
// CRunLauncher: starts the programs the editor hands a design or a script to. The player
// ("Run Test") gets the saved design and the simulated screen as its arguments; its
// output is collected in a log file and shown in the output pane while it runs. The Lua
// editor (the preference "LuaEditor", by default the desktop's handler through xdg-open)
// is started with the Lua file of the current window or design. Both run on their own
// (they outlive the editor) and are started with argument lists, never through a shell.

#include <QObject>
#include <QString>
#include <QStringList>

class COutputPane;
class QFile;
class QTemporaryDir;
class QTimer;

class CRunLauncher final : public QObject {
    Q_OBJECT
public:
    CRunLauncher(COutputPane* output, QObject* parent);
    ~CRunLauncher() override;

    // Starts program with args; its standard output and error go to the output pane.
    // Returns the process id, 0 when it could not start.
    qint64 StartPlayer(const QString& program, const QStringList& args);
    qint64 GetPlayerPid() const { return m_nPlayerPid; }

    // Starts the Lua editor unless the one started before still runs. Returns true when
    // an editor runs afterwards (started now or before).
    bool StartLuaEditor(const QStringList& command);
    qint64 GetLuaEditorPid() const { return m_nLuaPid; }
    int GetLuaEditorStarts() const { return m_nLuaStarts; }

private:
    void Poll();

    COutputPane* m_pOutput;
    QTemporaryDir* m_pLogDir = nullptr;
    QFile* m_pLog = nullptr;
    QTimer* m_pPoll = nullptr;
    qint64 m_nPlayerPid = 0;
    qint64 m_nLuaPid = 0;
    int m_nLuaStarts = 0;
    int m_nRun = 0;
};
