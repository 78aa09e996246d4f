/*
 * Makes real certificates for the tests by running the certificate tool. The constructor makes one
 * key and a small configuration in a scratch folder, and SelfSigned and Issued use both, so
 * certificates from one maker share a key. Failures are recorded as non-fatal test failures, so a
 * test goes on after one.
 */
#include "tests/store/test_certificates.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace zyld::test {

// m_key is built from m_scratch, which must therefore be declared first; the parameter has been
// moved from by then.
CertificateMaker::CertificateMaker(fs::path scratch)
    : m_scratch(std::move(scratch)), m_key(m_scratch / "maker.key") {
    fs::create_directories(m_scratch);
    EXPECT_TRUE(RunRealTool({"genrsa", "-out", m_key.string(), "1024"}));
    // A configuration of its own: a Windows tool has no default one.
    WriteFile(Config(), "[req]\ndistinguished_name = dn\n[dn]\n");
}

void CertificateMaker::SelfSigned(const fs::path& der, const std::string& subject) const {
    fs::create_directories(der.parent_path());
    EXPECT_TRUE(
        RunRealTool({"req", "-x509", "-utf8", "-key", m_key.string(), "-subj", subject, "-days",
                     "30", "-config", Config().string(), "-outform", "DER", "-out", der.string()}));
    // Also asks for the file itself, since later steps depend on it and not on the tool's answer.
    EXPECT_TRUE(fs::exists(der)) << subject;
}

// Makes the issuer first, as a self-signed certificate, then signs the subject's with it. Both use
// the same key, and authority.pem is written anew on each call.
void CertificateMaker::Issued(const fs::path& der, const std::string& subject,
                              const std::string& issuer) const {
    const fs::path authority = m_scratch / "authority.pem";
    EXPECT_TRUE(
        RunRealTool({"req", "-x509", "-utf8", "-key", m_key.string(), "-subj", issuer, "-days",
                     "30", "-config", Config().string(), "-out", authority.string()}));
    fs::create_directories(der.parent_path());
    EXPECT_TRUE(
        RunRealTool({"req", "-x509", "-utf8", "-key", m_key.string(), "-subj", subject, "-CA",
                     authority.string(), "-CAkey", m_key.string(), "-days", "30", "-config",
                     Config().string(), "-outform", "DER", "-out", der.string()}));
    EXPECT_TRUE(fs::exists(der)) << subject;
}

std::string CertificateMaker::NotAfter(const fs::path& der) {
    // The tool writes its answer to a file beside the certificate, which is deleted once read.
    const fs::path text = der.string() + ".enddate";
    RunRealTool({"x509", "-inform", "DER", "-in", der.string(), "-noout", "-enddate", "-out",
                 text.string()});
    std::string line = ReadFile(text);
    fs::remove(text);
    const std::string prefix = "notAfter=";
    // Matches at the start only. Any other output gives an empty string, and the test's comparison
    // then fails.
    if (line.rfind(prefix, 0) != 0) return {};
    line.erase(0, prefix.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace zyld::test
