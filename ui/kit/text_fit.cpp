#include "ui/kit/text_fit.h"

#include <algorithm>

namespace zyld::kit {
namespace {

struct Growth {
    int bottom;  // the text's bottom before it grew
    int by;      // how far what lies below it moves
};

// How far a point at this height moves: the most that any text ending above it pushes.
int ShiftAt(const std::vector<Growth>& growths, int y) {
    int shift = 0;
    for (const Growth& growth : growths) {
        if (growth.bottom <= y) shift = std::max(shift, growth.by);
    }
    return shift;
}

}  // namespace

int FitTexts(std::vector<FitControl>& controls, int clientHeight) {
    std::vector<const FitControl*> texts;
    for (const FitControl& control : controls) {
        if (control.neededHeight && *control.neededHeight > control.rect.Height()) {
            texts.push_back(&control);
        }
    }
    if (texts.empty()) return 0;
    // From the top down, so that a text moved by one above it pushes on from where it ends up.
    std::sort(texts.begin(), texts.end(), [](const FitControl* a, const FitControl* b) {
        return a->rect.bottom < b->rect.bottom;
    });
    std::vector<Growth> growths;
    for (const FitControl* text : texts) {
        const int grows = *text->neededHeight - text->rect.Height();
        growths.push_back({text->rect.bottom, ShiftAt(growths, text->rect.top) + grows});
    }
    for (FitControl& control : controls) {
        const Rect before = control.rect;
        const int top = ShiftAt(growths, before.top);
        control.rect.top += top;
        if (control.neededHeight && *control.neededHeight > before.Height()) {
            control.rect.bottom = control.rect.top + *control.neededHeight;
        } else if (control.stretches) {
            control.rect.bottom += ShiftAt(growths, before.bottom);
        } else {
            control.rect.bottom += top;
        }
    }
    return ShiftAt(growths, clientHeight);
}

}  // namespace zyld::kit
