#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wide_string.h"

namespace zyld::host {

// What 'zyldsign show' tells of a certificate, picked out of the tool's text form of it
// (x509 -text with -nameopt oneline,utf8). A field the text lacks stays empty.
struct CertificateReport {
    WString name;        // the subject's common name, as the list shows it
    WString issuerName;  // the issuer's common name
    WString expires;     // the tool's text of the end of validity
    WString subject;     // the subject's whole name: "CN = Jane Doe, O = Acme, C = DE"
    WString issuer;      // the issuer's whole name
    std::string serial;  // as the tool writes it: "21934 (0x55ae)" or hexadecimal bytes
    std::string notBefore;
    std::string keyType;  // "RSA", "EC", or the tool's name of the algorithm
    std::optional<int> keyBits;
    std::vector<std::string> keyUsage;  // "Digital Signature", "Non Repudiation"...
};

// The report of the tool's text; the first line of each kind counts, so that text an extension
// brings further down cannot pass for a field.
CertificateReport ParseCertificateReport(std::string_view text);

// A whole name as the tool writes it with oneline,utf8: each \XX byte escape decoded, the
// escapes of the name's own syntax (\", \\, \,) kept as they are.
WString DecodeWholeName(std::string_view name);

}  // namespace zyld::host
