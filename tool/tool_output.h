#pragma once

#include <string_view>

#include "platform/wide_string.h"

namespace zyld {

// What a tool run left counts only when it is whole: a run that was cut short, or one that wrote
// something else, leaves output that these refuse.

// At least the 10 bytes below which no key, certificate or PKCS#12 output is usable.
bool IsUsableOutput(std::string_view bytes);

// A whole PEM block: a "-----BEGIN label-----" line followed by its "-----END label-----" line.
bool IsCompletePem(const WString& path);

// One complete DER structure of at least 10 bytes: a SEQUENCE whose definite length covers
// exactly the bytes after its header, as a PKCS#12 file and a certificate are.
bool IsCompleteDer(std::string_view bytes);

}  // namespace zyld
