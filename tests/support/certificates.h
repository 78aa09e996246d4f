#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/wide_string.h"

namespace zyld::test {

// What the real tool reads out of a digital ID (empty strings when it cannot open it).
std::string CertificatePem(const std::filesystem::path& id, const std::string& password);
std::string CertificateDer(const std::filesystem::path& id, const std::string& password);
// The tool's text form of the certificate (key size, usages, validity...).
std::string CertificateText(const std::filesystem::path& id, const std::string& password);
// The subject's fields by short name ("CN", "C", "O", "OU", "emailAddress"), values unescaped.
std::map<std::string, std::string> CertificateSubject(const std::filesystem::path& id,
                                                      const std::string& password);

// Writes a key and a self-signed certificate (PEM) with the real tool.
void MakeKeyAndCertificate(const std::filesystem::path& key, const std::filesystem::path& cert,
                           const std::string& subject);

// A digital ID made by the module's tool driver, anywhere.
void MakeIdFile(const std::filesystem::path& id, const WString& name, const WString& password);

// A digital ID in a store folder as the New command leaves it: the file and Certs/<base>.cer.
std::filesystem::path AddStoreId(const std::filesystem::path& storeFolder, const std::string& file,
                                 const WString& name, const WString& password);

// A digital ID encrypted with the legacy ciphers (RC2-40, 3DES) that older tools wrote.
void MakeLegacyId(const std::filesystem::path& id, const std::string& password);

}  // namespace zyld::test
