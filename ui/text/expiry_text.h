#pragma once

#include <ctime>
#include <optional>

#include "platform/wide_string.h"

namespace zyld::text {

// The tool's text of a certificate time, such as "Dec 22 01:31:28 2036 GMT" (seconds may carry a
// fraction), as a moment; nothing when the text is in no such form.
std::optional<std::time_t> ParseToolTime(WStringView text);

// The Expires column's text: the tool's expiry text as a date the way the user's language
// writes it, in the user's time zone, marked as expired once the moment has passed at now. A
// text in no form the tool writes is shown as it is.
WString ExpiryAsShown(WStringView toolText, std::time_t now);

}  // namespace zyld::text
