#pragma once

#include <cstdint>

#include "platform/wide_string.h"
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
bool AcceptPasswordForTool(const WString& password, int linesRead);

}  // namespace zyld::ids
