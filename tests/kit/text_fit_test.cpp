// The layout step that gives each static text the lines it needs.
#include "ui/kit/text_fit.h"

#include <gtest/gtest.h>

namespace zyld::kit {
namespace {

FitControl Text(Rect rect, int needed) { return {rect, needed, false}; }
FitControl Other(Rect rect) { return {rect, std::nullopt, false}; }
FitControl Group(Rect rect) { return {rect, std::nullopt, true}; }

TEST(TextFit, ATextThatFitsMovesNothing) {
    std::vector<FitControl> layout{Text({10, 10, 200, 26}, 16), Other({10, 30, 200, 50})};
    EXPECT_EQ(FitTexts(layout, 100), 0);
    EXPECT_EQ(layout[1].rect, (Rect{10, 30, 200, 50}));
    EXPECT_EQ(layout[0].rect, (Rect{10, 10, 200, 26}));
}

TEST(TextFit, ATextTakesTheLinesItNeedsAndWhatIsBelowMovesDown) {
    std::vector<FitControl> layout{
        Group({5, 5, 300, 80}),       // the group around the text and the edit
        Text({10, 15, 290, 31}, 32),  // one line more than it has
        Other({10, 40, 290, 60}),     // the edit below it
        Other({200, 90, 290, 110}),   // the buttons at the bottom
        Other({100, 0, 190, 4}),      // above everything: stays
    };
    EXPECT_EQ(FitTexts(layout, 120), 16);
    EXPECT_EQ(layout[1].rect, (Rect{10, 15, 290, 47}));
    EXPECT_EQ(layout[2].rect, (Rect{10, 56, 290, 76}));
    EXPECT_EQ(layout[0].rect, (Rect{5, 5, 300, 96}));  // stretched over what grew inside it
    EXPECT_EQ(layout[3].rect, (Rect{200, 106, 290, 126}));
    EXPECT_EQ(layout[4].rect, (Rect{100, 0, 190, 4}));
}

TEST(TextFit, TextsSideBySideMoveWhatIsBelowThemByTheMostEitherGrew) {
    std::vector<FitControl> layout{
        Text({10, 10, 100, 26}, 36),                          // grows by 20
        Text({110, 10, 200, 26}, 30),                         // grows by 14
        Other({10, 40, 200, 60}), Other({150, 12, 200, 24}),  // beside the texts: stays
    };
    EXPECT_EQ(FitTexts(layout, 70), 20);
    EXPECT_EQ(layout[2].rect, (Rect{10, 60, 200, 80}));
    EXPECT_EQ(layout[3].rect, (Rect{150, 12, 200, 24}));
}

TEST(TextFit, TextsAboveEachOtherAddUp) {
    std::vector<FitControl> layout{
        Text({10, 10, 200, 20}, 30),  // grows by 20
        Text({10, 30, 200, 40}, 25),  // moves by 20, grows by 15
        Other({10, 50, 200, 60}),
    };
    EXPECT_EQ(FitTexts(layout, 70), 35);
    EXPECT_EQ(layout[1].rect, (Rect{10, 50, 200, 75}));
    EXPECT_EQ(layout[2].rect, (Rect{10, 85, 200, 95}));
}

}  // namespace
}  // namespace zyld::kit
