// An import proves its password on the key: a digital ID without a MAC gives its certificate to
// any password, and is not taken in with a wrong one.
#include <gtest/gtest.h>

#include "store/id_import.h"
#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

TEST(ImportPassword, IsProvenOnTheKeyEvenWithoutAMac) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    const fs::path key = sandbox.root() / "k.pem";
    const fs::path cert = sandbox.root() / "c.pem";
    test::MakeKeyAndCertificate(key, cert, "/CN=No Mac");
    const fs::path id = sandbox.root() / "nomac.p12";
    ASSERT_TRUE(
        test::RunRealTool({"pkcs12", "-export", "-in", cert.string(), "-inkey", key.string(),
                           "-nomac", "-certpbe", "NONE", "-out", id.string(), "-passout", "stdin"},
                          "right\n"));
    COpenSsl openSsl;
    EXPECT_FALSE(ReadIdCertificate(openSsl, W(id.string()), test::Secret(u"wrong")));
    const auto certificate = ReadIdCertificate(openSsl, W(id.string()), test::Secret(u"right"));
    ASSERT_TRUE(certificate);
    EXPECT_FALSE(test::ReadFile(test::fs::path(test::Utf8(certificate->path()))).empty());
}

}  // namespace
}  // namespace zyld
