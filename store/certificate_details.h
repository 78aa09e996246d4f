#pragma once

#include <span>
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
};

// Has the tool print the DER certificate's names and validity and picks the three texts out of
// them. Each output is assigned only when the certificate yields
// it, and keeps what the caller put in it otherwise: a missing or unreadable certificate, a tool
// that fails or outlives its limit, or any fault while reading, leave the outputs as they were.
void ReadCertificateDetails(const COpenSsl& openSsl, const WString& certPath, WString& subject,
                            WString& issuer, WString& expires);

// The details of several certificates, entry i for certificate i, empty where
// ReadCertificateDetails would find nothing. The tool runs overlap, a few at a time; a run that
// fails empties only its own entry.
std::vector<CertificateDetails> ReadCertificateDetails(const COpenSsl& openSsl,
                                                       std::span<const WString> certPaths);

}  // namespace zyld
