/*
 * Hands a paint handler its canvases, making each one on first request and keeping it for the life
 * of the context.
 */
#include "ui/kit/paint_context.h"

#include "ui/kit/dialog_window.h"

namespace zyld::kit {

SurfacePaintContext::SurfacePaintContext(const DialogWindow& window, const Rect& area,
                                         Size windowSize)
    : m_window(window), m_area(area), m_windowSize(windowSize) {}

Canvas& SurfacePaintContext::Window() {
    return Surface(0, {0, 0, m_windowSize.width, m_windowSize.height});
}

Canvas& SurfacePaintContext::Control(int id) {
    const ControlState* control = m_window.Find(id);
    if (control == nullptr) return Surface(id, {});
    const int border = control->Has(kBorder) ? 1 : 0;
    // With a border the client area starts one pixel further in: a control at 10, 20 shifts it by
    // 11, 21.
    return Surface(
        id, control->ClientRect().Offset(control->rect.left + border, control->rect.top + border));
}

Canvas& SurfacePaintContext::Surface(int id, const Rect& clip) {
    // The clip counts only on the first request for an id; later ones get the same canvas back.
    auto& canvas = m_surfaces[id];
    if (!canvas) canvas = MakeSurface(id, clip);
    return *canvas;
}

}  // namespace zyld::kit
