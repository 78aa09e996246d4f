/*
 * Checks the arithmetic behind the signature preview with fixed numbers. A page size gives the
 * shape of the box and the scale, the scale and a size in percent give the drawn image, and that
 * image is then kept inside the preview. The slider tests cover the percent sizes.
 */
#include "ui/sign/preview_geometry.h"

#include <gtest/gtest.h>

namespace zyld::sign {
namespace {

TEST(PreviewBox, KeepsThePagesShape) {
    // 2100 / 2970 is 70.7 percent, cut to 70; the longer side gets 100.
    EXPECT_EQ(PreviewBoxProportions(2100, 2970).widthPercent, 70);  // A4 portrait
    EXPECT_EQ(PreviewBoxProportions(2100, 2970).heightPercent, 100);
    EXPECT_EQ(PreviewBoxProportions(2970, 2100).widthPercent, 100);
    EXPECT_EQ(PreviewBoxProportions(2970, 2100).heightPercent, 70);
    EXPECT_EQ(PreviewBoxProportions(2100, 2100).widthPercent, 100);
    EXPECT_EQ(PreviewBoxProportions(2100, 2100).heightPercent, 100);
}

TEST(PreviewScale, IsTheSmallerAxisRatio) {
    // 2540 tenths of a millimetre are 720 points.
    EXPECT_DOUBLE_EQ(PreviewScale({144, 144}, 2540, 2540), 0.2);
    // 72 / 720 = 0.1 is taken over 144 / 720 = 0.2, so the page fits on both axes.
    EXPECT_DOUBLE_EQ(PreviewScale({144, 72}, 2540, 2540), 0.1);
    EXPECT_DOUBLE_EQ(PreviewScale({72, 144}, 2540, 2540), 0.1);
}

TEST(DrawnImageSize, FollowsScaleSizeAndPageCap) {
    // 0.25 times 50 percent is 0.125: 200 gives 25, and 100 gives 12.5, cut to 12.
    EXPECT_EQ(DrawnImageSize(0.25, {200, 100}, 2100, 2970, 50), (kit::Size{25, 12}));
    EXPECT_EQ(DrawnImageSize(1.0, {200, 100}, 2100, 2970, 100), (kit::Size{200, 100}));
    // Wider than the page's 2100: reduced by 2100 / 3000 = 0.7.
    EXPECT_EQ(DrawnImageSize(1.0, {3000, 100}, 2100, 2970, 100), (kit::Size{2100, 70}));
    // Higher than the page too: the smaller factor wins.
    EXPECT_EQ(DrawnImageSize(1.0, {4200, 5940}, 2100, 2970, 100), (kit::Size{2100, 2970}));
}

TEST(KeepInside, MovesTheImageBackIntoThePreview) {
    const kit::Size preview{100, 140};
    EXPECT_EQ(KeepInside({10, 10}, {20, 20}, preview), (kit::Point{10, 10}));
    // An image past the edge moves to 100 - 20 - 1 = 79.
    EXPECT_EQ(KeepInside({90, 130}, {20, 20}, preview), (kit::Point{79, 119}));
    EXPECT_EQ(KeepInside({80, 120}, {20, 20}, preview), (kit::Point{80, 120}));  // just fits
    // Larger than the preview: placed at 0, not at a negative position.
    EXPECT_EQ(KeepInside({50, 50}, {120, 150}, preview), (kit::Point{0, 0}));
}

TEST(SizeSlider, StepsFromTwentyToOneHundred) {
    EXPECT_EQ(SizeForSliderPosition(0), 20);
    EXPECT_EQ(SizeForSliderPosition(kSliderMax), 100);
    EXPECT_EQ(SliderPositionForSize(kDefaultImageSize), 3);
    EXPECT_EQ(SliderPositionForSize(55), 3);
    EXPECT_TRUE(IsValidImageSize(20));
    EXPECT_TRUE(IsValidImageSize(100));
    EXPECT_FALSE(IsValidImageSize(19));
    EXPECT_FALSE(IsValidImageSize(101));
    EXPECT_FALSE(IsValidImageSize(-50));
}

}  // namespace
}  // namespace zyld::sign
