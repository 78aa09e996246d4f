#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zyld {

// The DER bytes of the first PEM certificate in a text, such as the tool prints for a digital ID:
// the text ends at its first zero byte, everything before the first "-----BEGIN CERTIFICATE-----"
// is passed over, and the base64 lines up to the block's "-----END CERTIFICATE-----" must decode
// to one complete DER structure. Nothing otherwise.
std::optional<std::string> PemCertificateToDer(std::string_view text);

// Base64 as PEM writes it: four characters give three bytes, "=" pads the last group, and line
// breaks, blanks and tabs between the characters are passed over. Nothing for any other
// character or a group left incomplete.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace zyld
