#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/kit/bitmap.h"
#include "ui/kit/geometry.h"

namespace zyld::sign {

// The largest bitmap file the preview reads: 4096 by 4096 pixels of 32 bits, with room to spare.
inline constexpr std::uint64_t kMaxBitmapFileBytes = 80 << 20;

// What the preview needs of a Windows bitmap file, read without going past its bytes.
struct BitmapFileInfo {
    kit::Size size;        // width and absolute height in pixels
    bool topDown = false;  // rows stored from the top (negative height field)
    std::uint32_t bitsOffset = 0;
};

// Nothing when the bytes are no bitmap file the preview can draw: too short for its headers, an
// unknown header size, a pixel offset beyond the end, or dimensions no bitmap can have.
std::optional<BitmapFileInfo> ReadBitmapFileInfo(std::string_view file);

// Draws the file's pixels into target, which has the file's size; false for pixel formats that
// cannot be decoded and pixel data shorter than the headers promise.
bool DecodeBitmapFile(std::string_view file, const BitmapFileInfo& info, kit::Bitmap& target);

}  // namespace zyld::sign
