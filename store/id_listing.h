#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wide_string.h"
#include "tool/open_ssl.h"

namespace zyld {

// One row of the digital ID list.
struct DigitalIdRow {
    WString idPath;
    WString certPath;
    WString name;     // common name of the certificate's subject
    WString issuer;   // common name of its issuer
    WString expires;  // its expiry as the tool writes it
    // The certificate file's bytes as this listing read them; nothing when it could not be read.
    std::optional<std::string> certificate;
};

// The digital IDs under idFolder, at any depth, in the order of the folder walk (certificate
// folders before the folders that hold them, entries as the file system hands them out); an ID
// without its certificate is left out. A certificate that cannot be read gives a row with empty
// texts.
std::vector<DigitalIdRow> ListDigitalIds(const COpenSsl& openSsl, const WString& idFolder);

}  // namespace zyld
