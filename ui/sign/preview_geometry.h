#pragma once

#include "ui/kit/geometry.h"

namespace zyld::sign {

// The preview box in percent of the template's preview control, so that it has the page's
// shape: the longer side keeps 100.
struct BoxProportions {
    int widthPercent;
    int heightPercent;
};
BoxProportions PreviewBoxProportions(int pageWidth, int pageHeight);

// A page length in tenths of a millimetre, in points.
double PagePoints(int tenthsOfMillimetre);

// Preview pixels per point for a preview of this client size showing a page of this size (tenths
// of a millimetre): the smaller of the two axes' ratios.
double PreviewScale(kit::Size preview, int pageWidth, int pageHeight);

// The drawn size of a bitmap of bw by bh pixels at sizePercent on the page: one bitmap pixel is
// one point at 100 percent, and a bitmap larger than the page (its pixels taken against the
// page's tenths of a millimetre) is reduced to fit.
kit::Size DrawnImageSize(double scale, kit::Size bitmap, int pageWidth, int pageHeight,
                         int sizePercent);

// Moves an image of the drawn size back inside a preview of the given size: at the left (top)
// edge when it is wider (higher) than the preview, else with its far edge one pixel inside.
kit::Point KeepInside(kit::Point offset, kit::Size drawn, kit::Size preview);

// The offset one keyboard step of dx, dy pixels away, held on the page: at its edges the image
// stops rather than refuse to move, so that it moves from wherever it stands, also from the
// corner and when it is wider or higher than the preview.
kit::Point StepOnPage(kit::Point offset, int dx, int dy, kit::Size drawn, kit::Size preview);

// The size slider runs from 0 to 8 for 20 to 100 percent in steps of ten.
inline constexpr int kSliderMax = 8;
inline constexpr int kDefaultImageSize = 50;
int SliderPositionForSize(int sizePercent);
int SizeForSliderPosition(int position);
bool IsValidImageSize(int sizePercent);

}  // namespace zyld::sign
