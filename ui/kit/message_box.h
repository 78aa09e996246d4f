#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace zyld::kit {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation, Question, Information, Error };

struct MessageRequest {
    WString text;
    WString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    std::uint32_t stringId = 0;  // the string the text was loaded from; 0 when none
};

// Shows a modal message box with the module's application name as caption. Returns the button
// pressed (kIdOk, kIdYes, kIdNo), 0 when no box could be shown. stringId names the resource
// string the text came from, so that tests can tell the messages apart.
int MessageBox(WStringView text, MessageButtons buttons, MessageIcon icon,
               std::uint32_t stringId = 0);

}  // namespace zyld::kit
