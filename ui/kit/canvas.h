#pragma once

#include "platform/wide_string.h"
#include "ui/kit/bitmap.h"
#include "ui/kit/geometry.h"

namespace zyld::kit {

// A surface to paint on: a window's or control's client area while it paints, or a bitmap in
// memory for off-screen composition. Coordinates are pixels from the surface's top-left corner;
// drawing outside the surface is clipped. The pen is black and one pixel wide, the brush white.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Size Extent() const = 0;
    // A line from the current position to the point, which is not drawn and becomes the
    // current position.
    virtual void MoveTo(Point point) = 0;
    virtual void LineTo(Point point) = 0;
    // Framed with the pen along its inside edge and filled with the brush.
    virtual void Rectangle(const Rect& rect) = 0;
    // Copies the source rectangle of a bitmap onto dest, scaled to dest's size.
    virtual void StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) = 0;
    // Copies a whole bitmap unscaled with its top-left corner at the point.
    virtual void DrawBitmap(Point at, const Bitmap& source) = 0;
    // Writes the text in the dialog's font, black, centred in the rectangle and broken into
    // lines at its width.
    virtual void DrawText(const Rect& rect, WStringView text) = 0;
};

// Paints into a bitmap: the memory surface of off-screen composition, and the software
// rendering that backends may use for any surface. An origin and a clip place the surface
// inside a larger bitmap.
class MemoryCanvas : public Canvas {
public:
    explicit MemoryCanvas(Bitmap& target);
    // The surface is the part clip of target; its (0, 0) lies at clip's top-left corner.
    MemoryCanvas(Bitmap& target, const Rect& clip);

    Size Extent() const override;
    void MoveTo(Point point) override;
    void LineTo(Point point) override;
    void Rectangle(const Rect& rect) override;
    void StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) override;
    void DrawBitmap(Point at, const Bitmap& source) override;
    // A bitmap has no font: the text leaves its pixels as they are.
    void DrawText(const Rect&, WStringView) override {}

private:
    void Plot(int x, int y, Color color);
    void Fill(const Rect& rect, Color color);

    Bitmap& m_target;
    Rect m_clip;
    Point m_position;
};

}  // namespace zyld::kit
