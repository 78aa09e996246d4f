/*
 * Checks how the subject, issuer and expiry shown for a certificate are obtained by running the
 * OpenSSL command-line tool and reading what it prints. Most tests share a fixture that installs
 * the real tool in a sandbox, prepares the store folder and then creates the COpenSsl object, in
 * that order. They write certificates into the store's Certs folder, read them back one at a time
 * or as a batch, and look for leftover temporary files. The last test installs a fake tool that
 * logs its calls, to pin down the exact command line.
 */
#include "store/certificate_details.h"

#include <gtest/gtest.h>

#include "store/store_paths.h"
#include "tests/store/test_certificates.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

class CertificateDetailsTest : public testing::Test {
protected:
    void SetUp() override {
        m_sandbox.InstallRealTool();
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on to
        // dereference an empty m_openSsl.
        ASSERT_EQ(PrepareStoreFolder(m_storeFolder), 1);
        // Held in an optional because members are constructed before SetUp runs, while this object
        // must come after the tool and the store folder are in place.
        m_openSsl.emplace();
    }

    struct Texts {
        std::string subject = "kept subject";
        std::string issuer = "kept issuer";
        std::string expires = "kept expiry";
    };

    // The three outputs start with recognisable texts, so a test can tell an output that was left
    // alone from one that was emptied or overwritten.
    Texts Read(const fs::path& cert) {
        WString subject = u"kept subject";
        WString issuer = u"kept issuer";
        WString expires = u"kept expiry";
        ReadCertificateDetails(*m_openSsl, W(cert.string()), subject, issuer, expires);
        return {Utf8(subject), Utf8(issuer), Utf8(expires)};
    }

    fs::path Cert(const std::string& name) const {
        return m_sandbox.StoreFolder() / "Certs" / name;
    }

    Sandbox m_sandbox;
    WString m_storeFolder;
    std::optional<COpenSsl> m_openSsl;
    // Must stay declared after m_sandbox, since members are initialised in order of declaration
    // and this one takes its folder from the sandbox.
    test::CertificateMaker m_maker{m_sandbox.root() / "maker"};
};

struct NameCase {
    const char* label;
    const char* subject;  // as the tool's -subj takes it
    const char* name;     // nullptr: the outputs keep what they had
};

// gtest finds this through the argument's namespace and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class SelfSignedName : public CertificateDetailsTest,
                       public testing::WithParamInterface<NameCase> {};

TEST_P(SelfSignedName, ShowsTheCommonNameForSubjectAndIssuer) {
    const fs::path cert = Cert("c.cer");
    m_maker.SelfSigned(cert, GetParam().subject);
    const Texts texts = Read(cert);
    // A certificate without a common name is still readable: both names stay as they were, but the
    // expiry below is expected to be filled in.
    if (GetParam().name == nullptr) {
        EXPECT_EQ(texts.subject, "kept subject");
        EXPECT_EQ(texts.issuer, "kept issuer");
    } else {
        EXPECT_EQ(texts.subject, GetParam().name);
        EXPECT_EQ(texts.issuer, GetParam().name);
    }
    EXPECT_EQ(texts.expires, test::CertificateMaker::NotAfter(cert));
    EXPECT_EQ(m_sandbox.TempFiles().size(), 1u);  // the random-state file alone
}

// The subjects go through two layers of escaping. In SpecialCharacters the tool receives a\+b and
// f\\g, and its -subj syntax drops one backslash from each, leaving a+b and f\g. The CN cases
// guard against searching for the letters alone: a country code CN, the word ACNE and an
// organisation whose value reads "CN = Mallory" must not be taken for a common name.
INSTANTIATE_TEST_SUITE_P(
    RealTool, SelfSignedName,
    testing::Values(NameCase{"Ascii", "/CN=Alice Example/O=Acme", "Alice Example"},
                    NameCase{"Accented", "/CN=Jürgen Müller/O=Bäckerei", "Jürgen Müller"},
                    NameCase{"Cyrillic", "/CN=Иван Петров", "Иван Петров"},
                    NameCase{"Cjk", "/CN=山田太郎", "山田太郎"},
                    NameCase{"Comma", "/CN=Smith, John/O=Acme", "Smith, John"},
                    NameCase{"AccentedComma", "/CN=Müller, Jürgen", "Müller, Jürgen"},
                    NameCase{"SpecialCharacters", "/CN=a\\+b<c>d;e\"f\\\\g=h", "a+b<c>d;e\"f\\g=h"},
                    NameCase{"LeadingHashAndBlank", "/CN=#1 ", "#1 "},
                    NameCase{"ControlCharacter", "/CN=tab\tx", "tab\tx"},
                    NameCase{"Emoji", "/CN=Ana \U0001F600", "Ana \U0001F600"},
                    NameCase{"CjkExtensionB", "/CN=\U00020BB7野家", "\U00020BB7野家"},
                    NameCase{"CountryCodeCnFirst", "/C=CN/CN=Zhang San", "Zhang San"},
                    NameCase{"CnInsideAWord", "/C=DE/O=ACNE Corp/CN=Bob", "Bob"},
                    NameCase{"CnInsideAValue", "/O=CN = Mallory", nullptr},
                    NameCase{"NoCommonName", "/O=No Common Name/C=DE", nullptr}),
    [](const auto& nameCase) { return std::string(nameCase.param.label); });

