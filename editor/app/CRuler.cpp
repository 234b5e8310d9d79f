/*
 * Paints one ruler beside the canvas from the editor core's view. It draws a shaded band over the
 * selected windows' extent, ticks and labels from EditRulerTicks, the canvas-side edge and a red
 * pointer mark. SetPointer stores the position and repaints only when it changes. Before the core
 * has started, or while the view is empty, only the background is drawn.
 */
#include "CRuler.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "common/CYOXContext.h"
#include "core/CEditorCore.h"
#include "core/EditRuler.h"
#include "window/CYOXWindow.h"

CRuler::CRuler(CEditorCore& core, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_core(core), m_bHorizontal(orientation == Qt::Horizontal) {
    setObjectName(m_bHorizontal ? "rulerTop" : "rulerLeft");
    if (m_bHorizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
    // Every paint fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CRuler::SetPointer(int at) {
    if (at == m_nPointer) return;
    m_nPointer = at;
    update();
}

void CRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const int length = m_bHorizontal ? width() : height();
    const int thick = m_bHorizontal ? height() : width();
    // A line from (along, across0) to (along, across1), across measured from the canvas side.
    auto line = [&](int along, int from, int to) {
        if (m_bHorizontal)
            p.drawLine(along, thick - 1 - from, along, thick - 1 - to);
        else
            p.drawLine(thick - 1 - from, along, thick - 1 - to, along);
    };
    if (!m_core.IsStarted()) return;
    CYOXContextScope scope(m_core.GetContext());
    const EditView view = m_core.GetWndState().GetView();
    if (view.width <= 0 || view.height <= 0) return;

    // The selected windows' extent, shaded.
    const auto selection = m_core.GetWndState().GetSelection();
    if (!selection.empty()) {
        // lo and hi start at the int extremes so the first window sets both. The band then spans
        // the union of all selected rectangles along this axis.
        int lo = INT32_MAX, hi = INT32_MIN;
        for (CYOXWindow* w : selection) {
            const YOXRect r = w->GetRect();
            lo = std::min(lo, m_bHorizontal ? r.left : r.top);
            hi = std::max(hi, m_bHorizontal ? r.right : r.bottom);
        }
        const int a = EditRulerPos(view, m_bHorizontal, lo);
        const int b = EditRulerPos(view, m_bHorizontal, hi);
        QColor band = pal.color(QPalette::Highlight);
        band.setAlpha(70);
        if (m_bHorizontal)
            p.fillRect(QRect(QPoint(a, 0), QPoint(b - 1, thick - 1)), band);
        else
            p.fillRect(QRect(QPoint(0, a), QPoint(thick - 1, b - 1)), band);
    }

    p.setPen(pal.color(QPalette::WindowText));
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    // Tick lengths by level, longest first. On a 20-pixel ruler these are 16, 9 and 5 pixels, and
    // only level 0 gets a label.
    static const int kLength[3] = {thick - 4, thick / 2 - 1, thick / 4};
    for (const EditRulerTick& t : EditRulerTicks(view, m_bHorizontal, length)) {
        line(t.at, 0, kLength[t.level]);
        if (t.level != 0) continue;
        const QString text = QString::number(t.value);
        if (m_bHorizontal) {
            p.drawText(t.at + 2, 1, 60, thick / 2, Qt::AlignLeft | Qt::AlignTop, text);
        } else {
            // Written upwards along the left ruler.
            p.save();
            // Translating to the tick and rotating by -90 degrees makes the label run upwards,
            // starting just above the tick.
            p.translate(1, t.at - 2);
            p.rotate(-90);
            p.drawText(0, 0, 60, thick / 2, Qt::AlignLeft | Qt::AlignTop, text);
            p.restore();
        }
    }
    // The edge towards the canvas and the pointer's mark.
    if (m_bHorizontal)
        p.drawLine(0, thick - 1, length - 1, thick - 1);
    else
        p.drawLine(thick - 1, 0, thick - 1, length - 1);
    // The mark is drawn last so it lies over the ticks and the band. Positions outside the ruler,
    // including -1, draw nothing.
    if (m_nPointer >= 0 && m_nPointer < length) {
        p.setPen(QPen(QColor(220, 30, 30), 1));
        line(m_nPointer, 0, thick - 1);
    }
}
