/*
 * Draws the bitmap file of an icon resource into a new picture of the same size, or returns
 * nothing when a step fails.
 */
#include "ui/text/icons.h"

#include <cstdlib>

#include "resources/icons.h"
#include "ui/kit/bitmap_header.h"

namespace zyld::text {

std::optional<kit::Bitmap> LoadIconResource(int iconId) {
    const std::optional<kit::BitmapFile> file = kit::ReadBitmapFile(resources::IconFile(iconId));
    if (!file) return std::nullopt;
    // The height is negative in a bitmap stored top row first.
    auto picture = kit::Bitmap::Create(file->header.width, std::abs(file->header.height));
    if (!picture || !kit::DrawDib(*picture, file->info, file->bits)) return std::nullopt;
    return picture;
}

}  // namespace zyld::text
