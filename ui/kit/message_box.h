#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace zyld::kit {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation, Question, Information, Error };
// The button that Enter and Space press: the first (OK, Yes) or the second (No), as a question
// whose Yes destroys something must have it.
enum class MessageDefault { First, Second };

struct MessageRequest {
    WString text;
    WString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    std::uint32_t stringId = 0;  // the string the text was loaded from; 0 when none
    MessageDefault defaultButton = MessageDefault::First;
};

// Shows a modal message box with the module's application name as caption. Returns the button
// pressed (kIdOk, kIdYes, kIdNo), 0 when no box could be shown. stringId names the resource
// string the text came from, so that tests can tell the messages apart.
int MessageBox(WStringView text, MessageButtons buttons, MessageIcon icon,
               std::uint32_t stringId = 0, MessageDefault defaultButton = MessageDefault::First);

}  // namespace zyld::kit
