/*
 * Maps an icon id to a view of its stored bitmap bytes, giving an empty span for unknown ids.
 */
#include "resources/icons.h"

#include "resources/icon_files.h"
#include "resources/resource_ids.h"

namespace zyld::resources {

std::span<const std::uint8_t> IconFile(int iconId) {
    switch (iconId) {
        case kIdiWindow:
            return kWindowIconFile;
        case kIdiPicture:
            return kPictureIconFile;
        default:
            return {};
    }
}

}  // namespace zyld::resources
