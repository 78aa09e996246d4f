#include "ui/sign/bitmap_file.h"

#include <span>

namespace zyld::sign {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // 16-bit width and height
constexpr std::uint32_t kInfoHeaderSizes[] = {40, 52, 56, 64, 108, 124};
// Larger bitmaps cannot be made for the preview.
constexpr std::int64_t kLargestSide = 32768;

std::uint32_t Unsigned(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

std::int64_t Signed(std::string_view bytes, std::size_t at, std::size_t width) {
    return static_cast<std::int32_t>(Unsigned(bytes, at, width));
}

bool IsInfoHeaderSize(std::uint32_t size) {
    for (const std::uint32_t known : kInfoHeaderSizes) {
        if (size == known) return true;
    }
    return false;
}

}  // namespace

std::optional<BitmapFileInfo> ReadBitmapFileInfo(std::string_view file) {
    if (file.size() < kFileHeaderSize + 4 || file.substr(0, 2) != "BM") return std::nullopt;
    const std::uint32_t headerSize = Unsigned(file, kFileHeaderSize, 4);
    const bool core = headerSize == kCoreHeaderSize;
    if ((!core && !IsInfoHeaderSize(headerSize)) || file.size() < kFileHeaderSize + headerSize) {
        return std::nullopt;
    }
    const std::int64_t width = core ? Unsigned(file, 18, 2) : Signed(file, 18, 4);
    const std::int64_t height = core ? Unsigned(file, 20, 2) : Signed(file, 22, 4);
    const std::uint32_t bitsOffset = Unsigned(file, 10, 4);
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kLargestSide || rows > kLargestSide ||
        bitsOffset < kFileHeaderSize + headerSize || bitsOffset >= file.size()) {
        return std::nullopt;
    }
    return BitmapFileInfo{
        {static_cast<int>(width), static_cast<int>(rows)}, height < 0, bitsOffset};
}

bool DecodeBitmapFile(std::string_view file, const BitmapFileInfo& info, kit::Bitmap& target) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                              file.size());
    return kit::DrawDib(target, bytes.subspan(kFileHeaderSize, info.bitsOffset - kFileHeaderSize),
                        bytes.subspan(info.bitsOffset));
}

}  // namespace zyld::sign
