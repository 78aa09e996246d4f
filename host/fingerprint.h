#pragma once

#include <string>
#include <string_view>

namespace zyld::host {

// A certificate's fingerprints, as users compare them with what another program shows: the
// digest of its DER bytes in upper-case hexadecimal, the bytes separated by colons. The module
// links no cryptography and the tool would cost a run per certificate, so the two digests are
// computed here (FIPS 180-4); they identify a certificate, they guard no secret.
std::string Sha256Fingerprint(std::string_view der);
std::string Sha1Fingerprint(std::string_view der);

}  // namespace zyld::host
