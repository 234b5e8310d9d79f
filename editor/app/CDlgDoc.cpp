/*
 * Shows a single plain-text editor with no wrapping in a resizable dialog, loaded and read back
 * through SetText and GetText.
 */
#include "CDlgDoc.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CDlgDoc::CDlgDoc(QWidget* parent) : QDialog(parent) {
    setObjectName("CDlgDoc");
    setWindowTitle(QStringLiteral("LuaScript"));
    setSizeGripEnabled(true);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName("docEdit1028");
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);  // scrolls horizontally
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pEdit);
    resize(520, 360);
}

void CDlgDoc::SetText(const QString& text) {
    m_pEdit->setPlainText(text);
}

QString CDlgDoc::GetText() const {
    return m_pEdit->toPlainText();
}

void CDlgDoc::closeEvent(QCloseEvent* e) {
    // The close box confirms: the text is kept.
    e->ignore();
    // The close event is ignored so that QDialog's default close, which rejects, does not run;
    // accept() hides the dialog with the Accepted result instead.
    accept();
}
