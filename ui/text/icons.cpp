#include "ui/text/icons.h"

#include <cstdlib>

#include "resources/icons.h"

namespace zyld::text {
namespace {

constexpr std::size_t kFileHeaderSize = 14;

std::uint32_t ReadUint32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

std::optional<kit::Bitmap> LoadIconResource(int iconId) {
    const auto file = resources::IconFile(iconId);
    if (file.size() <= kFileHeaderSize) return std::nullopt;
    const std::size_t bitsOffset = ReadUint32(file, 10);
    if (bitsOffset <= kFileHeaderSize || bitsOffset > file.size()) return std::nullopt;
    const auto info = file.subspan(kFileHeaderSize, bitsOffset - kFileHeaderSize);
    const auto size = kit::ReadDibSize(info);
    if (!size) return std::nullopt;
    auto picture = kit::Bitmap::Create(size->width, std::abs(size->height));
    if (!picture || !kit::DrawDib(*picture, info, file.subspan(bitsOffset))) return std::nullopt;
    return picture;
}

}  // namespace zyld::text
