#pragma once
// "Slice Image": rows and columns of the grid that texture splitting cuts, the first
// number of the image names and whether white turns transparent; shows the area and the
// name prefix.

#include <QDialog>

#include "core/IImageToolHost.h"

class QCheckBox;
class QSpinBox;

class CDlgSlice final : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSlice(const SliceParams& params, QWidget* parent = nullptr);
    // The shown values with the dialog's choices.
    SliceParams GetParams() const;

private:
    SliceParams m_params;
    QSpinBox* m_rows;
    QSpinBox* m_columns;
    QSpinBox* m_suffix;
    QCheckBox* m_transparent;
};
