/*
 * Checks that bytes held in memory form a drawable bitmap file and passes their pixels on to the
 * kit. ReadBitmapFileInfo has to succeed first, since DecodeBitmapFile cuts the same bytes at the
 * offset it found.
 */
#include "ui/sign/bitmap_file.h"

#include <span>

#include "ui/kit/bitmap_header.h"

namespace zyld::sign {
namespace {

constexpr std::uint32_t kInfoHeaderSizes[] = {40, 52, 56, 64, 108, 124};
// Larger bitmaps cannot be made for the preview.
constexpr std::int64_t kLargestSide = 32768;

bool IsKnownHeaderSize(std::uint32_t size) {
    if (size == kit::kCoreHeaderSize) return true;
    for (const std::uint32_t known : kInfoHeaderSizes) {
        if (size == known) return true;
    }
    return false;
}

std::span<const std::uint8_t> Bytes(std::string_view file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

}  // namespace

std::optional<BitmapFileInfo> ReadBitmapFileInfo(std::string_view file) {
    const std::optional<kit::BitmapFile> parts = kit::ReadBitmapFile(Bytes(file));
    if (!parts || !IsKnownHeaderSize(parts->header.size) || parts->bits.empty()) {
        return std::nullopt;
    }
    // In 64 bits even a height of -2147483648 can be negated without overflow; the side limit then
    // rejects it.
    const std::int64_t width = parts->header.width;
    const std::int64_t height = parts->header.height;
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kLargestSide || rows > kLargestSide) return std::nullopt;
    // The bits run to the end of the file, so 1000 bytes with 946 of bits give an offset of 54.
    return BitmapFileInfo{{static_cast<int>(width), static_cast<int>(rows)},
                          height < 0,
                          static_cast<std::uint32_t>(file.size() - parts->bits.size())};
}

bool DecodeBitmapFile(std::string_view file, const BitmapFileInfo& info, kit::Bitmap& target) {
    const std::span<const std::uint8_t> bytes = Bytes(file);
    // The first span is all that lies between the file header and the pixels, so bitsOffset must
    // not be below the file header's size.
    return kit::DrawDib(
        target,
        bytes.subspan(kit::kBitmapFileHeaderSize, info.bitsOffset - kit::kBitmapFileHeaderSize),
        bytes.subspan(info.bitsOffset));
}

}  // namespace zyld::sign
