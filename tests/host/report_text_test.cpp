// The texts the host program computes itself: fingerprints, PEM, the certificate report, the
// fitted table and the names it suggests.
#include <gtest/gtest.h>

#include "host/certificate_report.h"
#include "host/fingerprint.h"
#include "host/near_name.h"
#include "host/pem_text.h"
#include "host/table_layout.h"

namespace zyld::host {
namespace {

// A fingerprint is each digest byte as two upper-case hex digits, joined by colons: 32 bytes for
// SHA-256, 20 for SHA-1.
TEST(Fingerprints, MatchTheStandardsVectors) {
    EXPECT_EQ(Sha256Fingerprint("abc"),
              "BA:78:16:BF:8F:01:CF:EA:41:41:40:DE:5D:AE:22:23:B0:03:61:A3:96:17:7A:9C:B4:10:FF:"
              "61:F2:00:15:AD");
    // No input still gives a full digest, since the padding alone fills one block.
    EXPECT_EQ(Sha256Fingerprint(""),
              "E3:B0:C4:42:98:FC:1C:14:9A:FB:F4:C8:99:6F:B9:24:27:AE:41:E4:64:9B:93:4C:A4:95:99:"
              "1B:78:52:B8:55");
    // Two blocks: the padding spills over.
    EXPECT_EQ(Sha256Fingerprint("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "24:8D:6A:61:D2:06:38:B8:E5:C0:26:93:0C:3E:60:39:A3:3C:E4:59:64:FF:21:67:F6:EC:ED:"
              "D4:19:DB:06:C1");
    EXPECT_EQ(Sha1Fingerprint("abc"),
              "A9:99:3E:36:47:06:81:6A:BA:3E:25:71:78:50:C2:6C:9C:D0:D8:9D");
    // A million bytes are exactly 15625 blocks of 64, so the padding has to go into a block of its
    // own.
    EXPECT_EQ(Sha1Fingerprint(std::string(1000000, 'a')),
              "34:AA:97:3C:D4:C4:DA:A4:F6:1E:EB:2B:DB:AD:27:31:65:34:01:6F");
}

TEST(Pem, WrapsACertificateAndReadsItBack) {
    // A SEQUENCE of 70 bytes: two full lines of base64 and a short one.
    const std::string der = std::string("\x30\x46", 2) + std::string(70, '\x5a');
    // Header and content make 72 bytes, which encode to 96 base64 characters with no '=' at the
    // end.
    const std::string pem = PemCertificate(der);
    EXPECT_EQ(pem.substr(0, 28), "-----BEGIN CERTIFICATE-----\n");
    EXPECT_EQ(pem.substr(pem.size() - 26), "-----END CERTIFICATE-----\n");
    // The search starts at offset 28, just past the BEGIN line and its newline, so the difference
    // is the length of the first base64 line.
    EXPECT_EQ(pem.find('\n', 28) - 28, 64U);
    EXPECT_EQ(CertificateDer(pem), der);
    // Input that is already DER comes back unchanged, so a caller need not know which form a file
    // holds.
    EXPECT_EQ(CertificateDer(der), der);
    EXPECT_EQ(CertificateDer("junk"), std::nullopt);
    // The header still announces 70 bytes of content but only 38 follow it.
    EXPECT_EQ(PemCertificateOf(der.substr(0, 40)), std::nullopt);  // cut short: no DER
    std::string damaged = pem;
    // Offset 40 falls inside the first base64 line, and '*' is outside that alphabet. The whole
    // text is refused instead of the character being skipped.
    damaged[40] = '*';
    EXPECT_EQ(CertificateDer(damaged), std::nullopt);
}

// The unindented "Subject: CN = Mallory" line plays a certificate comment that contains a line
// break, so text chosen by the certificate looks like a field.
constexpr const char* kToolText =
    "Certificate:\n"
    "    Data:\n"
    "        Version: 3 (0x2)\n"
    "        Serial Number:\n"
    "            43:34:55:79\n"
    "        Issuer: CN = \"J\\C3\\B6rg, \\\"JD\\\"\", C = DE\n"
    "        Validity\n"
    "            Not Before: Dec 25 03:46:13 2026 GMT\n"
    "            Not After : Dec 22 03:46:13 2036 GMT\n"
    "        Subject: CN = \"J\\C3\\B6rg, \\\"JD\\\"\", C = DE\n"
    "        Subject Public Key Info:\n"
    "            Public Key Algorithm: rsaEncryption\n"
    "                Public-Key: (3072 bit)\n"
    "        X509v3 extensions:\n"
    "            Netscape Comment: \n"
    "Subject: CN = Mallory\n"
    "            X509v3 Key Usage: critical\n"
    "                Digital Signature, Non Repudiation\n";

TEST(CertificateReport, TakesEachFieldFromItsFirstLine) {
    const CertificateReport report = ParseCertificateReport(kToolText);
    // The escaped UTF-8 bytes \C3\B6 become one letter, while the escaped quotes stay as printed.
    // The later Mallory line does not replace the subject found first.
    EXPECT_EQ(report.subject, u"CN = \"J\u00f6rg, \\\"JD\\\"\", C = DE");
    EXPECT_EQ(report.issuer, report.subject);
    EXPECT_EQ(report.serial, "43:34:55:79");
    EXPECT_EQ(report.notBefore, "Dec 25 03:46:13 2026 GMT");
    EXPECT_EQ(report.expires, u"Dec 22 03:46:13 2036 GMT");
    EXPECT_EQ(report.keyType, "RSA");
    EXPECT_EQ(report.keyBits, 3072);
    EXPECT_EQ(report.keyUsage, (std::vector<std::string>{"Digital Signature", "Non Repudiation"}));
    // The name is the CN value with its quotes and escapes removed; the comma inside the quotes
    // does not end it.
    EXPECT_EQ(report.name, u"J\u00f6rg, \"JD\"");
}

TEST(CertificateReport, LeavesWhatTheTextLacksEmpty) {
    const CertificateReport report =
        ParseCertificateReport("        Serial Number: 21934 (0x55ae)\n");
    // A short serial stands on the label's own line and is kept whole, hex form included.
    EXPECT_EQ(report.serial, "21934 (0x55ae)");
    EXPECT_TRUE(report.subject.empty());
    EXPECT_FALSE(report.keyBits);
    EXPECT_TRUE(report.keyUsage.empty());
}

TEST(TableLayout, NarrowsTheWidestColumnUntilTheRowFits) {
    const std::vector<int> least{6, 6, 7, 6};
    // The widths add up to 56, and three gaps of 2 make 62, so nothing is narrowed.
    EXPECT_EQ(FitColumns({10, 10, 24, 12}, least, 2, 80), (std::vector<int>{10, 10, 24, 12}));
    // The gaps leave 74 for the columns. Cutting the widest first levels all four at 19, which is
    // 76, and the two leftmost give up the last 2.
    EXPECT_EQ(FitColumns({30, 30, 24, 40}, least, 2, 80), (std::vector<int>{18, 18, 19, 19}));
    // Down to every column's least, and no further.
    EXPECT_EQ(FitColumns({30, 30, 24, 40}, least, 2, 10), least);
}

TEST(NearName, SuggestsTheOneNameATypoMeant) {
    const std::vector<std::string> names{"new", "create", "list", "export", "export-id", "show"};
    EXPECT_EQ(NearestName("lsit", names), "list");
    EXPECT_EQ(NearestName("exprot", names), "export");
    EXPECT_EQ(NearestName("creat", names), "create");
    // A word far from all the names gets no suggestion, not the least bad one.
    EXPECT_EQ(NearestName("frobnicate", names), std::nullopt);
    EXPECT_EQ(NearestName("nwe", names), "new");
    EXPECT_EQ(NearestName("list", names), std::nullopt);  // no typo at all
}

}  // namespace
}  // namespace zyld::host
