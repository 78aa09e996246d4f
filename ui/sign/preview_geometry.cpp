/*
 * Holds the arithmetic of the page preview, free of any state: the shape of the box, the scale
 * from points to pixels, and the size and position of the image in it. DrawnImageSize takes the
 * scale from PreviewScale, and its result is what KeepInside and StepOnPage hold within the
 * preview.
 */
#include "ui/sign/preview_geometry.h"

#include <algorithm>

namespace zyld::sign {

double PagePoints(int tenthsOfMillimetre) { return tenthsOfMillimetre / 10.0 / 25.4 * 72; }

BoxProportions PreviewBoxProportions(int pageWidth, int pageHeight) {
    // Integer division rounds down: 2100 by 2970 gives 70 and 100.
    if (pageWidth > pageHeight) return {100, pageHeight * 100 / pageWidth};
    if (pageHeight > pageWidth) return {pageWidth * 100 / pageHeight, 100};
    return {100, 100};
}

double PreviewScale(kit::Size preview, int pageWidth, int pageHeight) {
    const double rx = preview.width / PagePoints(pageWidth);
    const double ry = preview.height / PagePoints(pageHeight);
    return ry > rx ? rx : ry;
}

kit::Size DrawnImageSize(double scale, kit::Size bitmap, int pageWidth, int pageHeight,
                         int sizePercent) {
    // The cap only shrinks: a 4200 by 1000 bitmap on a 2100 by 2970 page gets 0.5, and at scale 1
    // and 50 percent is drawn 1050 by 250.
    double cap = 1.0;
    if (!(static_cast<double>(pageWidth) / bitmap.width > cap)) {
        cap = static_cast<double>(pageWidth) / bitmap.width;
    }
    if (!(static_cast<double>(pageHeight) / bitmap.height > cap)) {
        cap = static_cast<double>(pageHeight) / bitmap.height;
    }
    const double size = sizePercent / 100.0;
    return {static_cast<int>(scale * bitmap.width * cap * size),
            static_cast<int>(scale * bitmap.height * cap * size)};
}

kit::Point KeepInside(kit::Point offset, kit::Size drawn, kit::Size preview) {
    const auto inside = [](int position, int extent, int limit) {
        if (extent > limit) return 0;
        // With a limit of 200, an extent of 50 at 180 moves to 149. Negative positions pass
        // through, which is why StepOnPage clamps first.
        if (position + extent > limit) return limit - extent - 1;
        return position;
    };
    return {inside(offset.x, drawn.width, preview.width),
            inside(offset.y, drawn.height, preview.height)};
}

// 50 percent is position 3; 55 also lands there, and position 3 reads back as 50.
int SliderPositionForSize(int sizePercent) { return sizePercent / 10 - 2; }

int SizeForSliderPosition(int position) { return 10 * position + 20; }

bool IsValidImageSize(int sizePercent) { return sizePercent >= 20 && sizePercent <= 100; }

kit::Point StepOnPage(kit::Point offset, int dx, int dy, kit::Size drawn, kit::Size preview) {
    // std::clamp needs an upper bound not below the lower, hence the max for an empty preview.
    const kit::Point moved{std::clamp(offset.x + dx, 0, std::max(preview.width - 1, 0)),
                           std::clamp(offset.y + dy, 0, std::max(preview.height - 1, 0))};
    return KeepInside(moved, drawn, preview);
}

}  // namespace zyld::sign
