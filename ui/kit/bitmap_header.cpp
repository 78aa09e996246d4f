/*
 * Reads the fixed fields of Windows bitmap headers and splits a bitmap file into its headers and
 * its pixel bits. ReadBitmapFile passes what follows the file header to ReadDibHeader, so both
 * accept the same information headers. The spans it returns point into the caller's bytes, which
 * must outlive them.
 */
#include "ui/kit/bitmap_header.h"

namespace zyld::kit {
namespace {

std::uint32_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

std::optional<DibHeader> ReadDibHeader(std::span<const std::uint8_t> info) {
    if (info.size() < 4) return std::nullopt;
    DibHeader header;
    header.size = U32(info, 0);
    if (header.size == kCoreHeaderSize && info.size() >= kCoreHeaderSize) {
        // Core sizes are unsigned: 40000 stays positive, and the rows are never top-down.
        header.width = static_cast<std::int32_t>(U16(info, 4));
        header.height = static_cast<std::int32_t>(U16(info, 6));
        header.bitCount = static_cast<std::uint16_t>(U16(info, 10));
        return header;
    }
    // At least 40 bytes are present after this, enough for the last field read, which ends at byte
    // 36.
    if (header.size < kInfoHeaderSize || info.size() < header.size) return std::nullopt;
    header.width = static_cast<std::int32_t>(U32(info, 4));
    header.height = static_cast<std::int32_t>(U32(info, 8));
    header.bitCount = static_cast<std::uint16_t>(U16(info, 14));
    header.compression = U32(info, 16);
    header.colorsUsed = U32(info, 32);
    return header;
}

std::optional<BitmapFile> ReadBitmapFile(std::span<const std::uint8_t> file) {
    if (file.size() < kBitmapFileHeaderSize || file[0] != 'B' || file[1] != 'M') {
        return std::nullopt;
    }
    const std::uint32_t bitsOffset = U32(file, 10);
    const std::span<const std::uint8_t> rest = file.subspan(kBitmapFileHeaderSize);
    const std::optional<DibHeader> header = ReadDibHeader(rest);
    // Keeps the subtraction below from wrapping: with a 40-byte header the smallest offset
    // accepted is 54.
    if (!header || bitsOffset < kBitmapFileHeaderSize + header->size || bitsOffset > file.size()) {
        return std::nullopt;
    }
    return BitmapFile{*header, rest.first(bitsOffset - kBitmapFileHeaderSize),
                      file.subspan(bitsOffset)};
}

}  // namespace zyld::kit
