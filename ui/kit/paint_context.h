#pragma once

#include "ui/kit/canvas.h"

namespace zyld::kit {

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

}  // namespace zyld::kit
