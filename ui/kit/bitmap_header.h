#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zyld::kit {

// The headers of Windows bitmaps, read without going past the bytes given: the one reader of
// every place that takes bitmap files (the signature image, the icons) or their information
// headers (the drawing of device-independent bitmaps). What each place accepts beyond that is
// its own limit.

inline constexpr std::size_t kBitmapFileHeaderSize = 14;
inline constexpr std::uint32_t kCoreHeaderSize = 12;  // 16-bit width and height
inline constexpr std::uint32_t kInfoHeaderSize = 40;  // and the larger ones that extend it

struct DibHeader {
    std::uint32_t size = 0;  // of the header itself, in bytes
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored: negative when the rows are stored top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;  // 0 (none) for a core header
    std::uint32_t colorsUsed = 0;   // 0 (all) for a core header
};

// The information header at the start of info: a core header, or an information header of 40
// bytes or more. Nothing for another size or when the bytes end before the header does.
std::optional<DibHeader> ReadDibHeader(std::span<const std::uint8_t> info);

struct BitmapFile {
    DibHeader header;
    std::span<const std::uint8_t> info;  // the information header with any colour table
    std::span<const std::uint8_t> bits;  // from the offset the file header gives to the end
};

// A bitmap file: "BM", the file header with the offset of the pixel bits, and the information
// header after it. Nothing when any of them is missing or the offset lies inside the headers or
// beyond the end.
std::optional<BitmapFile> ReadBitmapFile(std::span<const std::uint8_t> file);

}  // namespace zyld::kit
