#pragma once

#include "resources/dialog_template.h"
#include "resources/language.h"

namespace zyld::text {

// The dialog template, with the initial items of its lists, in the user-interface language
// (CurrentLanguage); a dialog the language lacks comes from English. Null when no language has
// that dialog.
const kit::DialogTemplate* FindDialogTemplate(int dialogId);
const kit::DialogTemplate* FindDialogTemplate(int dialogId, resources::Language language);

}  // namespace zyld::text
