#pragma once

#include <filesystem>
#include <string>

namespace zyld::test {

// Makes DER certificates with the real tool, all with one key made on first use.
class CertificateMaker {
public:
    explicit CertificateMaker(std::filesystem::path scratch);

    // A self-signed certificate; subject in the tool's "/CN=.../O=..." form, UTF-8.
    void SelfSigned(const std::filesystem::path& der, const std::string& subject) const;
    // A certificate for subject signed by a self-signed authority named issuer.
    void Issued(const std::filesystem::path& der, const std::string& subject,
                const std::string& issuer) const;

    // The expiry as the tool writes it ("Jan 21 17:49:59 2027 GMT").
    static std::string NotAfter(const std::filesystem::path& der);

private:
    std::filesystem::path Config() const { return m_scratch / "maker.cnf"; }

    std::filesystem::path m_scratch;
    std::filesystem::path m_key;
};

}  // namespace zyld::test
