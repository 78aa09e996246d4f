#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld {

// The common-name value of one name line of the tool's text ("CN = value, O = ..."), still in
// the tool's escaped form as DecodeNameValue reads it; nothing when the line has none. The value
// runs from the "=" after the first "CN" to the next comma, so a "CN" that is another
// attribute's value (a country code written first) gives nothing. The tool's quotes around a
// value are taken off, and what stands inside them (commas included) belongs to the value.
std::optional<std::string> CommonNameValue(std::string_view line);

// Picks the subject's and the issuer's common name and the expiry text out of the tool's text
// form of a certificate. Each output is assigned only when a line of its kind yields a value;
// a later line of the same kind overwrites an earlier one.
void ParseCertificateText(std::string_view text, WString& subject, WString& issuer,
                          WString& expires);

}  // namespace zyld
