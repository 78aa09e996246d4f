#pragma once

#include <optional>

#include "ui/kit/bitmap.h"

namespace zyld::text {

// An icon resource as a picture for the kit (kit::SetIconSource); nothing for an id that names
// no icon.
std::optional<kit::Bitmap> LoadIconResource(int iconId);

}  // namespace zyld::text
