/*
 * Draws in software into a bitmap, pixel by pixel. Every shape ends in Plot, which shifts canvas
 * coordinates by the clip's corner and drops what falls outside, so the shapes do no clipping of
 * the target themselves. The pen position carries over from MoveTo through each LineTo.
 */
#include <cstdlib>

#include "ui/kit/canvas.h"

namespace zyld::kit {

MemoryCanvas::MemoryCanvas(Bitmap& target)
    : MemoryCanvas(target, Rect{0, 0, target.Width(), target.Height()}) {}

MemoryCanvas::MemoryCanvas(Bitmap& target, const Rect& clip) : m_target(target), m_clip(clip) {}

Size MemoryCanvas::Extent() const { return {m_clip.Width(), m_clip.Height()}; }

void MemoryCanvas::Plot(int x, int y, Color color) {
    const Point at{x + m_clip.left, y + m_clip.top};
    // The clip may reach beyond the bitmap, so a point must pass both tests before it is written.
    if (!m_clip.Contains(at) || at.x < 0 || at.y < 0 || at.x >= m_target.Width() ||
        at.y >= m_target.Height()) {
        return;
    }
    m_target.SetPixel(at.x, at.y, color);
}

void MemoryCanvas::Fill(const Rect& rect, Color color) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) Plot(x, y, color);
    }
}

void MemoryCanvas::MoveTo(Point point) { m_position = point; }

void MemoryCanvas::LineTo(Point point) {
    // Bresenham's line, without its last point.
    int x = m_position.x;
    int y = m_position.y;
    const int dx = std::abs(point.x - x);
    const int dy = -std::abs(point.y - y);
    const int stepX = x < point.x ? 1 : -1;
    const int stepY = y < point.y ? 1 : -1;
    int error = dx + dy;
    // From (0,0) to (2,1) error starts at 1: the first pass plots (0,0) and steps both ways, the
    // second plots (1,1) and steps only x, which reaches the end. A line to the current position
    // draws nothing.
    while (x != point.x || y != point.y) {
        Plot(x, y, kBlack);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    m_position = point;
}

void MemoryCanvas::Rectangle(const Rect& rect) {
    if (rect.IsEmpty()) return;
    // The inside is filled first because the one-pixel edges lie within the rectangle and would be
    // painted over.
    Fill(rect, kWhite);
    Fill({rect.left, rect.top, rect.right, rect.top + 1}, kBlack);
    Fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, kBlack);
    Fill({rect.left, rect.top, rect.left + 1, rect.bottom}, kBlack);
    Fill({rect.right - 1, rect.top, rect.right, rect.bottom}, kBlack);
}

void MemoryCanvas::StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) {
    if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
    const std::int64_t sourceWidth = sourceRect.Width();
    const std::int64_t sourceHeight = sourceRect.Height();
    for (int y = dest.top; y < dest.bottom; ++y) {
        // Each target row takes the source row found by rounding down: two rows stretched to five
        // are read as 0, 0, 0, 1, 1. The 64-bit height keeps the product from overflowing int.
        const int sy =
            sourceRect.top + static_cast<int>((y - dest.top) * sourceHeight / dest.Height());
        if (sy < 0 || sy >= source.Height()) continue;
        for (int x = dest.left; x < dest.right; ++x) {
            const int sx =
                sourceRect.left + static_cast<int>((x - dest.left) * sourceWidth / dest.Width());
            // Where the source rectangle leaves the bitmap, the target pixels keep their colour.
            if (sx >= 0 && sx < source.Width()) Plot(x, y, source.Pixel(sx, sy));
        }
    }
}

void MemoryCanvas::DrawBitmap(Point at, const Bitmap& source) {
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) Plot(at.x + x, at.y + y, source.Pixel(x, y));
    }
}

}  // namespace zyld::kit
