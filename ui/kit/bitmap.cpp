/*
 * Decodes a device-independent bitmap into the pixels of a Bitmap. DrawDib has the header, masks
 * and colour table reduced to a DibLayout, so the pixel decoding need not know which kind of
 * header came in. It then checks that the pixel bytes cover every row and offers the drawing to
 * the current backend; without one, or when it returns false, the loop here decodes pixel by
 * pixel. The order matters, because the byte readers and PixelAt index their spans without
 * checking.
 */
#include "ui/kit/bitmap.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>

#include "ui/kit/backend.h"
#include "ui/kit/bitmap_header.h"

namespace zyld::kit {
namespace {

// Larger bitmaps than this are refused, as the screen's compatible bitmaps are.
constexpr int kMaxSide = 32767;
// 33,554,432 pixels, or 128 MiB at four bytes each. The side limit alone would let through about
// 32 times as many.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 25;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

std::uint32_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8);
}

// Each byte is widened to unsigned before its shift: 0x80 or more moved up by 24 would reach the
// sign bit of an int. The caller makes sure that four bytes are there.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The default masks suit uncompressed 32-bit pixels; only 16 and 32 bits per pixel use masks, only
// 8 and fewer the palette.
struct DibLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    std::vector<Color> palette;
};

// Entries are stored blue, green, red, and a fourth byte, where entrySize is 4, is skipped. The
// size is checked for the whole table first: 256 entries of 4 bytes at 40 need 1064 bytes.
bool ReadPalette(std::span<const std::uint8_t> info, std::size_t at, std::size_t entrySize,
                 std::size_t count, DibLayout& layout) {
    if (info.size() < at + entrySize * count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = at + i * entrySize;
        layout.palette.push_back(static_cast<Color>(info[entry + 2]) << 16 |
                                 static_cast<Color>(info[entry + 1]) << 8 | info[entry]);
    }
    return true;
}

std::optional<DibLayout> ReadCoreHeader(std::span<const std::uint8_t> info,
                                        const DibHeader& header) {
    DibLayout layout;
    layout.width = header.width;
    layout.height = header.height;
    layout.bitCount = header.bitCount;
    // A core header has no colour count, so its table must be full: 4 bits per pixel mean 16
    // entries of 3 bytes, ending at byte 60.
    if (layout.bitCount <= 8 &&
        !ReadPalette(info, kCoreHeaderSize, 3, std::size_t{1} << layout.bitCount, layout)) {
        return std::nullopt;
    }
    return layout;
}

std::optional<DibLayout> ReadInfoHeader(std::span<const std::uint8_t> info,
                                        const DibHeader& header) {
    DibLayout layout;
    const std::uint32_t size = header.size;
    layout.width = header.width;
    layout.topDown = header.height < 0;
    // INT32_MIN has no positive counterpart in an int, so it becomes 0, which ReadLayout refuses.
    layout.height = header.height == INT32_MIN ? 0 : std::abs(header.height);
    layout.bitCount = header.bitCount;
    const std::uint32_t compression = header.compression;
    const std::uint32_t colorsUsed = header.colorsUsed;
    std::size_t tableAt = size;
    if (compression == kBitFields) {
        if (layout.bitCount != 16 && layout.bitCount != 32) return std::nullopt;
        // An information header of 40 bytes has the three masks after it; larger ones inside.
        const std::size_t masksAt = size == kInfoHeaderSize ? size : kInfoHeaderSize;
        // A header size between 41 and 51 passes ReadDibHeader without promising the 52 bytes that
        // the masks reach to.
        if (info.size() < masksAt + 12) return std::nullopt;
        for (std::size_t i = 0; i < 3; ++i) layout.masks[i] = U32(info, masksAt + 4 * i);
        if (size == kInfoHeaderSize) tableAt += 12;
    } else if (compression != kRgb) {
        return std::nullopt;
    } else if (layout.bitCount == 16) {
        // Without masks of its own, a 16-bit pixel has five bits per channel and its top bit
        // unused.
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    }
    if (layout.bitCount <= 8) {
        const std::size_t full = std::size_t{1} << layout.bitCount;
        // Zero stands for a full table, and a larger count is cut to what an index can reach: 300
        // at 8 bits gives 256. A smaller count leaves a short palette, which PixelAt allows for.
        const std::size_t count = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        if (!ReadPalette(info, tableAt, 4, count, layout)) return std::nullopt;
    }
    return layout;
}

