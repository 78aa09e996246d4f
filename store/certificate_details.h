#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/wide_string.h"
#include "tool/open_ssl.h"

namespace zyld {

// The three texts of a digital ID's row: the common names of the certificate's subject and
// issuer, and its expiry as the tool writes it.
struct CertificateDetails {
    WString subject;
    WString issuer;
    WString expires;
    bool operator==(const CertificateDetails&) const = default;
};

// Has the tool print the DER certificate's names and validity and picks the three texts out of
// them. Each output is assigned only when the certificate yields
// it, and keeps what the caller put in it otherwise: a missing or unreadable certificate, a tool
// that fails or outlives its limit, or any fault while reading, leave the outputs as they were.
void ReadCertificateDetails(const COpenSsl& openSsl, const WString& certPath, WString& subject,
                            WString& issuer, WString& expires);

// A certificate file as read for its details: its bytes, or nothing when no regular file of a
// certificate's size stands at the path or it cannot be read.
struct CertificateFile {
    WString path;
    std::optional<std::string> bytes;
};

// Reads the certificate files, each with the bounded reader.
std::vector<CertificateFile> ReadCertificateFiles(std::span<const WString> certPaths);

// The details of several certificates, entry i for certificate i, exactly what
// ReadCertificateDetails finds for each (empty texts where it finds nothing). Certificates go to
// the tool in bundles, a few bundles at a time; a bundle the tool cannot read is halved, and a
// certificate that no bundle can carry has a run of its own, so that one bad file costs only
// itself.
std::vector<CertificateDetails> ReadCertificateDetails(const COpenSsl& openSsl,
                                                       std::span<const CertificateFile> files);
std::vector<CertificateDetails> ReadCertificateDetails(const COpenSsl& openSsl,
                                                       std::span<const WString> certPaths);

}  // namespace zyld
