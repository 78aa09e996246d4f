/*
 * Checks extraction of the certificate from a PKCS#12 file, and the password check on such files,
 * against the real tool. The fixture creates one digital ID in a sandbox; the tests add files of
 * other kinds, call the shared COpenSsl object and compare its output with what the helpers get
 * from the same file. Extraction and password check report 1 for success and 0 for failure, while
 * creation reports 0 for success. Except for the test on several certificates, the tests end by
 * counting temporary files, so failed calls must clean up too.
 */
#include <gtest/gtest.h>

#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// The space, the quotes and the trailing backslash are characters that command-line quoting easily
// alters.
constexpr const char* kPassword = "pass \"word\" \\";

class ExtractCertificate : public testing::Test {
protected:
    ExtractCertificate() {
        sandbox.InstallRealTool();
        openSsl = std::make_unique<COpenSsl>();
        // EXPECT rather than ASSERT, because the fatal assertions return from the function and
        // cannot stand in a constructor.
        EXPECT_EQ(openSsl->CreateSelfSignedID(W(Id().string()), test::Secret(kPassword), u"Jane",
                                              u"", u"", u"", u"", false, 0),
                  0);
    }

    fs::path Id() const { return sandbox.root() / "id.pfx"; }
    fs::path Out(const char* name = "out.cer") const { return sandbox.root() / name; }

    int Extract(const fs::path& out, const fs::path& id, const std::string& password) {
        return openSsl->ExtractCertificate(W(out.string()), W(id.string()), test::Secret(password));
    }

    // Only the random-state file of the object stays in the temporary folder.
    void ExpectNoTemporaryFilesLeft() const { EXPECT_EQ(sandbox.TempFiles().size(), 1u); }

    // Declared before openSsl and so destroyed after it: the sandbox is still there when the
    // object is torn down.
    Sandbox sandbox;
    std::unique_ptr<COpenSsl> openSsl;
};

TEST_F(ExtractCertificate, WritesTheToolsOwnDer) {
    EXPECT_EQ(Extract(Out(), Id(), kPassword), 1);
    EXPECT_EQ(test::ReadFile(Out()), test::CertificateDer(Id(), kPassword));
    ExpectNoTemporaryFilesLeft();
}

TEST_F(ExtractCertificate, WrongPasswordLeavesTheOutputUntouched) {
    EXPECT_EQ(Extract(Out(), Id(), "wrong"), 0);
    EXPECT_FALSE(fs::exists(Out()));
    // The second round starts with a file in place: a failed extraction must neither truncate nor
    // remove it.
    test::WriteFile(Out(), "kept");
    EXPECT_EQ(Extract(Out(), Id(), "wrong"), 0);
    EXPECT_EQ(test::ReadFile(Out()), "kept");
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
    ExpectNoTemporaryFilesLeft();
}

TEST_F(ExtractCertificate, UnreadableIdsGiveNothing) {
    test::WriteFile(Out("not-an-id.pfx"), "this is no PKCS#12 file");
    EXPECT_EQ(Extract(Out(), Out("not-an-id.pfx"), kPassword), 0);
    EXPECT_EQ(Extract(Out(), sandbox.root() / "missing.pfx", kPassword), 0);
    EXPECT_FALSE(fs::exists(Out()));
    ExpectNoTemporaryFilesLeft();
}

TEST_F(ExtractCertificate, OpensLegacyEncryptedIds) {
    const fs::path legacy = sandbox.root() / "legacy.p12";
    test::MakeLegacyId(legacy, "old secret");
    // Extract gives 0 for a missing file too, so a failed setup would otherwise look like a
    // refusal of the old encryption.
    ASSERT_TRUE(fs::exists(legacy));
    EXPECT_EQ(Extract(Out(), legacy, "old secret"), 1);
    EXPECT_EQ(openSsl->CheckPassword(W(legacy.string()), test::Secret(u"old secret")), 1);
    EXPECT_EQ(openSsl->CheckPassword(W(legacy.string()), test::Secret(u"wrong")), 0);
    ExpectNoTemporaryFilesLeft();
}

TEST_F(ExtractCertificate, TakesTheFirstOfSeveralCertificates) {
    const fs::path key = sandbox.root() / "k.pem";
    const fs::path cert = sandbox.root() / "c.pem";
    const fs::path extra = sandbox.root() / "extra.pem";
    test::MakeKeyAndCertificate(key, cert, "/CN=Holder");
    test::MakeKeyAndCertificate(sandbox.root() / "k2.pem", extra, "/CN=Other");
    const fs::path several = sandbox.root() / "several.p12";
    test::RunRealTool({"pkcs12", "-export", "-in", cert.string(), "-inkey", key.string(),
                       "-certfile", extra.string(), "-out", several.string(), "-passout", "stdin"},
                      "pw\n");
    ASSERT_EQ(Extract(Out(), several, "pw"), 1);
    const std::string printed = test::CertificatePem(several, "pw");
    const fs::path firstPem = sandbox.root() / "first.pem";
    // The text is cut to start at the first certificate, and x509 reads one certificate from its
    // input, so later ones are ignored. Without a BEGIN line find gives npos and substr throws,
    // which fails the test.
    test::WriteFile(firstPem, printed.substr(printed.find("-----BEGIN CERTIFICATE-----")));
    const fs::path firstDer = sandbox.root() / "first.der";
    test::RunRealTool(
        {"x509", "-in", firstPem.string(), "-outform", "DER", "-out", firstDer.string()});
    EXPECT_EQ(test::ReadFile(Out()), test::ReadFile(firstDer));
}

// Without a MAC the certificate comes out with any password: only the key tells.
TEST_F(ExtractCertificate, AFileWithoutAMacOpensOnlyWithThePasswordOfItsKey) {
    const fs::path key = sandbox.root() / "k.pem";
    const fs::path cert = sandbox.root() / "c.pem";
    test::MakeKeyAndCertificate(key, cert, "/CN=No Mac");
    const fs::path id = sandbox.root() / "nomac.p12";
    // -certpbe NONE leaves the certificate unencrypted and -nomac drops the integrity check, while
    // the key stays encrypted with the password "right".
    ASSERT_TRUE(
        test::RunRealTool({"pkcs12", "-export", "-in", cert.string(), "-inkey", key.string(),
                           "-nomac", "-certpbe", "NONE", "-out", id.string(), "-passout", "stdin"},
                          "right\n"));
    EXPECT_EQ(openSsl->CheckPassword(W(id.string()), test::Secret(u"right")), 1);
    // The near misses differ in case or by a trailing space, so folding or trimming the password
    // would be noticed.
    for (const char16_t* wrong : {u"wrong", u"Right", u"right "}) {
        EXPECT_EQ(openSsl->CheckPassword(W(id.string()), test::Secret(wrong)), 0);
    }
    ExpectNoTemporaryFilesLeft();
}

TEST_F(ExtractCertificate, CheckPasswordLeavesNoFileBehind) {
    EXPECT_EQ(openSsl->CheckPassword(W(Id().string()), test::Secret(kPassword)), 1);
    EXPECT_EQ(openSsl->CheckPassword(W(Id().string()), test::Secret(u"wrong")), 0);
    EXPECT_EQ(openSsl->CheckPassword(W(Id().string()), test::Secret(u"")), 0);
    ExpectNoTemporaryFilesLeft();
}

}  // namespace
}  // namespace zyld
