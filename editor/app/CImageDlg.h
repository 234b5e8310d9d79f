#pragma once
// CImageDlg ("image"): the name and four edges of one image-set item, with its width and
// height kept up to date. Modal it answers the font state's questions; modeless it shows
// the picked item and applies its OK to the font state's set.

#include <QDialog>
#include <string>

#include "common/YOXRect.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class CEditFontState;

class CImageDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CImageDlg(QWidget* parent = nullptr);

    void SetItem(const std::string& name, const YOXRect& rect);
    std::string GetName() const;
    YOXRect GetRect() const;
    // Modeless use: OK applies the item to the state's set (the old name removed when
    // renamed).
    void SetState(CEditFontState* state) { m_pState = state; }

public slots:
    void accept() override;

private:
    void UpdateSize();

    QSpinBox* m_left;
    QSpinBox* m_right;
    QSpinBox* m_top;
    QSpinBox* m_bottom;
    QLineEdit* m_name;
    QLabel* m_width;
    QLabel* m_height;
    std::string m_openedName;
    CEditFontState* m_pState = nullptr;
};
