/*
 * Checks the conversion of a PEM certificate file to DER, and DecodeBase64 by itself.
 * TestCertificate has the real tool make one key and certificate, whose DER form is the reference
 * the output must equal byte for byte. The parameterised cases alter that PEM text or replace it,
 * and each starts with an output file in place, so a refused input can be seen to leave it as it
 * was.
 */
#include <gtest/gtest.h>

#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"
#include "tool/pem_certificate.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// A certificate made once by the real tool, in PEM and DER.
struct Certificate {
    std::string pem;
    std::string der;
    std::string key;
};

// The lambda runs on the first call and the result is kept for the whole run. It stores file
// contents, not paths, because its sandbox ends with the lambda.
const Certificate& TestCertificate() {
    static const Certificate certificate = [] {
        Sandbox sandbox;
        const fs::path key = sandbox.root() / "k.pem";
        const fs::path pem = sandbox.root() / "c.pem";
        const fs::path der = sandbox.root() / "c.der";
        test::MakeKeyAndCertificate(key, pem, "/CN=Convert");
        test::RunRealTool({"x509", "-in", pem.string(), "-outform", "DER", "-out", der.string()});
        return Certificate{test::ReadFile(pem), test::ReadFile(der), test::ReadFile(key)};
    }();
    return certificate;
}

struct ConvertCase {
    const char* name;
    // A function and not a string, so that the certificate is made when a test runs, not while the
    // parameter list is being set up.
    std::string (*input)();
    bool converted;
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class ConvertPemToDer : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertPemToDer, WritesDerOnlyForACertificate) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    COpenSsl openSsl;
    const fs::path in = sandbox.root() / "in.txt";
    const fs::path out = sandbox.root() / "out.cer";
    test::WriteFile(in, GetParam().input());
    // Stands for an older output: a refused input must leave these bytes, a converted one must
    // replace them.
    test::WriteFile(out, "kept");
    EXPECT_EQ(openSsl.ConvertPemToDer(W(in.string()), W(out.string())),
              GetParam().converted ? 1 : 0);
    EXPECT_EQ(test::ReadFile(out), GetParam().converted ? TestCertificate().der : "kept");
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
    EXPECT_EQ(sandbox.TempFiles().size(), 1u);
}

const std::string kHeader = "-----BEGIN CERTIFICATE-----";

// Text before the header and blocks after the certificate are allowed, but a zero byte ahead of
// the header is refused; the explicit length 3 keeps that byte in the string. The NotASequence
// body is sixteen characters, four full base64 groups, and still refused, so decodable text is not
// enough.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvertPemToDer,
    testing::Values(
        ConvertCase{"Pem", [] { return TestCertificate().pem; }, true},
        ConvertCase{"LinesBefore",
                    [] { return "Bag Attributes\n    localKeyID: 01\n" + TestCertificate().pem; },
                    true},
        ConvertCase{"KeyBlockBefore", [] { return TestCertificate().key + TestCertificate().pem; },
                    true},
        ConvertCase{"LaterBlocksIgnored",
                    [] { return TestCertificate().pem + TestCertificate().key; }, true},
        ConvertCase{"Der", [] { return TestCertificate().der; }, false},
        ConvertCase{"ZeroByteBeforeHeader",
                    [] { return std::string("x\0y", 3) + TestCertificate().pem; }, false},
        ConvertCase{"LowerCaseHeader",
                    [] { return std::string("-----begin certificate-----\nAAAA\n"); }, false},
        ConvertCase{"HeaderAlone", [] { return kHeader; }, false},
        ConvertCase{"NotBase64", [] { return kHeader + "\n!!!!\n-----END CERTIFICATE-----\n"; },
                    false},
        ConvertCase{"NotASequence",
                    [] { return kHeader + "\nAQIDBAUGBwgJCgsM\n-----END CERTIFICATE-----\n"; },
                    false},
        ConvertCase{"CarriageReturns",
                    [] {
                        std::string pem;
                        for (const char c : TestCertificate().pem) {
                            if (c == '\n') pem += '\r';
                            pem += c;
                        }
                        return pem;
                    },
                    true},
        ConvertCase{"NoEndLine",
                    [] {
                        const std::string pem = TestCertificate().pem;
                        return pem.substr(0, pem.find("-----END"));
                    },
                    false},
        ConvertCase{"BodyCutShort",
                    [] {
                        const std::string pem = TestCertificate().pem;
                        const auto end = pem.find("-----END");
                        // Drops the ten characters ahead of the END line, the line break and nine
                        // of the body, and keeps the END line itself.
                        return pem.substr(0, end - 10) + pem.substr(end);
                    },
                    false},
        ConvertCase{"Empty", [] { return std::string(); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Base64, DecodesGroupsWithAndWithoutPadding) {
    EXPECT_EQ(DecodeBase64("TWFu"), "Man");
    EXPECT_EQ(DecodeBase64("TWE="), "Ma");
    EXPECT_EQ(DecodeBase64("TQ=="), "M");
    // White space may fall inside a group: without it the text is TWFuTQ==, read as TWFu for Man
    // and TQ== for M.
    EXPECT_EQ(DecodeBase64(" TW\r\nFu\tTQ==\n"), "ManM");
    // Refused are groups of fewer than four characters, data after padding, padding in the middle
    // or with too little data, and foreign characters.
    for (const char* broken : {"TWF", "TQ=", "T===", "TQ==TWFu", "TW=u", "TWF!", "===="}) {
        EXPECT_FALSE(DecodeBase64(broken)) << broken;
    }
}

TEST(ConvertPemToDerFiles, MissingInputGivesNothing) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    COpenSsl openSsl;
    const fs::path out = sandbox.root() / "out.cer";
    EXPECT_EQ(openSsl.ConvertPemToDer(W((sandbox.root() / "missing").string()), W(out.string())),
              0);
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace zyld
