/*
 * Checks the kit's drawing code on bitmaps in memory, with no dialog or backend. The bitmap tests
 * build headers byte by byte with InfoHeader, pass them with hand-written pixel rows to DrawDib or
 * the readers, and compare single pixels or fields. The canvas tests draw through a MemoryCanvas
 * onto a Bitmap and look just inside and just outside the edges, where an error of one pixel would
 * show. Bitmap::Create gives an optional result, which is dereferenced directly where the size is
 * known to be accepted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/kit/bitmap.h"
#include "ui/kit/bitmap_header.h"
#include "ui/kit/canvas.h"
#include "ui/kit/geometry.h"

namespace zyld::kit {
namespace {

// Colours are 0xRRGGBB. Stored low byte first they become blue, green, red, zero, which is the
// order of a palette entry in a bitmap.
constexpr Color kRed = 0xFF0000;
constexpr Color kBlue = 0x0000FF;

// Writes the low byte first, as bitmap files do on every platform. The vector must already reach
// past at + 1, since nothing is appended.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    PutU16(bytes, at, value & 0xFFFF);
    PutU16(bytes, at + 2, value >> 16);
}

// Builds a 40-byte info header followed by four bytes for each palette colour. Fields not written
// stay zero, which for the one at offset 16 means uncompressed.
std::vector<std::uint8_t> InfoHeader(int width, int height, int bitCount,
                                     std::vector<Color> palette = {}) {
    std::vector<std::uint8_t> info(40 + 4 * palette.size());
    PutU32(info, 0, 40);
    PutU32(info, 4, static_cast<std::uint32_t>(width));
    // A negative height, meaning rows from the top down, keeps its bit pattern in the cast: -2 is
    // stored as 0xFFFFFFFE.
    PutU32(info, 8, static_cast<std::uint32_t>(height));
    PutU16(info, 12, 1);
    PutU16(info, 14, static_cast<std::uint32_t>(bitCount));
    PutU32(info, 32, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) PutU32(info, 40 + 4 * i, palette[i]);
    return info;
}

TEST(DialogUnits, MapThroughTheFontsBaseUnits) {
    // The preview frame of the signature dialog with an 8-point font's base units.
    EXPECT_EQ(MapDialogRect({246, 204, 100, 90}, {6, 13}), (Rect{369, 332, 519, 478}));
    // Origin and size are rounded separately and then added. The left edge 1 * 6 / 4 = 1.5 becomes
    // 2 and the width 3 * 6 / 4 = 4.5 becomes 5, so right is 7; mapping the right edge 4 directly
    // would give 6.
    EXPECT_EQ(MapDialogRect({1, 1, 3, 5}, {6, 13}), (Rect{2, 2, 7, 10}));  // halves round up
    // -18 / 4 is -4.5, and halves go away from zero on the negative side too. A zero divisor gives
    // 0 and no crash.
    EXPECT_EQ(MulDiv(-3, 6, 4), -5);
    EXPECT_EQ(MulDiv(7, 1, 0), 0);
}

TEST(Dib, TwentyFourBitRowsAreStoredBottomUp) {
    // Two by two: bottom row red, blue; top row white, black. Rows padded to four bytes.
    const std::vector<std::uint8_t> bits = {0,   0,   255, 255, 0, 0, 0, 0,
                                            255, 255, 255, 0,   0, 0, 0, 0};
    Bitmap target = *Bitmap::Create(2, 2);
    // Pixels are stored as blue, green, red, so 0, 0, 255 is red. Two of them take six bytes and
    // the row is padded to eight.
    ASSERT_TRUE(DrawDib(target, InfoHeader(2, 2, 24), bits));
    EXPECT_EQ(target.Pixel(0, 0), kWhite);
    EXPECT_EQ(target.Pixel(1, 0), kBlack);
    EXPECT_EQ(target.Pixel(0, 1), kRed);
    EXPECT_EQ(target.Pixel(1, 1), kBlue);
}

TEST(Dib, PalettedAndTopDownBitmapsAreDrawn) {
    Bitmap target = *Bitmap::Create(3, 2, kWhite);
    // Eight bits per pixel, top-down (negative height), three colours used.
    const std::vector<std::uint8_t> bits = {2, 1, 0, 0, 0, 1, 2, 0};
    // The bytes are palette indexes: 2, 1, 0 in the first row give black, blue, red. The fourth
    // byte of each row is padding.
    ASSERT_TRUE(DrawDib(target, InfoHeader(3, -2, 8, {kRed, kBlue, kBlack}), bits));
    EXPECT_EQ(target.Pixel(0, 0), kBlack);
    EXPECT_EQ(target.Pixel(1, 0), kBlue);
    EXPECT_EQ(target.Pixel(2, 0), kRed);
    EXPECT_EQ(target.Pixel(2, 1), kBlack);
}

TEST(Dib, OneBitPixelsReadFromTheHighBitFirst) {
    Bitmap target = *Bitmap::Create(8, 1);
    // 0xA0 is 1010 0000 in binary, so pixels 0 and 2 take the second colour, white. The eight
    // pixels fill one byte and three more pad the row.
    const std::vector<std::uint8_t> bits = {0xA0, 0, 0, 0};
    ASSERT_TRUE(DrawDib(target, InfoHeader(8, 1, 1, {kBlack, kWhite}), bits));
    EXPECT_EQ(target.Pixel(0, 0), kWhite);
    EXPECT_EQ(target.Pixel(1, 0), kBlack);
    EXPECT_EQ(target.Pixel(2, 0), kWhite);
    EXPECT_EQ(target.Pixel(3, 0), kBlack);
}

TEST(Dib, ShortPixelDataAndUnknownFormatsDrawNothing) {
    Bitmap target = *Bitmap::Create(2, 2, kBlue);
    // A 2 by 2 picture at 24 bits needs two rows of eight bytes, and this holds only one.
    const std::vector<std::uint8_t> oneRow(8, 0);
    EXPECT_FALSE(DrawDib(target, InfoHeader(2, 2, 24), oneRow));
    std::vector<std::uint8_t> compressed = InfoHeader(2, 2, 8, {kRed});
    PutU32(compressed, 16, 1);  // run-length encoded
    // The pixel data is far larger than needed, so its length can't be the reason for the refusal.
    EXPECT_FALSE(DrawDib(target, compressed, std::vector<std::uint8_t>(64, 0)));
    EXPECT_FALSE(DrawDib(target, std::vector<std::uint8_t>(20, 0), oneRow));
    EXPECT_EQ(target, *Bitmap::Create(2, 2, kBlue));
}

TEST(Dib, HeadersAreReadWithinTheirBytes) {
    const DibHeader info = *ReadDibHeader(InfoHeader(200, -100, 24));
    EXPECT_EQ(info.size, 40u);
    EXPECT_EQ(info.width, 200);
    EXPECT_EQ(info.height, -100);
    EXPECT_EQ(info.bitCount, 24);
    // The older 12-byte header has 16-bit fields: 0x2C, 1 reads as 0x012C, which is 300.
    const std::vector<std::uint8_t> core = {12, 0, 0, 0, 0x2C, 1, 10, 0, 1, 0, 8, 0};
    const DibHeader small = *ReadDibHeader(core);
    EXPECT_EQ(small.width, 300);
    EXPECT_EQ(small.height, 10);
    EXPECT_EQ(small.bitCount, 8);
    // Too short for its own size, of a size no header has, or no header at all.
    std::vector<std::uint8_t> cut = InfoHeader(2, 2, 24);
    cut.resize(39);
    EXPECT_FALSE(ReadDibHeader(cut));
    std::vector<std::uint8_t> odd = InfoHeader(2, 2, 24);
    // All 40 bytes are present, so the size of 20 alone must be what is refused.
    odd[0] = 20;
    EXPECT_FALSE(ReadDibHeader(odd));
    EXPECT_FALSE(ReadDibHeader(std::vector<std::uint8_t>(3, 0)));
}

TEST(Dib, FilesHaveTheirPartsWhereTheFileHeaderSays) {
    // A 14-byte file header whose pixel offset, at byte 10, is 54: the 14 bytes plus the 40 of the
    // info header. With four bytes of pixels the file is 58 long, so 53 cuts into the header and
    // 59 is past the end.
    std::vector<std::uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    const std::vector<std::uint8_t> info = InfoHeader(1, 1, 24);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), {1, 2, 3, 0});
    const auto parts = ReadBitmapFile(file);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->info.size(), 40u);
    EXPECT_EQ(parts->bits.size(), 4u);
    for (const std::uint8_t offset : {std::uint8_t{53}, std::uint8_t{59}}) {  // inside the
        file[10] = offset;                                                    // header, past
        EXPECT_FALSE(ReadBitmapFile(file)) << int{offset};                    // the end
    }
    // Puts the good offset back, so that the wrong signature is the only thing left to refuse.
    file[10] = 54;
    file[0] = 'X';
    EXPECT_FALSE(ReadBitmapFile(file));
}

TEST(BitmapCreation, RefusesEmptyAndAbsurdSizes) {
    EXPECT_TRUE(Bitmap::Create(3000, 100));
    EXPECT_FALSE(Bitmap::Create(0, 10));
    EXPECT_FALSE(Bitmap::Create(10, -1));
    // One side may be too long even when the area is small; below, each side is shorter but the
    // area is 900 million pixels.
    EXPECT_FALSE(Bitmap::Create(100000, 1));
    EXPECT_FALSE(Bitmap::Create(30000, 30000));
}

TEST(MemoryCanvas, RectangleIsFramedBlackAndFilledWhite) {
    Bitmap surface = *Bitmap::Create(5, 4, kBlue);
    MemoryCanvas canvas(surface);
    canvas.Rectangle({0, 0, 4, 3});
    EXPECT_EQ(surface.Pixel(0, 0), kBlack);
    EXPECT_EQ(surface.Pixel(3, 2), kBlack);
    EXPECT_EQ(surface.Pixel(1, 1), kWhite);
    EXPECT_EQ(surface.Pixel(4, 0), kBlue);  // right and bottom lie outside
    EXPECT_EQ(surface.Pixel(0, 3), kBlue);
}

TEST(MemoryCanvas, LinesLeaveOutTheirEndPoint) {
    Bitmap surface = *Bitmap::Create(4, 4, kWhite);
    MemoryCanvas canvas(surface);
    canvas.MoveTo({0, 0});
    canvas.LineTo({3, 0});
    // Starts where the last line ended. That point was left out by the first line and is now drawn
    // as the start of the second.
    canvas.LineTo({3, 3});
    EXPECT_EQ(surface.Pixel(2, 0), kBlack);
    EXPECT_EQ(surface.Pixel(3, 0), kBlack);  // drawn by the second line
    EXPECT_EQ(surface.Pixel(3, 2), kBlack);
    EXPECT_EQ(surface.Pixel(3, 3), kWhite);
}

TEST(MemoryCanvas, StretchScalesAndClipsToTheSurface) {
    Bitmap source = *Bitmap::Create(2, 1, kRed);
    source.SetPixel(1, 0, kBlue);
    Bitmap screen = *Bitmap::Create(10, 10, kWhite);
    // A surface of 4 by 4 at (2, 2) of the screen.
    MemoryCanvas canvas(screen, {2, 2, 6, 6});
    EXPECT_EQ(canvas.Extent(), (Size{4, 4}));
    // Each source pixel becomes 4 wide and 2 high. Red covers screen columns 2 to 5, while blue
    // would cover 6 to 9, beyond the surface. Rows 2 and 3 are filled, so row 4 stays white.
    canvas.StretchBitmap({0, 0, 8, 2}, source, {0, 0, 2, 1});
    EXPECT_EQ(screen.Pixel(2, 2), kRed);
    EXPECT_EQ(screen.Pixel(5, 3), kRed);
    EXPECT_EQ(screen.Pixel(6, 2), kWhite);  // clipped: the blue half lies outside
    EXPECT_EQ(screen.Pixel(2, 4), kWhite);
}

TEST(MemoryCanvas, OffScreenPictureIsCopiedWhole) {
    Bitmap picture = *Bitmap::Create(3, 2, kBlue);
    Bitmap screen = *Bitmap::Create(5, 5, kWhite);
    // Three by two pixels at (1, 2) cover columns 1 to 3 and rows 2 to 3, so (3, 3) is the last
    // one painted.
    MemoryCanvas(screen).DrawBitmap({1, 2}, picture);
    EXPECT_EQ(screen.Pixel(1, 2), kBlue);
    EXPECT_EQ(screen.Pixel(3, 3), kBlue);
    EXPECT_EQ(screen.Pixel(4, 3), kWhite);
    EXPECT_EQ(screen.Pixel(0, 2), kWhite);
}

}  // namespace
}  // namespace zyld::kit
