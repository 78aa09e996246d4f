#pragma once

#include <optional>
#include <vector>

#include "ui/kit/geometry.h"

namespace zyld::kit {

// One control of a dialog's layout: where it is, how much height its text needs (static texts
// only; nothing for every other control), and whether it stretches over what grows inside it
// (a group box) rather than moving with what is above it.
struct FitControl {
    Rect rect;
    std::optional<int> neededHeight;
    bool stretches = false;
};

// Gives every static text that needs more height than it has the lines it needs: it grows by the
// difference, and whatever lies below it moves down by as much (by the most that any text above
// it grew, so that texts side by side do not add up); a control that stretches keeps its top
// where the texts above it put it and its bottom where they put that. Returns how much the
// dialog's client area grows. Nothing shrinks.
int FitTexts(std::vector<FitControl>& controls, int clientHeight);

}  // namespace zyld::kit
