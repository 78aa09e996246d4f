/*
 * Checks the reader of bitmap file headers against small files assembled in memory. A helper
 * writes the fields at their fixed offsets, and the tests vary the header size, the dimensions and
 * the pixel offset to see what is accepted and what is refused.
 */
#include "ui/sign/bitmap_file.h"

#include <gtest/gtest.h>

#include <string>

namespace zyld::sign {
namespace {

// Writes the low bytes of the value in little-endian order, as bitmap files store numbers; the
// string must already be long enough.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, int width = 4) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap file of the given header size and size fields, with one row of pixels.
std::string BitmapFile(std::uint32_t headerSize, std::int32_t width, std::int32_t height) {
    // A 14-byte file header, the info header and 16 bytes of pixels: with a 40-byte header that
    // makes 70 bytes, with the pixels at offset 54.
    std::string bytes(14 + headerSize + 16, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put(bytes, 10, 14 + headerSize);
    Put(bytes, 14, headerSize);
    // The 12-byte header holds width and height as 16-bit fields side by side; the larger ones use
    // 32 bits, which moves the height to offset 22.
    if (headerSize == 12) {
        Put(bytes, 18, static_cast<std::uint32_t>(width), 2);
        Put(bytes, 20, static_cast<std::uint32_t>(height), 2);
    } else {
        Put(bytes, 18, static_cast<std::uint32_t>(width));
        Put(bytes, 22, static_cast<std::uint32_t>(height));
    }
    return bytes;
}

TEST(BitmapFileInfo, ReadsSizeFromEveryHeaderKind) {
    for (const std::uint32_t header : {12u, 40u, 108u, 124u}) {
        const auto info = ReadBitmapFileInfo(BitmapFile(header, 200, 100));
        ASSERT_TRUE(info) << header;
        EXPECT_EQ(info->size, (kit::Size{200, 100})) << header;
        EXPECT_FALSE(info->topDown);
        EXPECT_EQ(info->bitsOffset, 14 + header);
    }
}

TEST(BitmapFileInfo, TopDownRowsAreSizedByTheAbsoluteHeight) {
    // A negative height marks rows stored from the top down, so -100 is reported as 100 with the
    // flag set.
    const auto info = ReadBitmapFileInfo(BitmapFile(40, 200, -100));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, (kit::Size{200, 100}));
    EXPECT_TRUE(info->topDown);
}

TEST(BitmapFileInfo, RefusesWhatCannotBeDrawn) {
    std::string beyond = BitmapFile(40, 2, 2);
    // The pixel offset equals the file size, the first value that leaves no pixel inside the file.
    Put(beyond, 10, static_cast<std::uint32_t>(beyond.size()));
    std::string notBitmap = BitmapFile(40, 2, 2);
    notBitmap[0] = 'X';
    // INT32_MIN is refused because its absolute value, 2147483648, does not fit a signed 32-bit
    // number.
    const std::string cases[] = {
        "",
        "BM",
        BitmapFile(40, 2, 2).substr(0, 30),  // headers cut short
        BitmapFile(41, 2, 2),                // unknown header
        BitmapFile(40, 0, 2),                // no width
        BitmapFile(40, -2, 2),               // negative width
        BitmapFile(40, 2, 0),                // no height
        BitmapFile(40, 2, INT32_MIN),        // no absolute height
        BitmapFile(40, 100000, 2),           // absurd
        beyond,                              // pixels beyond the end
        notBitmap,
    };
    for (const std::string& file : cases) EXPECT_FALSE(ReadBitmapFileInfo(file)) << file.size();
}

}  // namespace
}  // namespace zyld::sign
