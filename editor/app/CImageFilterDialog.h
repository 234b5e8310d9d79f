#pragma once
// "Image Filter": the limits texture merging applies to imported pictures (0: no limit).
// A new dialog is made for every import, so it always opens with the defaults.

#include <QDialog>

#include "core/IImageToolHost.h"

class QSpinBox;

class CImageFilterDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CImageFilterDialog(QWidget* parent = nullptr);
    // The values, however the dialog was closed.
    ImageFilter GetFilter() const;

private:
    QSpinBox* m_width;
    QSpinBox* m_height;
    QSpinBox* m_area;
};
