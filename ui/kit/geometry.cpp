/*
 * Clips rectangles and scales dialog units to pixels.
 */
#include "ui/kit/geometry.h"

#include <algorithm>
#include <cstdint>

namespace zyld::kit {

Rect Rect::Intersected(const Rect& other) const {
    Rect both{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
              std::min(bottom, other.bottom)};
    // Disjoint rectangles give crossed edges; returning the zero rectangle makes all empty results
    // compare equal.
    return both.IsEmpty() ? Rect{} : both;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Rounding works on magnitudes, so both signs round alike: -7 * 1 / 2 becomes (7 + 1) / 2 = 4,
    // returned as -4.
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (product < 0 ? -product : product) + half;
    const std::int64_t quotient = magnitude / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -quotient : quotient);
}

Rect MapDialogRect(const DialogRect& rect, BaseUnits units) {
    const int left = MulDiv(rect.x, units.x, 4);
    const int top = MulDiv(rect.y, units.y, 8);
    return {left, top, left + MulDiv(rect.width, units.x, 4),
            top + MulDiv(rect.height, units.y, 8)};
}

}  // namespace zyld::kit
