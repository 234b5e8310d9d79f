#pragma once
// CDlgDoc: the text dialog for long texts ("LuaScript"): one multi-line edit filling the
// resizable window. There is no OK button: closing the window keeps the edited text
// (confirmed); Esc discards it (cancelled).

#include <QDialog>

class QPlainTextEdit;

class CDlgDoc final : public QDialog {
    Q_OBJECT
public:
    explicit CDlgDoc(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString GetText() const;
    QPlainTextEdit* GetEdit() const { return m_pEdit; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QPlainTextEdit* m_pEdit;
};
