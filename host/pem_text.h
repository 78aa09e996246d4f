#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zyld::host {

// A DER certificate in PEM form: its base64 in lines of 64 characters between the
// "-----BEGIN CERTIFICATE-----" and "-----END CERTIFICATE-----" lines.
std::string PemCertificate(std::string_view der);

// The same for a certificate file's bytes, which must be one whole DER structure; nothing
// otherwise.
std::optional<std::string> PemCertificateOf(const std::string& der);

// The DER form of a certificate file's bytes: the bytes themselves when they are one whole DER
// structure, else the first whole PEM certificate block decoded; nothing when neither.
std::optional<std::string> CertificateDer(std::string_view bytes);

}  // namespace zyld::host
