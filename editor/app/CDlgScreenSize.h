#pragma once
// The screen-size dialog shown before a design opens: ten presets, Landscape and WinFrame.
// The choices are remembered while the program runs.

#include <QDialog>

class QButtonGroup;
class QCheckBox;

class CDlgScreenSize final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPresets = 10;
    // Preset texts in radio order ("%dx%d").
    static const char* PresetText(int index);

    explicit CDlgScreenSize(QWidget* parent = nullptr);
    void accept() override;

    int GetPreset() const;
    bool IsLandscape() const;
    bool IsWinFrame() const;
    // The chosen preset's size (0 x 0 for the design's own size).
    void GetSize(int& width, int& height) const;

private:
    QButtonGroup* m_group;
    QCheckBox* m_landscape;
    QCheckBox* m_winFrame;
};
