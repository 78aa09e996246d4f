#pragma once

#include <functional>
#include <optional>

#include "platform/wide_string.h"
#include "ui/kit/bitmap.h"

namespace zyld::kit {

// What the kit takes from the module above it, which installs these once at start-up: the
// application name (the caption of every message box) and the module's icon resources.
using ApplicationNameSource = std::function<WString()>;
using IconSource = std::function<std::optional<Bitmap>(int iconId)>;

void SetApplicationNameSource(ApplicationNameSource source);
void SetIconSource(IconSource source);

// Empty, and nothing, until a source is installed.
WString ApplicationName();
std::optional<Bitmap> LoadIcon(int iconId);

}  // namespace zyld::kit
