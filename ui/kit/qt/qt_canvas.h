#pragma once

#include <QPainter>
#include <memory>

#include "ui/kit/canvas.h"
#include "ui/kit/dialog_window.h"
#include "ui/kit/paint_context.h"

namespace zyld::kit::qt {

// Paints through a widget's painter on a part of it: the part's top-left corner is (0, 0) and
// nothing is drawn outside it.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& painter, const Rect& area);

    Size Extent() const override { return {m_area.Width(), m_area.Height()}; }
    void MoveTo(Point point) override { m_position = point; }
    void LineTo(Point point) override;
    void Rectangle(const Rect& rect) override;
    void StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) override;
    void DrawBitmap(Point at, const Bitmap& source) override;
    void DrawText(const Rect& rect, WStringView text) override;

private:
    // Sets the painter up for this surface for the lifetime of one call.
    class Scope;

    QPainter& m_painter;
    Rect m_area;
    Point m_position;
};

// What a widget's paint handler draws on: the widget's painter while it paints.
class QtPaintContext : public SurfacePaintContext {
public:
    QtPaintContext(QPainter& painter, const DialogWindow& window, const Rect& area);

private:
    std::unique_ptr<Canvas> MakeSurface(int id, const Rect& clip) override;

    QPainter& m_painter;
};

}  // namespace zyld::kit::qt
