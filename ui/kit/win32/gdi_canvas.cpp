/*
 * Implements the kit's canvas on a GDI device context. Each drawing call builds a Scope, which
 * clips to the canvas's area and moves the origin there, and whose end puts the context back.
 * Nothing therefore carries over in the context between calls, and what must last, such as the pen
 * position, is kept in the canvas. GdiPaintContext hands out such canvases on one shared context
 * that it does not own.
 */
#include "ui/kit/win32/gdi_canvas.h"

#include <algorithm>
#include <string>

#include "ui/kit/win32/gdi.h"
#include "ui/kit/win32/wide_text.h"

namespace zyld::kit::win32 {

BITMAPINFO DibInfoOf(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height is what tells GDI that the first row is the top one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The clip is set before the origin moves, because the area is given in the caller's coordinates.
// With a window origin of 30 and an area top of 100 the clip starts at device row 70, and row 0 of
// the canvas lands there too: 0 - 30 + 100.
class GdiCanvas::Scope {
public:
    Scope(HDC dc, const Rect& area)
        : m_saved(dc),
          m_pen(dc, ::GetStockObject(BLACK_PEN)),
          m_brush(dc, ::GetStockObject(WHITE_BRUSH)) {
        ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        ::SetViewportOrgEx(dc, area.left, area.top, nullptr);
    }

private:
    // Declared first, so destroyed last: pen and brush go back before the saved state is restored.
    SavedDc m_saved;
    Selection m_pen;
    Selection m_brush;
};

GdiCanvas::GdiCanvas(HDC dc, const Rect& area) : m_dc(dc), m_area(area) {}

void GdiCanvas::LineTo(Point point) {
    Scope scope(m_dc, m_area);
    ::MoveToEx(m_dc, m_position.x, m_position.y, nullptr);
    ::LineTo(m_dc, point.x, point.y);
    // Remembered here, since the end of the Scope also undoes the context's own current position.
    m_position = point;
}

void GdiCanvas::Rectangle(const Rect& rect) {
    if (rect.IsEmpty()) return;
    Scope scope(m_dc, m_area);
    ::Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void GdiCanvas::StretchBitmap(const Rect& dest, const Bitmap& source, const Rect& sourceRect) {
    if (dest.IsEmpty() || sourceRect.IsEmpty() || source.IsEmpty()) return;
    Scope scope(m_dc, m_area);
    const BITMAPINFO info = DibInfoOf(source.Width(), source.Height());
    ::StretchDIBits(m_dc, dest.left, dest.top, dest.Width(), dest.Height(), sourceRect.left,
                    sourceRect.top, sourceRect.Width(), sourceRect.Height(), source.Pixels().data(),
                    &info, DIB_RGB_COLORS, SRCCOPY);
}

void GdiCanvas::DrawBitmap(Point at, const Bitmap& source) {
    StretchBitmap({at.x, at.y, at.x + source.Width(), at.y + source.Height()}, source,
                  {0, 0, source.Width(), source.Height()});
}

void GdiCanvas::DrawText(const Rect& rect, WStringView text) {
    if (rect.IsEmpty() || text.empty()) return;
    Scope scope(m_dc, m_area);
    // The dialog's own font, not the device context's system font.
    const auto font =
        reinterpret_cast<HGDIOBJ>(::SendMessageW(::WindowFromDC(m_dc), WM_GETFONT, 0, 0));
    // Needs no Selection: the Scope's saved state brings the former font back.
    if (font != nullptr) ::SelectObject(m_dc, font);
    ::SetBkMode(m_dc, TRANSPARENT);
    ::SetTextColor(m_dc, RGB(0, 0, 0));
    const std::wstring wide = ToWide(text);
    // Measured first, so that the lines stand in the middle of the rectangle.
    RECT measured{rect.left, rect.top, rect.right, rect.top};
    ::DrawTextW(m_dc, wide.c_str(), static_cast<int>(wide.size()), &measured,
                DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    const int height = static_cast<int>(measured.bottom - measured.top);
    // Text 26 high in a rectangle 60 high starts 17 below its top; text that is too high starts at
    // the top and is cut below.
    const int top = rect.top + std::max(0, (rect.Height() - height) / 2);
    RECT place{rect.left, top, rect.right, rect.bottom};
    ::DrawTextW(m_dc, wide.c_str(), static_cast<int>(wide.size()), &place,
                DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

GdiPaintContext::GdiPaintContext(HDC dc, const DialogWindow& window, const Rect& area)
    : SurfacePaintContext(window, area, window.ClientSize()), m_dc(dc) {}

std::unique_ptr<Canvas> GdiPaintContext::MakeSurface(int, const Rect& clip) {
    return std::make_unique<GdiCanvas>(m_dc, clip);
}

}  // namespace zyld::kit::win32
