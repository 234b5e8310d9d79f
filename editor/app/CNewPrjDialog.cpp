/*
 * A dialog that asks for a project name and checks it before closing. Its accept passes the name
 * to YOXCheckProjectName. If a reason is returned, the dialog shows it in a warning, selects the
 * name for editing and stays open. On success the stored refusal is cleared and the dialog closes
 * as accepted, so m_refusal always holds the reason from the last refused attempt.
 */
#include "CNewPrjDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/YOXProjectTools.h"

CNewPrjDialog::CNewPrjDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("CNewPrjDialog");
    setWindowTitle(QStringLiteral("新建"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pName = new QLineEdit(this);
    m_pName->setObjectName("1048");
    m_pName->setMinimumWidth(240);
    form->addRow(QStringLiteral("项目名称"), m_pName);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CNewPrjDialog::GetName() const {
    return m_pName->text();
}

void CNewPrjDialog::accept() {
    // The name is checked as UTF-8, so names in Chinese characters reach the check intact.
    const std::string name = GetName().toUtf8().toStdString();
    if (auto reason = YOXCheckProjectName(name)) {
        m_refusal = QString::fromUtf8(reason->c_str());
        QMessageBox::warning(this, windowTitle(), m_refusal);
        m_pName->setFocus();
        m_pName->selectAll();
        return;
    }
    m_refusal.clear();
    QDialog::accept();
}
