#pragma once

#include <string>

#include "ui/kit/bitmap.h"

namespace zyld::kit::win32 {

// Writes the picture as a PNG file through the system's imaging codecs; false when it could
// not be written whole.
bool WritePng(const std::wstring& path, const Bitmap& picture);

}  // namespace zyld::kit::win32
