/*
 * Edits one image-set item: four spin boxes (0 to 5120) for the edges, a name field, and labels
 * showing the width and height computed from the edges. Every edge change recomputes the labels.
 * SetItem loads an item and remembers its name as the opened name; a modeless dialog with a state
 * set applies OK to that state, while a modal one only closes and leaves reading the values to its
 * caller.
 */
#include "CImageDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "core/CEditFontState.h"

CImageDlg::CImageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CImageDlg");
    setWindowTitle(QStringLiteral("image"));
    auto* form = new QFormLayout(this);
    // Builds one edge: a spin box labelled and named after the edge, wired to UpdateSize.
    auto edge = [&](const char* name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, 5120);
        form->addRow(QLatin1String(name), s);
        connect(s, &QSpinBox::valueChanged, this, &CImageDlg::UpdateSize);
        return s;
    };
    m_left = edge("left");
    m_right = edge("right");
    m_top = edge("top");
    m_bottom = edge("bottom");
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
    connect(buttons, &QDialogButtonBox::accepted, this, &CImageDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // Fills the labels for the initial all-zero edges.
    UpdateSize();
}

void CImageDlg::SetItem(const std::string& name, const YOXRect& rect) {
    // The name as opened is kept apart from the editable field so a rename can remove the old
    // entry.
    m_openedName = name;
    m_name->setText(QString::fromStdString(name));
    m_left->setValue(rect.left);
    m_right->setValue(rect.right);
    m_top->setValue(rect.top);
    m_bottom->setValue(rect.bottom);
    UpdateSize();
}

std::string CImageDlg::GetName() const {
    return m_name->text().toStdString();
}

YOXRect CImageDlg::GetRect() const {
    // The edges are passed in the order left, right, top, bottom.
    return YOXRect(m_left->value(), m_right->value(), m_top->value(), m_bottom->value());
}

void CImageDlg::UpdateSize() {
    // Example: left 10, right 50 shows width 40; right below left shows a negative width.
    m_width->setText(QString::number(m_right->value() - m_left->value()));
    m_height->setText(QString::number(m_bottom->value() - m_top->value()));
}

void CImageDlg::accept() {
    // A modal dialog, or one without a state, applies nothing here; its caller reads the values.
    if (m_pState && !isModal()) {
        m_pState->ApplyItem(m_openedName, GetName(), GetRect());
        // After a rename the new name becomes the opened one, so a second OK edits the same item.
        m_openedName = GetName();
    }
    QDialog::accept();
}
