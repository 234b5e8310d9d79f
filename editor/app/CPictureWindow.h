#pragma once
// CPictureWindow: the font generator's picture of a font image, on which the designer
// marks glyphs with a rubber band (see CFontImageMarks); the image is shown at its own
// size with scroll bars, every glyph framed in yellow, the band dashed in green.

#include <QScrollArea>

#include "core/CFontImageMarks.h"

class CPictureWindow final : public QScrollArea {
    Q_OBJECT
public:
    explicit CPictureWindow(QWidget* parent = nullptr);

    CFontImageMarks& Marks() { return m_marks; }
    // Shows a picture (false when it cannot be read).
    bool LoadImage(const QString& path);
    // "Alinged": bands align the glyphs they overlap instead of adding one.
    void SetAligned(bool aligned) { m_bAligned = aligned; }
    // The glyphs changed from outside: repaint.
    void Refresh();

signals:
    // A glyph became current, or glyphs were added or removed.
    void GlyphSelected();

private:
    class View;
    View* m_pView;
    CFontImageMarks m_marks;
    bool m_bAligned = false;
};
