/*
 * Checks the pictures the dialogs show. Icons are loaded as resources and sampled at two pixels.
 * The default stamps are read from disk as raw bytes, their bitmap headers are checked field by
 * field, and the pixels are then drawn through kit::DrawDib and sampled, so that both the file
 * format and the drawing are covered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/support/sandbox.h"
#include "ui/kit/bitmap.h"
#include "ui/text/resource_lookup.h"

namespace zyld::text {
namespace {

constexpr kit::Color kDialogFace = 0xF0F0F0;

TEST(Icons, AreThirtyTwoPixelsSquareOnTheDialogsBackground) {
    for (const int id : {resources::kIdiWindow, resources::kIdiPicture}) {
        SCOPED_TRACE(id);
        const auto icon = LoadIconResource(id);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Width(), 32);
        EXPECT_EQ(icon->Height(), 32);
        EXPECT_EQ(icon->Pixel(0, 31), kDialogFace);
        // A point near the middle must differ from the background, so a blank icon fails.
        EXPECT_NE(icon->Pixel(16, 10), kDialogFace);
    }
    EXPECT_FALSE(LoadIconResource(129));
}

// Reads a little-endian number of at most 4 bytes: F0 00 00 00 gives 240. The step through
// unsigned char matters, since a negative char would spread its sign over the higher bits. The
// caller makes sure the bytes exist.
std::uint32_t Field(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

struct StampCase {
    const char* file;
    int width;
    int height;
    kit::Color ink;  // the colour of the frame's outer line at mid height
    int gap;         // x of white paper between the frame's two lines there
};

class DefaultStamp : public testing::TestWithParam<StampCase> {};

// What the signature dialog reads: file header with the pixel offset, a 40-byte information
// header, 24-bit rows bottom-up.
TEST_P(DefaultStamp, IsAWindowsBitmapTheDialogCanDraw) {
    const std::string bytes = test::ReadFile(std::string(ZYLD_TEST_IMAGES) + "/" + GetParam().file);
    // Fatal, since it guards the header reads below, the last of which ends at byte 34.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Field(bytes, 2, 4), bytes.size());
    const std::uint32_t offset = Field(bytes, 10, 4);
    EXPECT_EQ(offset, 54u);
    EXPECT_EQ(Field(bytes, 14, 4), 40u);
    EXPECT_EQ(static_cast<int>(Field(bytes, 18, 4)), GetParam().width);
    // A top-down bitmap stores a negative height and would fail here.
    EXPECT_EQ(static_cast<int>(Field(bytes, 22, 4)), GetParam().height);
    EXPECT_EQ(Field(bytes, 28, 2), 24u);
    EXPECT_EQ(Field(bytes, 30, 4), 0u);  // not compressed

    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto picture = kit::Bitmap::Create(GetParam().width, GetParam().height);
    ASSERT_TRUE(picture);
    // The information header starts after the 14-byte file header: 54 - 14 leaves its 40 bytes.
    // The pixels are everything from the offset on.
    ASSERT_TRUE(
        kit::DrawDib(*picture, {data + 14, offset - 14u}, {data + offset, bytes.size() - offset}));
    EXPECT_EQ(picture->Pixel(0, 0), kit::kWhite);
    // Row 50 of the first stamp and row 60 of the second.
    const int middle = GetParam().height / 2;
    EXPECT_EQ(picture->Pixel(3, middle), GetParam().ink) << std::hex << picture->Pixel(3, middle);
    EXPECT_EQ(picture->Pixel(GetParam().gap, middle), kit::kWhite);
}

INSTANTIATE_TEST_SUITE_P(Stamps, DefaultStamp,
                         testing::Values(StampCase{"us/stamp01.bmp", 240, 100, 0x1D3A6E, 5},
                                         StampCase{"jp/stamp01.bmp", 120, 120, 0xC8161D, 8}));

}  // namespace
}  // namespace zyld::text
