#pragma once

#include <cstdint>
#include <vector>

#include "resources/dialog_template.h"

namespace zyld::kit::win32 {

// The kit's template as the system's extended dialog template (DLGTEMPLATEEX and its items), in
// dialog units with the template's font, styles, ids and rectangles, as a resource compiler
// would have written it. The buffer is for DialogBoxIndirectParamW and CreateDialogIndirectParamW,
// whose templates must be aligned to four bytes: a vector's storage is.
std::vector<std::uint16_t> BuildDialogResource(const DialogTemplate& dialogTemplate);

}  // namespace zyld::kit::win32
