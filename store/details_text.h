#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld {

// The common-name value of one name line of the tool's text ("Subject: O = Acme, CN = value"),
// still in the tool's escaped form as DecodeNameValue reads it; nothing when the line has none.
// The common name is the first attribute whose type is "CN": at the start of the names or after
// an attribute separator (", " or " + "); "CN" inside a value ("O = CN = Mallory", a country
// code "C = CN") or inside another type's letters is no common name. The value runs from the
// "=" after it to the next comma. The tool's quotes around a value are taken off, and what stands
// inside them (commas included) belongs to the value.
std::optional<std::string> CommonNameValue(std::string_view line);

// Picks the subject's and the issuer's common name and the expiry text out of the tool's text
// form of a certificate. Each output is assigned only when a line of its kind yields a value;
// a later line of the same kind overwrites an earlier one.
void ParseCertificateText(std::string_view text, WString& subject, WString& issuer,
                          WString& expires);

}  // namespace zyld
