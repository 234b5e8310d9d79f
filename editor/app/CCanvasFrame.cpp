/*
 * Lays the canvas out in a two-by-two grid: a blank corner square, a horizontal ruler above the
 * canvas and a vertical ruler to its left. The frame watches the canvas's mouse events to move the
 * rulers' pointer marks, and it repaints both rulers whenever the canvas paints or handles input.
 */
#include "CCanvasFrame.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>

#include "CCanvas.h"
#include "CRuler.h"

CCanvasFrame::CCanvasFrame(CEditorCore& core, CCanvas* canvas, QWidget* parent) : QWidget(parent) {
    setObjectName("canvasFrame");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_pTop = new CRuler(core, Qt::Horizontal, this);
    m_pLeft = new CRuler(core, Qt::Vertical, this);
    m_pCorner = new QWidget(this);
    m_pCorner->setFixedSize(CRuler::kThickness, CRuler::kThickness);
    m_pCorner->setAutoFillBackground(true);
    grid->addWidget(m_pCorner, 0, 0);
    grid->addWidget(m_pTop, 0, 1);
    grid->addWidget(m_pLeft, 1, 0);
    grid->addWidget(canvas, 1, 1);
    // The filter is installed on the canvas itself, so the canvas needs no ruler code; both
    // signals lead only to a repaint.
    canvas->installEventFilter(this);
    connect(canvas, &CCanvas::FramePainted, this, &CCanvasFrame::RepaintRulers);
    connect(canvas, &CCanvas::InputHandled, this, &CCanvasFrame::RepaintRulers);
}

void CCanvasFrame::SetRulersVisible(bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(m_pTop), static_cast<QWidget*>(m_pLeft), m_pCorner})
        w->setVisible(visible);
}

bool CCanvasFrame::AreRulersVisible() const {
    // isHidden reflects the explicit setVisible call made in SetRulersVisible, so the answer holds
    // even while the frame itself is not shown.
    return !m_pTop->isHidden();
}

void CCanvasFrame::RepaintRulers() {
    if (!AreRulersVisible()) return;
    m_pTop->update();
    m_pLeft->update();
}

bool CCanvasFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // The filter sits on the canvas, so the position is in canvas pixels; x goes to the top
        // ruler and y to the left one.
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_pTop->SetPointer(p.x());
        m_pLeft->SetPointer(p.y());
    } else if (event->type() == QEvent::Leave) {
        m_pTop->SetPointer(-1);
        m_pLeft->SetPointer(-1);
    }
    // The base filter does not consume the event, so the canvas still receives every mouse move
    // and leave.
    return QWidget::eventFilter(watched, event);
}
