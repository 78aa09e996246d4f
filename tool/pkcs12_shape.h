#pragma once

#include <string_view>

#include "platform/wide_string.h"

namespace zyld {

// True when the bytes begin as a PKCS#12 file does: a SEQUENCE whose first element is the
// version INTEGER 3 and whose second is a ContentInfo of data or signed data. Nothing is
// decrypted, so a file of this shape may still want another password; one of any other shape is
// no digital ID whatever the password.
bool HasPkcs12Shape(std::string_view bytes);

// The same for a file: a regular file no larger than a digital ID may be, of that shape.
bool IsPkcs12File(const WString& path);

}  // namespace zyld
