#pragma once

#include <cstdint>
#include <span>

namespace zyld::resources {

// An icon resource (kIdiWindow, kIdiPicture) as a Windows bitmap file of 32 by 32 pixels, 32 bits
// each with alpha; transparent parts carry the colour of a dialog's background for readers that
// ignore alpha. Empty for an id that names no icon. The icons are the same in every language.
std::span<const std::uint8_t> IconFile(int iconId);

}  // namespace zyld::resources
