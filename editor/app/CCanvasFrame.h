#pragma once
// The canvas with its rulers above and to the left (View > Rulers). The rulers repaint
// with the canvas and follow the pointer over it.

#include <QWidget>

class CCanvas;
class CEditorCore;
class CRuler;

class CCanvasFrame final : public QWidget {
    Q_OBJECT
public:
    CCanvasFrame(CEditorCore& core, CCanvas* canvas, QWidget* parent = nullptr);
    void SetRulersVisible(bool visible);
    bool AreRulersVisible() const;
    CRuler* GetRuler(Qt::Orientation o) const { return o == Qt::Horizontal ? m_pTop : m_pLeft; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RepaintRulers();

    CRuler* m_pTop = nullptr;
    CRuler* m_pLeft = nullptr;
    QWidget* m_pCorner = nullptr;
};
