/*
 * Finds a dialog's template in a given language, or in the current one, and turns to English when
 * that language has none.
 */
#include "ui/text/dialog_templates.h"

#include "resources/dialog_templates.h"
#include "ui/text/language.h"

namespace zyld::text {

const kit::DialogTemplate* FindDialogTemplate(int dialogId) {
    return FindDialogTemplate(dialogId, CurrentLanguage());
}

const kit::DialogTemplate* FindDialogTemplate(int dialogId, resources::Language language) {
    if (const auto* found = resources::FindDialogTemplate(language, dialogId)) return found;
    return resources::FindDialogTemplate(resources::Language::English, dialogId);
}

}  // namespace zyld::text
