/*
 * Builds the messages of the digital ID dialogs from the string table and shows them through the
 * kit's message box. The Accept and Report functions join a check of the tool to its message, so a
 * caller only has to act on the result. A string that cannot be loaded becomes an empty text, and
 * its number still goes to the box.
 */
#include "ui/ids/id_messages.h"

#include "tool/password_rules.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/shown_text.h"
#include "ui/text/string_ids.h"

namespace zyld::ids {

WString FormatMessageText(WStringView pattern, WStringView argument) {
    WString text(pattern);
    // A percent sign that starts no placeholder is passed over: in "100% of %s" the search goes on
    // from the first sign to the second. One at the very end has no letter after it and ends the
    // loop.
    for (std::size_t at = text.find(u'%'); at != WString::npos && at + 1 < text.size();
         at = text.find(u'%', at + 1)) {
        // Returning at once leaves the inserted argument unscanned, so a "%s" inside a file name
        // stays as it is.
        if (text[at + 1] == u's' || text[at + 1] == u'd') return text.replace(at, 2, argument);
    }
    return text;
}

WString FormattedText(std::uint32_t stringId, WStringView argument) {
    return FormatMessageText(text::LoadString(stringId).value_or(WString()),
                             text::AsShown(argument));
}

int ShowMessage(std::uint32_t stringId, kit::MessageButtons buttons, kit::MessageIcon icon,
                kit::MessageDefault defaultButton) {
    return kit::MessageBox(text::LoadString(stringId).value_or(WString()), buttons, icon, stringId,
                           defaultButton);
}

int ShowMessage(std::uint32_t stringId, WStringView argument, kit::MessageButtons buttons,
                kit::MessageIcon icon, kit::MessageDefault defaultButton) {
    return kit::MessageBox(FormattedText(stringId, argument), buttons, icon, stringId,
                           defaultButton);
}

bool ReportToolFailure(const COpenSsl& openSsl) {
    // False shows nothing, which leaves the caller to explain the failure in its own way.
    if (!openSsl.LastRunFailed()) return false;
    ShowMessage(text::kIdsToolFailed, kit::MessageButtons::Ok, kit::MessageIcon::Exclamation);
    return true;
}

bool AcceptPasswordForTool(const platform::SecretText& password, int linesRead) {
    if (ToolTakesPasswordWhole(password, linesRead)) return true;
    ShowMessage(text::kIdsPasswordUnusable, kit::MessageButtons::Ok, kit::MessageIcon::Exclamation);
    return false;
}

bool AcceptPathsForTool(const COpenSsl& openSsl, std::initializer_list<WStringView> paths) {
    // Holds a path only when one cannot be handed over, so an empty result means acceptance.
    const auto outOfReach = openSsl.PathOutOfReach(paths);
    if (outOfReach) ShowPathOutOfReach(*outOfReach);
    return !outOfReach;
}

void ShowPathOutOfReach(const WString& path) {
    ShowMessage(text::kIdsPathOutOfReach, path, kit::MessageButtons::Ok,
                kit::MessageIcon::Exclamation);
}

}  // namespace zyld::ids