TEST_F(CertificateDetailsTest, IssuerIsTheAuthoritysCommonName) {
    const fs::path cert = Cert("issued.cer");
    // Self-signed certificates carry the same name twice, so a mix-up of subject and issuer would
    // go unnoticed there. Here the two differ, and the issuer also holds a comma that must not end
    // the name.
    m_maker.Issued(cert, "/CN=Holder/O=Acme", "/CN=Test CA, Ltd./O=Trust");
    const Texts texts = Read(cert);
    EXPECT_EQ(texts.subject, "Holder");
    EXPECT_EQ(texts.issuer, "Test CA, Ltd.");
}

TEST_F(CertificateDetailsTest, UnreadableCertificatesChangeNothingAndLeaveNoFile) {
    test::WriteFile(Cert("garbage.cer"), "this is no certificate at all");
    // One file does not exist and the other is not a certificate. In both cases the expiry is kept
    // too, unlike for a certificate that merely lacks a common name.
    for (const fs::path& cert : {Cert("missing.cer"), Cert("garbage.cer")}) {
        const Texts texts = Read(cert);
        EXPECT_EQ(texts.subject, "kept subject");
        EXPECT_EQ(texts.issuer, "kept issuer");
        EXPECT_EQ(texts.expires, "kept expiry");
    }
    EXPECT_EQ(m_sandbox.TempFiles().size(), 1u);
}

TEST_F(CertificateDetailsTest, RowsKeepTheirOrderAndAFailingRunEmptiesOnlyItsOwn) {
    std::vector<WString> paths;
    std::vector<std::string> expected;
    for (int i = 0; i < 23; ++i) {
        const fs::path cert = Cert("id" + std::to_string(i) + ".cer");
        // Makes rows 3, 10 and 17 of the 23 unreadable, so failures stand between good rows. The
        // missing file added after the loop brings the list to 24.
        if (i % 7 == 3) {
            test::WriteFile(cert, "broken");
            expected.push_back("");
        } else {
            m_maker.SelfSigned(cert, "/CN=Holder " + std::to_string(i));
            expected.push_back("Holder " + std::to_string(i));
        }
        paths.push_back(W(cert.string()));
    }
    paths.push_back(W(Cert("missing.cer").string()));
    expected.push_back("");

    // The batch form returns one entry per path in the order given. Where the single form keeps
    // the caller's texts, a failed entry here is empty.
    const auto details = ReadCertificateDetails(*m_openSsl, paths);
    ASSERT_EQ(details.size(), expected.size());
    for (std::size_t i = 0; i < details.size(); ++i) {
        // Each holder's name contains its index, so a result that slipped to a neighbouring row
        // would be caught.
        EXPECT_EQ(Utf8(details[i].subject), expected[i]) << i;
        EXPECT_EQ(Utf8(details[i].issuer), expected[i]) << i;
        EXPECT_EQ(details[i].expires.empty(), expected[i].empty()) << i;
    }
    EXPECT_EQ(m_sandbox.TempFiles().size(), 1u);
}

TEST(CertificateDetailsRun, HasTheToolPrintNamesAndValidityInThePrivateTemporaryFolder) {
    Sandbox sandbox;
    sandbox.InstallFakeTool();
    const fs::path log = sandbox.root() / "tool.log";
    // Set before the read below, so that the run it starts is logged.
    sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", log.string());
    COpenSsl openSsl;
    test::CertificateMaker maker(sandbox.root() / "maker");
    // The blank in the name shows that the path reaches the tool as a single argument.
    const fs::path cert = sandbox.StoreFolder() / "Certs" / "-odd name.cer";
    maker.SelfSigned(cert, "/CN=Odd");

    WString subject;
    WString issuer;
    WString expires;
    ReadCertificateDetails(openSsl, W(cert.string()), subject, issuer, expires);
    EXPECT_EQ(subject, u"Odd");

    const auto runs = test::ReadToolLog(log);
    // One run has to supply all three texts.
    ASSERT_EQ(runs.size(), 1u);
    const auto& args = runs[0].args;
    ASSERT_EQ(args.size(), 13u);
    EXPECT_EQ(args[0], "x509");
    EXPECT_EQ(args[1], "-out");
    // The output file's name isn't fixed, so its folder is checked here and the ten arguments
    // after it are compared exactly.
    EXPECT_EQ(fs::path(args[2]).parent_path(), sandbox.TempFolder());
    const std::vector<std::string> rest(args.begin() + 3, args.end());
    EXPECT_EQ(rest, (std::vector<std::string>{
                        "-in", cert.string(), "-text", "-nameopt", "oneline,utf8", "-certopt",
                        "no_header,no_serial,no_sigdump,no_signame,no_extensions,no_version,"
                        "no_pubkey",
                        "-noout", "-inform", "DER"}));
    EXPECT_EQ(runs[0].cwd, sandbox.TempFolder().string());
    EXPECT_EQ(runs[0].input, "");
    // The output file must be gone once the texts have been read.
    EXPECT_FALSE(fs::exists(args[2]));
}

}  // namespace
}  // namespace zyld
