#pragma once

// Certificate bundles: many certificates as one file that the tool prints in one run, and the
// tool's printout of such a bundle split back into each certificate's details.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/certificate_details.h"

namespace zyld {

// The certificate a file holds when its bytes are one DER certificate and nothing more: a
// SEQUENCE that fills the file exactly, shaped as a certificate down to the fields of its signed
// part. Nothing for anything else, which the tool is then left to judge on its own.
std::optional<std::string_view> PlainCertificate(std::string_view bytes);

// Several certificates as one PKCS#7 file of the kind that carries certificates alone (signed
// data without content or signers), in DER: the tool prints such a file whole in one run.
std::string CertificateBundle(std::span<const std::string_view> certificates);

// How the tool prints the names of a bundle's certificates: as a certificate's own run prints
// them (one line each, attribute = value pairs, hexadecimal escapes), except that a value the
// tool shows as a dump of its bytes ("#0C03...") is dumped without its DER header. Such a
// certificate is left to a run of its own.
inline constexpr char16_t kBundleNameOptions[] = u"oneline,-dump_der";

// Splits the tool's printout of a bundle of count certificates into their details, entry i for
// certificate i, each picked out of the same lines a certificate's own run prints. An entry is
// empty where its certificate's names hold a dumped value; the whole is nothing when the
// printout is not one complete record per certificate.
std::optional<std::vector<std::optional<CertificateDetails>>> SplitBundlePrintout(
    std::string_view printout, std::size_t count);

}  // namespace zyld
