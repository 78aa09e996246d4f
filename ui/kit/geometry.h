#pragma once

#include "resources/dialog_template.h"

namespace zyld::kit {

// Pixels. Positions of controls and of the mouse are in the dialog's client coordinates.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom lie just outside the rectangle.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect Deflated(int by) const { return {left + by, top + by, right - by, bottom - by}; }
    Rect Intersected(const Rect& other) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Pixels of one horizontal (x) and one vertical (y) dialog base unit: a dialog unit is a quarter
// of x across and an eighth of y down, taken from the dialog font's average character width and
// height.
struct BaseUnits {
    int x = 0;
    int y = 0;
};

// a * b / c, rounded half away from zero, as the platform's dialog mapping does; 0 for c == 0.
int MulDiv(int a, int b, int c);

// A template rectangle in pixels of the dialog's client area.
Rect MapDialogRect(const DialogRect& rect, BaseUnits units);

}  // namespace zyld::kit
