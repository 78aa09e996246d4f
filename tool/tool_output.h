#pragma once

#include "platform/wide_string.h"

namespace zyld {

// The tool's work is judged by the files it leaves, never by its exit code.

// At least the 10 bytes below which no key, certificate or PKCS#12 output is usable.
bool HasToolOutput(const WString& path);

// A DER certificate: usable output that begins with an ASN.1 SEQUENCE.
bool IsDerCertificate(const WString& path);

}  // namespace zyld
