/*
 * Draws kit canvas calls through a widget's QPainter, in the coordinates of one area of the
 * widget. A call that draws opens a Scope, which saves the painter, clips and shifts it to the
 * area, and restores it on return, so canvases can share one painter. The current position is kept
 * in the canvas and survives between calls.
 */
#include "ui/kit/qt/qt_canvas.h"

#include "ui/kit/qt/conversions.h"

namespace zyld::kit::qt {

class QtCanvas::Scope {
public:
    Scope(QPainter& painter, const Rect& area) : m_painter(painter) {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Clipped before the shift, since the area is given in the painter's outer coordinates;
        // intersecting keeps a clip that is already set.
        m_painter.setClipRect(ToQRect(area), Qt::IntersectClip);
        m_painter.translate(area.left, area.top);
        m_painter.setPen(QPen(Qt::black, 0));
        m_painter.setBrush(Qt::white);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { m_painter.restore(); }

private:
    QPainter& m_painter;
};

QtCanvas::QtCanvas(QPainter& painter, const Rect& area) : m_painter(painter), m_area(area) {}

void QtCanvas::LineTo(Point point) {
    Scope scope(m_painter, m_area);
    if (point != m_position) {
        // The end point belongs to the next line: draw up to the pixel before it.
        const int dx = point.x - m_position.x;
        const int dy = point.y - m_position.y;
        // Not zero here, as the points differ. From (0, 0) to (10, 4) there are 10 steps, and the
        // line ends at (9, 3).
        const int steps = std::max(std::abs(dx), std::abs(dy));
        m_painter.drawLine(QPoint(m_position.x, m_position.y),
                           QPoint(m_position.x + dx * (steps - 1) / steps,
                                  m_position.y + dy * (steps - 1) / steps));
    }
    m_position = point;
}

void QtCanvas::Rectangle(const Rect& rect) {
    if (rect.IsEmpty()) return;
    Scope scope(m_painter, m_area);
    // The outline adds a pixel at the right and bottom: a 10 by 6 rectangle is passed as 9 by 5
    // and covers 10 by 6.
    m_painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void QtCanvas::StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) {
    if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
    Scope scope(m_painter, m_area);
    m_painter.drawImage(ToQRect(dest), ToQImage(source), ToQRect(sourceRect));
}

void QtCanvas::DrawBitmap(Point at, const Bitmap& source) {
    Scope scope(m_painter, m_area);
    m_painter.drawImage(QPoint(at.x, at.y), ToQImage(source));
}

void QtCanvas::DrawText(const Rect& rect, WStringView text) {
    if (rect.IsEmpty() || text.empty()) return;
    Scope scope(m_painter, m_area);
    m_painter.drawText(ToQRect(rect), Qt::AlignCenter | Qt::TextWordWrap, ToQString(text));
}

QtPaintContext::QtPaintContext(QPainter& painter, const DialogWindow& window, const Rect& area)
    : SurfacePaintContext(window, area, window.ClientSize()), m_painter(painter) {}

std::unique_ptr<Canvas> QtPaintContext::MakeSurface(int, const Rect& clip) {
    // The canvas refers to the widget's painter and must not outlive it.
    return std::make_unique<QtCanvas>(m_painter, clip);
}

}  // namespace zyld::kit::qt
