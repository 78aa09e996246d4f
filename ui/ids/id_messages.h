#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/secret.h"
#include "platform/wide_string.h"
#include "tool/open_ssl.h"
#include "ui/kit/message_box.h"

namespace zyld::ids {

// The pattern with its first "%s" or "%d" replaced by the argument, as the framework's Format
// fills a message that takes one value.
WString FormatMessageText(WStringView pattern, WStringView argument);

// A text of the string table with its value filled in, shown as names are (text::AsShown).
WString FormattedText(std::uint32_t stringId, WStringView argument);

// Shows a message of the string table in the user's language; the button pressed.
int ShowMessage(std::uint32_t stringId, kit::MessageButtons buttons, kit::MessageIcon icon,
                kit::MessageDefault defaultButton = kit::MessageDefault::First);
// The same for a message that takes one value: a name, path or number, shown as names are
// (text::AsShown).
int ShowMessage(std::uint32_t stringId, WStringView argument, kit::MessageButtons buttons,
                kit::MessageIcon icon,
                kit::MessageDefault defaultButton = kit::MessageDefault::First);

// True when the certificate tool can take the password whole in a run that reads it linesRead
// times; otherwise tells the user why it cannot be used and returns false.
bool AcceptPasswordForTool(const platform::SecretText& password, int linesRead);

// Tells the user when the tool failed in the driver's last operation (it crashed or ran out of
// time) rather than refused the password, which then was not checked; true when it did.
bool ReportToolFailure(const COpenSsl& openSsl);

// True when the certificate tool can be handed its temporary folder and these paths whole;
// otherwise tells the user which one it cannot be handed, and why, and returns false.
bool AcceptPathsForTool(const COpenSsl& openSsl, std::initializer_list<WStringView> paths = {});

// Tells the user which path the certificate tool cannot be handed, and why.
void ShowPathOutOfReach(const WString& path);

}  // namespace zyld::ids
