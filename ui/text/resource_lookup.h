#pragma once

// The module's resources as the dialogs ask for them by id: the language they are looked up in,
// the string-table entries, the dialog templates and the icons.
#include <cstdint>
#include <optional>

#include "platform/wide_string.h"
#include "resources/dialog_template.h"
#include "resources/language.h"
#include "ui/kit/bitmap.h"

namespace zyld::text {

// The language every resource is looked up in: the platform's user-interface language when the
// resources have it, else English. It is asked for at each lookup, as the platform's resource
// loader does, so a dialog and the strings it loads come in the same language.
resources::Language CurrentLanguage();

// The string-table entry of the user-interface language (CurrentLanguage); nothing when the id
// is missing or its text is empty.
std::optional<WString> LoadString(std::uint32_t id);

// The same in a given language. A block of 16 ids that the language lacks is taken from the
// English table, the complete set (FindString); an id missing inside a block the language has
// stays missing.
std::optional<WString> LoadString(std::uint32_t id, resources::Language language);

// The dialog template, with the initial items of its lists, in the user-interface language
// (CurrentLanguage); a dialog the language lacks comes from English. Null when no language has
// that dialog.
const kit::DialogTemplate* FindDialogTemplate(int dialogId);
const kit::DialogTemplate* FindDialogTemplate(int dialogId, resources::Language language);

// An icon resource as a picture for the kit (kit::SetIconSource); nothing for an id that names
// no icon.
std::optional<kit::Bitmap> LoadIconResource(int iconId);

}  // namespace zyld::text
