/*
 * Asks for three limits on imported pictures: max width, max height and max area. The spin boxes
 * start at a default-constructed ImageFilter's values, and GetFilter reads them back in that field
 * order.
 */
#include "CImageFilterDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

// The range always starts at 0.
QSpinBox* Spin(QWidget* parent, const char* name, int max, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, max);
    s->setValue(value);
    return s;
}

}  // namespace

CImageFilterDialog::CImageFilterDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("CImageFilterDialog");
    setWindowTitle(QStringLiteral("Image Filter"));
    const ImageFilter defaults;
    auto* form = new QFormLayout(this);
    m_width = Spin(this, "maxWidth", 4096, defaults.maxWidth);
    m_height = Spin(this, "maxHeight", 4096, defaults.maxHeight);
    m_area = Spin(this, "maxArea", 1048576, defaults.maxArea);
    form->addRow(QStringLiteral("max width"), m_width);
    form->addRow(QStringLiteral("max height"), m_height);
    form->addRow(QStringLiteral("max area"), m_area);
    auto* buttons = new QDialogButtonBox(this);
    // OK is the only button; closing the window by other means rejects the dialog but leaves the
    // values readable.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    form->addRow(buttons);
}

ImageFilter CImageFilterDialog::GetFilter() const {
    // Aggregate order: maxWidth, maxHeight, maxArea.
    return ImageFilter{m_width->value(), m_height->value(), m_area->value()};
}
