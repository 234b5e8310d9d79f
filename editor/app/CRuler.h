#pragma once
// One canvas ruler (top or left): the design coordinates of the canvas with labelled
// ticks, the pointer's position and the extent of the selected windows.

#include <QWidget>

class CEditorCore;

class CRuler final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 20;

    CRuler(CEditorCore& core, Qt::Orientation orientation, QWidget* parent = nullptr);
    // The pointer's position along the ruler in canvas pixels, or -1 when it is elsewhere.
    void SetPointer(int at);
    int GetPointer() const { return m_nPointer; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CEditorCore& m_core;
    const bool m_bHorizontal;
    int m_nPointer = -1;
};
