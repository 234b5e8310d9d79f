#include "CImageDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kMaxEdge = 5120;

}  // namespace

CImageDlg::CImageDlg(ApplyFn apply, QWidget* parent) : QDialog(parent), m_apply(std::move(apply)) {
    setObjectName("CImageDlg");
    setWindowTitle(QStringLiteral("image"));
    setModal(false);
    auto* form = new QFormLayout(this);
    QSpinBox** edges[] = {&m_left, &m_right, &m_top, &m_bottom};
    const char* names[] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(names[i]));
        s->setRange(0, kMaxEdge);
        connect(s, &QSpinBox::valueChanged, this, &CImageDlg::UpdateSize);
        form->addRow(QLatin1String(names[i]), s);
        *edges[i] = s;
    }
    m_name = new QLineEdit(this);
    m_name->setObjectName("name");
    form->addRow(QStringLiteral("name"), m_name);
    m_width = new QLabel(this);
    m_width->setObjectName("width");
    m_height = new QLabel(this);
    m_height->setObjectName("height");
    form->addRow(QStringLiteral("width:"), m_width);
    form->addRow(QStringLiteral("height:"), m_height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    connect(buttons, &QDialogButtonBox::accepted, this, &CImageDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    UpdateSize();
}

void CImageDlg::SetValues(const ImageRectDialog& v) {
    m_left->setValue(v.rect.left);
    m_right->setValue(v.rect.right);
    m_top->setValue(v.rect.top);
    m_bottom->setValue(v.rect.bottom);
    m_name->setText(QString::fromStdString(v.name));
    m_openedName = v.openedName;
    UpdateSize();
}

ImageRectDialog CImageDlg::GetValues() const {
    ImageRectDialog v;
    v.rect = YOXRect(m_left->value(), m_right->value(), m_top->value(), m_bottom->value());
    v.name = m_name->text().toStdString();
    v.openedName = m_openedName;
    return v;
}

void CImageDlg::UpdateSize() {
    m_width->setText(QString::number(m_right->value() - m_left->value()));
    m_height->setText(QString::number(m_bottom->value() - m_top->value()));
}

void CImageDlg::accept() {
    const ImageRectDialog v = GetValues();
    if (m_apply && m_apply(v)) m_openedName = v.name;
    QDialog::accept();
}