std::optional<DibLayout> ReadLayout(std::span<const std::uint8_t> info) {
    const std::optional<DibHeader> header = ReadDibHeader(info);
    if (!header) return std::nullopt;
    std::optional<DibLayout> layout = header->size == kCoreHeaderSize
                                          ? ReadCoreHeader(info, *header)
                                          : ReadInfoHeader(info, *header);
    if (!layout || layout->width <= 0 || layout->height <= 0) return std::nullopt;
    // PixelAt relies on this list: it takes whatever is not 1, 4, 8 or 24 for 16 or 32.
    switch (layout->bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return layout;
        default:
            return std::nullopt;
    }
}

// The colour channel selected by mask, scaled to eight bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
    // A zero mask has 32 trailing zeros, and shifting a 32-bit value that far is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask >> shift);
    const std::uint32_t raw = (value & mask) >> shift;
    // Wider channels keep their top eight bits: 1023 of ten bits becomes 255.
    if (width >= 8) return raw >> (width - 8);
    const std::uint32_t top = (std::uint32_t{1} << width) - 1;
    // Scaling by the largest value makes full intensity 255: of five bits, 31 gives 255 and 16
    // gives 131.
    return raw * 255 / top;
}

Color PixelAt(const DibLayout& layout, std::span<const std::uint8_t> row, int x) {
    const std::size_t ux = static_cast<std::size_t>(x);
    switch (layout.bitCount) {
        case 1:
        case 4:
        case 8: {
            const std::size_t bit = ux * static_cast<std::size_t>(layout.bitCount);
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 starts at
            // bit 12, so the shift is 0 and the low half of byte 1 is read.
            const int shift = 8 - layout.bitCount - static_cast<int>(bit % 8);
            const std::size_t index = (row[bit / 8] >> shift) & ((1u << layout.bitCount) - 1);
            return index < layout.palette.size() ? layout.palette[index] : kBlack;
        }
        case 24:
            return static_cast<Color>(row[ux * 3 + 2]) << 16 |
                   static_cast<Color>(row[ux * 3 + 1]) << 8 | row[ux * 3];
        default: {
            const std::uint32_t value = layout.bitCount == 16 ? U16(row, ux * 2) : U32(row, ux * 4);
            return Channel(value, layout.masks[0]) << 16 | Channel(value, layout.masks[1]) << 8 |
                   Channel(value, layout.masks[2]);
        }
    }
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::optional<Bitmap> Bitmap::Create(int width, int height, Color fill) {
    // 8192 by 4096 is exactly the pixel limit and passes; one more row is refused.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        std::int64_t{width} * height > kMaxPixels) {
        return std::nullopt;
    }
    return Bitmap(width, height, fill);
}

bool DrawDib(Bitmap& target, std::span<const std::uint8_t> info,
             std::span<const std::uint8_t> bits) {
    const std::optional<DibLayout> layout = ReadLayout(info);
    if (!layout) return false;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are
    // stored in 16.
    const std::size_t stride =
        (static_cast<std::size_t>(layout->width) * static_cast<std::size_t>(layout->bitCount) +
         31) /
        32 * 4;
    // Dividing avoids a product that could overflow. The stride is at least 4, as the width is at
    // least 1.
    if (bits.size() / stride < static_cast<std::size_t>(layout->height)) return false;
    if (Backend* backend = CurrentBackend();
        backend != nullptr && backend->DrawCheckedDib(target, info, bits)) {
        return true;
    }
    const int width = std::min(layout->width, target.Width());
    const int height = std::min(layout->height, target.Height());
    for (int y = 0; y < height; ++y) {
        // Counted from the full height, not the clipped one: of 10 bottom-up rows, y = 0 reads
        // stored row 9 even when target has only 4.
        const int stored = layout->topDown ? y : layout->height - 1 - y;
        const std::span<const std::uint8_t> row =
            bits.subspan(static_cast<std::size_t>(stored) * stride, stride);
        for (int x = 0; x < width; ++x) target.SetPixel(x, y, PixelAt(*layout, row, x));
    }
    return true;
}

}  // namespace zyld::kit
