/*
 * Shows SliceParams in a form: rows, columns, suffix start and the Transparent box can be edited,
 * while the area's left, top, width, height and the image prefix are shown in disabled fields.
 * GetParams starts from the params given to the constructor and overwrites only the four editable
 * values, so the area and prefix always pass through unchanged.
 */
#include "CDlgSlice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <climits>

namespace {

// Makes a named spin box with a range, an initial value and an enabled state; the object name lets
// the widget be found by name.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int value, bool enabled) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setValue(value);
    s->setEnabled(enabled);
    return s;
}

}  // namespace

CDlgSlice::CDlgSlice(const SliceParams& params, QWidget* parent)
    : QDialog(parent), m_params(params) {
    setObjectName("CDlgSlice");
    setWindowTitle(QStringLiteral("Slice Image"));
    auto* form = new QFormLayout(this);
    // QSpinBox clamps setValue to the range, so a stored rows of 0 shows, and returns, 1; the
    // upper limit is 256.
    m_rows = Spin(this, "rows", 1, 256, params.rows, true);
    m_columns = Spin(this, "columns", 1, 256, params.columns, true);
    // The suffix start takes any int, negative ones included.
    m_suffix = Spin(this, "suffixStart", INT_MIN, INT_MAX, params.suffixStart, true);
    m_transparent = new QCheckBox(QStringLiteral("Transparent"), this);
    m_transparent->setObjectName("transparent");
    m_transparent->setChecked(params.transparent);
    form->addRow(QStringLiteral("row number"), m_rows);
    form->addRow(QStringLiteral("colum number"), m_columns);
    form->addRow(QStringLiteral(" suffix start"), m_suffix);
    form->addRow(m_transparent);
    const YOXRect& a = params.area;
    // These spin boxes are not kept in members: they only display the area, and their values are
    // never read back.
    form->addRow(QStringLiteral("left"), Spin(this, "left", INT_MIN, INT_MAX, a.left, false));
    form->addRow(QStringLiteral("top"), Spin(this, "top", INT_MIN, INT_MAX, a.top, false));
    form->addRow(QStringLiteral("width"), Spin(this, "width", INT_MIN, INT_MAX, a.Width(), false));
    form->addRow(QStringLiteral("height"),
                 Spin(this, "height", INT_MIN, INT_MAX, a.Height(), false));
    // The prefix is shown disabled for the same reason; it is returned from m_params, not from
    // this field.
    auto* prefix = new QLineEdit(QString::fromStdString(params.prefix), this);
    prefix->setObjectName("image");
    prefix->setEnabled(false);
    form->addRow(QStringLiteral("image"), prefix);
    auto* buttons = new QDialogButtonBox(this);
    // The OK button is named "ok" so it can be looked up by name.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

SliceParams CDlgSlice::GetParams() const {
    // Copying m_params keeps every field the dialog does not edit.
    SliceParams p = m_params;
    p.rows = m_rows->value();
    p.columns = m_columns->value();
    p.suffixStart = m_suffix->value();
    p.transparent = m_transparent->isChecked();
    return p;
}
