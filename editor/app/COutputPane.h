#pragma once
// COutputPane: the output pane. It shows the engine's debug text (the pane is the
// engine's debug sink while it lives) and the output of the programs the editor starts
// (the external player). Text may arrive from any thread; it is shown on the UI thread.

#include <QPlainTextEdit>

class COutputPane final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit COutputPane(QWidget* parent);
    ~COutputPane() override;

    // Any thread.
    void Post(const QString& text);

public slots:
    void Append(const QString& text);

private:
    bool m_bSink = false;
};
