#pragma once

#include <map>
#include <memory>

#include "ui/kit/canvas.h"

namespace zyld::kit {

class DialogWindow;

// What a dialog's paint handler draws on while the dialog repaints.
class PaintContext {
public:
    virtual ~PaintContext() = default;
    // The part being repainted, in the dialog's client coordinates.
    virtual Rect Area() const = 0;
    // The dialog's client area.
    virtual Canvas& Window() = 0;
    // A control's client area, clipped to it; a control that does not exist gets a surface of
    // no size.
    virtual Canvas& Control(int id) = 0;
};

// A paint context whose surfaces are parts of one drawing target: the window's client area
// (surface 0) and the client area of each control inside its border, each made once per
// repaint. A backend says only how a canvas on a part of its target is made.
class SurfacePaintContext : public PaintContext {
public:
    Rect Area() const override { return m_area; }
    Canvas& Window() override;
    Canvas& Control(int id) override;

protected:
    SurfacePaintContext(const DialogWindow& window, const Rect& area, Size windowSize);

    // A canvas on the part clip of the target, for surface id.
    virtual std::unique_ptr<Canvas> MakeSurface(int id, const Rect& clip) = 0;

private:
    Canvas& Surface(int id, const Rect& clip);

    const DialogWindow& m_window;
    Rect m_area;
    Size m_windowSize;
    std::map<int, std::unique_ptr<Canvas>> m_surfaces;
};

}  // namespace zyld::kit
