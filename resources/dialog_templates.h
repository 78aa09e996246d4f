#pragma once

#include "resources/dialog_template.h"
#include "resources/language.h"

namespace zyld::resources {

// The dialog template of one language with the initial items of its lists; null when the language
// has no dialog of that id.
const kit::DialogTemplate* FindDialogTemplate(Language language, int dialogId);

}  // namespace zyld::resources
