/*
 * Shows a font image in a scroll area and turns mouse input on it into glyph marks. The inner View
 * converts the picture once, when it is loaded, into an opaque QImage. It paints that image with
 * the owner's marks on top and forwards presses, moves, releases and double-clicks to the owner's
 * CFontImageMarks. It emits the owner's GlyphSelected whenever that object reports a change.
 * LoadImage hands the picture to the view only after the marks object has read it.
 */
#include "CPictureWindow.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

class CPictureWindow::View final : public QWidget {
public:
    explicit View(CPictureWindow& owner) : QWidget(&owner), m_owner(owner) {
        setObjectName("pictureView");
    }
    void SetImage(const YOXImage& image) {
        // Each channel multiplied by alpha / 255 (the picture over black).
        m_image = QImage(image.width, image.height, QImage::Format_RGB32);
        for (int y = 0; y < image.height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            for (int x = 0; x < image.width; ++x) {
                const uint32_t p = image.pixels[size_t(y) * image.width + x];
                const uint32_t a = p >> 24;
                row[x] = qRgb(int((p & 0xFF) * a / 255), int(((p >> 8) & 0xFF) * a / 255),
                              int(((p >> 16) & 0xFF) * a / 255));
            }
        }
        // Sizing the view to the picture is what lets the scroll area scroll over all of it.
        resize(image.width, image.height);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.drawImage(0, 0, m_image);
        p.setPen(QColor(0xFF, 0xFF, 0x00));
        for (const FontImageGlyph& g : m_owner.m_marks.GetGlyphs())
            p.drawRect(g.rect.left, g.rect.top, g.rect.Width(), g.rect.Height());
        if (m_owner.m_marks.IsBanding()) {
            const YOXRect b = m_owner.m_marks.GetBand();
            p.setPen(QPen(QColor(0x00, 0xFF, 0x00), 1, Qt::DashLine));
            p.drawRect(b.left, b.top, b.Width(), b.Height());
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // Press reports whether the marks changed. The view repaints either way, so the band is
        // redrawn.
        if (m_owner.m_marks.Press(Point(e))) emit m_owner.GlyphSelected();
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Mouse tracking is not turned on, so Qt delivers moves only while a button is held.
        m_owner.m_marks.Move(Point(e));
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // m_bAligned is read at release time, so the current setting decides whether this band
        // aligns glyphs or adds one.
        if (m_owner.m_marks.Release(Point(e), m_owner.m_bAligned)) emit m_owner.GlyphSelected();
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (m_owner.m_marks.RemoveAt(Point(e))) emit m_owner.GlyphSelected();
        update();
    }

private:
    // Positions are floating point and are truncated to whole pixels.
    static YOXPoint Point(QMouseEvent* e) {
        return {int(e->position().x()), int(e->position().y())};
    }
    CPictureWindow& m_owner;
    QImage m_image;
};

// The view is created with the window as its Qt parent, and setWidget then places it inside the
// scroll area.
CPictureWindow::CPictureWindow(QWidget* parent) : QScrollArea(parent), m_pView(new View(*this)) {
    setObjectName("picture1024");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidget(m_pView);
    setMinimumSize(300, 160);
}

bool CPictureWindow::LoadImage(const QString& path) {
    if (!m_marks.LoadImage(path.toStdString())) return false;
    m_pView->SetImage(m_marks.GetImage());
    return true;
}

void CPictureWindow::Refresh() {
    m_pView->update();
}
