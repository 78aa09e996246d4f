#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zyld {

// The certificate a file holds when its bytes are one DER certificate and nothing more: a
// SEQUENCE that fills the file exactly, shaped as a certificate down to the fields of its signed
// part. Nothing for anything else, which the tool is then left to judge on its own.
std::optional<std::string_view> PlainCertificate(std::string_view bytes);

// Several certificates as one PKCS#7 file of the kind that carries certificates alone (signed
// data without content or signers), in DER: the tool prints such a file whole in one run.
std::string CertificateBundle(std::span<const std::string_view> certificates);

}  // namespace zyld
