// Feeds arbitrary bytes to the bitmap readers: as a bitmap file the preview reads, and as an
// information header with pixel bits that the drawing takes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/kit/bitmap.h"
#include "ui/kit/bitmap_header.h"
#include "ui/sign/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto file = zyld::kit::ReadBitmapFile(bytes)) {
        // The parts lie inside the file, the bits after the headers.
        if (file->info.size() + file->bits.size() + zyld::kit::kBitmapFileHeaderSize > size ||
            file->info.size() < file->header.size) {
            __builtin_trap();
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto info = zyld::sign::ReadBitmapFileInfo(text)) {
        // Small pictures only: the harness looks for reads past the bytes, not for memory.
        if (static_cast<std::int64_t>(info->size.width) * info->size.height <= 1 << 16) {
            if (auto target = zyld::kit::Bitmap::Create(info->size.width, info->size.height)) {
                zyld::sign::DecodeBitmapFile(text, *info, *target);
            }
        }
    }
    zyld::kit::Bitmap small = *zyld::kit::Bitmap::Create(8, 8);
    const std::size_t split = size / 2;
    zyld::kit::DrawDib(small, bytes.first(split), bytes.subspan(split));
    return 0;
}
