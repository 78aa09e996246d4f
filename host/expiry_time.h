#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace zyld::host {

// The tool's text of a certificate time, such as "Dec 20 21:11:35 2036 GMT" (seconds may carry
// a fraction, which is dropped), as a UTC time; nothing when the text is not in that form.
std::optional<std::time_t> ParseToolTime(std::string_view text);

// A UTC time in ISO 8601, such as "2036-12-20T21:11:35Z".
std::string Iso8601(std::time_t time);

}  // namespace zyld::host
