#pragma once

#include <memory>

#include "ui/kit/canvas.h"
#include "ui/kit/dialog_window.h"
#include "ui/kit/paint_context.h"
#include "ui/kit/win32/windows_api.h"

namespace zyld::kit::win32 {

// The kit's pictures as the system's device-independent bitmaps: 32 bits a pixel, rows from the
// top, so that a Bitmap's pixels are the bits as they are.
BITMAPINFO DibInfoOf(int width, int height);

// Paints with GDI on a part of a device context: the part's top-left corner is (0, 0) and
// nothing is drawn outside it. Pen and brush are the stock black pen and white brush.
class GdiCanvas : public Canvas {
public:
    GdiCanvas(HDC dc, const Rect& area);

    Size Extent() const override { return {m_area.Width(), m_area.Height()}; }
    void MoveTo(Point point) override { m_position = point; }
    void LineTo(Point point) override;
    void Rectangle(const Rect& rect) override;
    void StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) override;
    void DrawBitmap(Point at, const Bitmap& source) override;
    void DrawText(const Rect& rect, WStringView text) override;

private:
    // Sets the device context up for this surface for the lifetime of one call.
    class Scope;

    HDC m_dc;
    Rect m_area;
    Point m_position;
};

// What a running dialog's paint handler draws on: the dialog's device context while it paints.
class GdiPaintContext : public SurfacePaintContext {
public:
    GdiPaintContext(HDC dc, const DialogWindow& window, const Rect& area);

private:
    std::unique_ptr<Canvas> MakeSurface(int id, const Rect& clip) override;

    HDC m_dc;
};

}  // namespace zyld::kit::win32
