#pragma once
// "image": the modeless rectangle dialog of texture splitting. It shows one image's edges
// and name; OK writes them into the image set through the splitting state (a renamed
// image replaces the one of the old name).

#include <QDialog>
#include <functional>

#include "core/IImageToolHost.h"

class QLabel;
class QLineEdit;
class QSpinBox;

class CImageDlg final : public QDialog {
    Q_OBJECT
public:
    using ApplyFn = std::function<bool(const ImageRectDialog&)>;
    CImageDlg(ApplyFn apply, QWidget* parent = nullptr);

    void SetValues(const ImageRectDialog& values);
    ImageRectDialog GetValues() const;
    void accept() override;

private:
    void UpdateSize();

    ApplyFn m_apply;
    std::string m_openedName;
    QSpinBox* m_left;
    QSpinBox* m_right;
    QSpinBox* m_top;
    QSpinBox* m_bottom;
    QLineEdit* m_name;
    QLabel* m_width;
    QLabel* m_height;
};
