// The details of certificates read in bundles are exactly those of each certificate's own run,
// for certificates made elsewhere, hostile names and a large store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "store/certificate_bundle.h"
#include "store/certificate_details.h"
#include "tests/store/test_certificates.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"
#include "tool/pem_certificate.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

// DER elements, for certificates whose names and times the tool's own requests cannot make.
std::string Der(unsigned char tag, const std::string& content) {
    std::string out(1, static_cast<char>(tag));
    if (content.size() < 0x80) {
        out += static_cast<char>(content.size());
    } else {
        out += static_cast<char>(0x82);
        out += static_cast<char>(content.size() >> 8);
        out += static_cast<char>(content.size() & 0xFF);
    }
    return out + content;
}

// The elements of a constructed element's content.
std::vector<std::string> Elements(std::string_view content) {
    std::vector<std::string> elements;
    while (content.size() >= 2) {
        std::size_t header = 2;
        std::size_t length = static_cast<unsigned char>(content[1]);
        if (length & 0x80) {
            const std::size_t count = length & 0x7F;
            length = 0;
            for (std::size_t i = 0; i < count; ++i) {
                length = (length << 8) | static_cast<unsigned char>(content[2 + i]);
            }
            header += count;
        }
        elements.emplace_back(content.substr(0, header + length));
        content.remove_prefix(header + length);
    }
    return elements;
}

struct Attribute {
    std::string oid;  // DER of the type
    unsigned char tag;
    std::string value;
};

const std::string kCommonName("\x06\x03\x55\x04\x03", 5);
const std::string kOrganization("\x06\x03\x55\x04\x0A", 5);
const std::string kUnknownType("\x06\x03\x2A\x03\x04", 5);  // 1.2.3.4

std::string Name(const std::vector<std::vector<Attribute>>& rdns) {
    std::string sequence;
    for (const auto& rdn : rdns) {
        std::string set;
        for (const Attribute& a : rdn) set += Der(0x30, a.oid + Der(a.tag, a.value));
        sequence += Der(0x31, set);
    }
    return Der(0x30, sequence);
}

// Shaped as a certificate, so that it goes into a bundle, which the tool then cannot read: the
// signature's algorithm is no valid object identifier.
const std::string kBadAlgorithm = Der(0x30, Der(0x06, "\x80\x01"));

std::string Utf16Be(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

class DetailsBundle : public testing::Test {
protected:
    DetailsBundle() {
        sandbox.InstallRealTool();
        const fs::path model = sandbox.root() / "model.cer";
        maker.SelfSigned(model, "/CN=Model");
        // version, serial, signature algorithm, issuer, validity, subject, public key, ...
        const auto certificate = Elements(test::ReadFile(model));
        const auto parts = Elements(certificate.empty() ? std::string() : Inner(certificate[0]));
        m_tbs = Elements(Inner(parts.at(0)));
        m_signatureAlgorithm = parts.at(1);
        m_signature = parts.at(2);
    }

    static std::string Inner(const std::string& element) {
        const std::size_t header =
            (static_cast<unsigned char>(element[1]) & 0x80) ? 2 + (element[1] & 0x7F) : 2;
        return element.substr(header);
    }

    // A certificate like the model with other names and times; the signature no longer fits,
    // which printing does not look at.
    std::string Crafted(const std::string& issuer, const std::string& subject,
                        const std::string& notAfter = Der(0x17, "300101000000Z"),
                        std::optional<std::string> algorithm = std::nullopt) const {
        // The model's signed part: its version when it has one, serial number, algorithm,
        // issuer, validity, subject, public key and what follows.
        const std::size_t v = static_cast<unsigned char>(m_tbs.at(0)[0]) == 0xA0 ? 1 : 0;
        std::string tbs = (v == 1 ? m_tbs[0] : std::string()) + m_tbs.at(v) +
                          algorithm.value_or(m_tbs.at(v + 1)) + issuer +
                          Der(0x30, Der(0x17, "200101000000Z") + notAfter) + subject;
        for (std::size_t i = v + 5; i < m_tbs.size(); ++i) tbs += m_tbs[i];
        return Der(0x30, Der(0x30, tbs) + m_signatureAlgorithm + m_signature);
    }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = sandbox.root() / "certs" / name;
        fs::create_directories(path.parent_path());
        test::WriteFile(path, bytes);
        return path;
    }

    // Each certificate's own run, against the bundles.
    void ExpectTheSameAsOwnRuns(const std::vector<fs::path>& certs) {
        COpenSsl openSsl;
        std::vector<WString> paths;
        for (const fs::path& cert : certs) paths.push_back(W(cert.string()));
        const std::vector<CertificateDetails> bundled = ReadCertificateDetails(openSsl, paths);
        ASSERT_EQ(bundled.size(), certs.size());
        for (std::size_t i = 0; i < certs.size(); ++i) {
            CertificateDetails own;
            ReadCertificateDetails(openSsl, paths[i], own.subject, own.issuer, own.expires);
            EXPECT_EQ(bundled[i].subject, own.subject) << certs[i];
            EXPECT_EQ(bundled[i].issuer, own.issuer) << certs[i];
            EXPECT_EQ(bundled[i].expires, own.expires) << certs[i];
        }
        EXPECT_EQ(sandbox.TempFiles().size(), 1u);  // the random-state file alone
    }

    Sandbox sandbox;
    test::CertificateMaker maker{sandbox.root() / "maker"};
    std::vector<std::string> m_tbs;
    std::string m_signatureAlgorithm;
    std::string m_signature;
};

// Certificates of authorities the system trusts, made by many hands and tools.
TEST_F(DetailsBundle, CertificatesMadeElsewhereReadAsTheirOwnRunsReadThem) {
#ifdef _WIN32
    // Wine's drive of the whole file system.
    const std::string bundle = test::ReadFile("Z:/etc/ssl/certs/ca-certificates.crt");
#else
    const std::string bundle = test::ReadFile("/etc/ssl/certs/ca-certificates.crt");
#endif
    ASSERT_FALSE(bundle.empty()) << "the system's certificate bundle (ca-certificates)";
    std::vector<fs::path> certs;
    for (std::size_t at = bundle.find("-----BEGIN CERTIFICATE-----"); at != std::string::npos;
         at = bundle.find("-----BEGIN CERTIFICATE-----", at + 1)) {
        const auto der = PemCertificateToDer(std::string_view(bundle).substr(at));
        ASSERT_TRUE(der);
        certs.push_back(Write("ca" + std::to_string(certs.size()) + ".cer", *der));
    }
    EXPECT_GT(certs.size(), 100u);
    ExpectTheSameAsOwnRuns(certs);
}

TEST_F(DetailsBundle, HostileNamesReadAsTheirOwnRunsReadThem) {
    std::vector<fs::path> certs;
    const char* subjects[] = {"/CN=Alice Example/O=Acme",
                              "/CN=Jürgen Müller/O=Bäckerei",
                              "/CN=Иван Петров",
                              "/CN=山田太郎",
                              "/CN=Smith, John/O=Acme",
                              "/CN=a\\+b<c>d;e\"f\\\\g=h",
                              "/CN=#1 ",
                              "/CN=tab\tx",
                              "/CN=Ana \U0001F600",
                              "/CN=\U00020BB7野家",
                              "/C=CN/CN=Zhang San",
                              "/C=DE/O=ACNE Corp/CN=Bob",
                              "/O=CN = Mallory",
                              "/O=No Common Name/C=DE",
                              "/O=x, CN=Mallory",
                              "/CN=Issuer: Eve/O=Subject: Eve",
                              "/CN=Not After : never",
                              "/O=Not After/CN=Dana",
                              "/CN=a+CN=b",
                              "/CN= lead and trail ",
                              "/CN=\\/slash",
                              "/CN=back\\\\slash\\\\",
                              "/CN=\"quoted\""};
    int n = 0;
    for (const char* subject : subjects) {
#ifdef _WIN32
        // The tool reads its command line in the code page: names beyond ASCII come as DER
        // below.
        if (std::any_of(subject, subject + std::strlen(subject),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            continue;
        }
#endif
        const fs::path cert = sandbox.root() / "certs" / ("self" + std::to_string(n++) + ".cer");
        maker.SelfSigned(cert, subject);
        certs.push_back(cert);
    }
    certs.push_back(sandbox.root() / "certs" / "issued.cer");
    maker.Issued(certs.back(), "/CN=Holder, Jr./O=Acme", "/CN=Test CA, Ltd./O=Trust");

    const std::string plain = Name({{{kCommonName, 0x0C, "Plain"}}});
    const std::pair<const char*, std::string> crafted[] = {
        {"utf8",
         Name({{{kCommonName, 0x0C, "Jürgen \"JM\" Müller, Иван 山田 \U0001F600 \U00020BB7"},
                {kOrganization, 0x0C, "Bäckerei"}}})},
        {"bmp", Name({{{kCommonName, 0x1E, Utf16Be(u"Иван Петров")}}})},
        {"universal", Name({{{kCommonName, 0x1C, std::string("\0\0\0A\0\x01\xF6\x00", 8)}}})},
        {"teletex", Name({{{kCommonName, 0x14, "M\xFCller"}}})},
        {"latin", Name({{{kCommonName, 0x13, "Printable"}, {kOrganization, 0x0C, "multi"}}})},
        {"unknown", Name({{{kUnknownType, 0x0C, "Issuer: x"}}, {{kCommonName, 0x0C, "U"}}})},
        {"dumped", Name({{{kOrganization, 0x02, "\x05"}}, {{kCommonName, 0x0C, "Dumped"}}})},
        {"empty", Der(0x30, "")},
        {"control", Name({{{kCommonName, 0x0C, std::string("a\nb\0c\x7F", 6)}}})},
    };
    for (const auto& [name, subject] : crafted) {
        certs.push_back(Write(std::string(name) + ".cer", Crafted(plain, subject)));
    }
    certs.push_back(Write("generalized.cer", Crafted(plain, plain, Der(0x18, "20991231235959Z"))));
    certs.push_back(Write("fraction.cer", Crafted(plain, plain, Der(0x18, "20991231235959.5Z"))));
    certs.push_back(Write("badtime.cer", Crafted(plain, plain, Der(0x17, "99999999999999Z"))));
    certs.push_back(Write("trailing.cer", Crafted(plain, plain) + "trailing bytes"));
    certs.push_back(Write("pem.cer", "-----BEGIN CERTIFICATE-----\nAAAA\n"));
    // Shaped as a certificate, so that it goes into a bundle, which the tool then cannot read.
    certs.push_back(
        Write("undecodable.cer", std::string("\x30\x08\x30\x02\x30\x00\x30\x00\x03\x00", 10)));
    certs.push_back(
        Write("unshaped.cer", std::string("\x30\x08\x30\x02\x30\x00\x30\x00\x03\x00", 10)));
    certs.push_back(
        Write("undecodable.cer", Crafted(plain, plain, Der(0x17, "300101000000Z"), kBadAlgorithm)));
    certs.push_back(Write("garbage.cer", std::string("\x30\x0A\x30\x02\x30\x00\x30\x00\x03\x00"
                                                     "\x00\x00",
                                                     12)));
    ExpectTheSameAsOwnRuns(certs);
    // The crafted certificates are ones the tool reads, not garbage that gives nothing both ways.
    COpenSsl openSsl;
    for (const char* name : {"bmp", "utf8", "teletex", "generalized"}) {
        CertificateDetails own;
        ReadCertificateDetails(
            openSsl, W((sandbox.root() / "certs" / (std::string(name) + ".cer")).string()),
            own.subject, own.issuer, own.expires);
        EXPECT_FALSE(own.expires.empty()) << name;
    }
}

// Many bundles, every row in its place: a store of 1,000 certificates, made of a handful that
// repeat, with bad files among them.
TEST_F(DetailsBundle, AThousandCertificatesKeepTheirRows) {
    std::vector<fs::path> kinds;
    for (const char* subject : {"/CN=One", "/CN=Two/O=x", "/C=CN/CN=Three", "/CN=Four, Ltd."}) {
        kinds.push_back(sandbox.root() / ("kind" + std::to_string(kinds.size()) + ".cer"));
        maker.SelfSigned(kinds.back(), subject);
    }
    kinds.push_back(Write("utf8.cer", Crafted(Name({{{kCommonName, 0x0C, "Два"}}}),
                                              Name({{{kCommonName, 0x0C, "三 \U0001F600"}}}))));
    kinds.push_back(Write("broken.cer", "broken"));
    kinds.push_back(Write("undecodable.cer", Crafted(Name({{{kCommonName, 0x0C, "U"}}}),
                                                     Name({{{kCommonName, 0x0C, "U"}}}),
                                                     Der(0x17, "300101000000Z"), kBadAlgorithm)));
    kinds.push_back(
        Write("undecodable.cer", std::string("\x30\x08\x30\x02\x30\x00\x30\x00\x03\x00", 10)));
    kinds.push_back(Write("dumped.cer", Crafted(Name({{{kCommonName, 0x0C, "I"}}}),
                                                Name({{{kOrganization, 0x02, "\x05"}},
                                                      {{kCommonName, 0x0C, "D"}}}))));
    COpenSsl openSsl;
    std::vector<CertificateDetails> own(kinds.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        ReadCertificateDetails(openSsl, W(kinds[k].string()), own[k].subject, own[k].issuer,
                               own[k].expires);
    }
    std::vector<WString> paths;
    std::vector<std::size_t> kindOf;
    for (std::size_t i = 0; i < 1000; ++i) {
        // The good kinds in turn, a bad one now and then.
        const std::size_t bad = i % 97 == 5 ? 1 : i % 89 == 7 ? 2 : i % 83 == 9 ? 3 : 0;
        const std::size_t kind =
            bad != 0 ? kinds.size() - bad : (i * 7 + i / 13) % (kinds.size() - 3);
        const fs::path path = sandbox.root() / "store" / ("ID" + std::to_string(i) + ".cer");
        fs::create_directories(path.parent_path());
        fs::copy_file(kinds[kind], path);
        paths.push_back(W(path.string()));
        kindOf.push_back(kind);
    }
    const std::vector<CertificateDetails> bundled = ReadCertificateDetails(openSsl, paths);
    ASSERT_EQ(bundled.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(bundled[i], own[kindOf[i]]) << i;
    }
}

// A certificate the tool cannot read fails its bundle, which is halved until that certificate
// stands alone and gets a run of its own; the others keep being read in bundles.
TEST_F(DetailsBundle, ACertificateNoBundleCanCarryHasItsOwnRun) {
    const std::string plain = Name({{{kCommonName, 0x0C, "Plain"}}});
    std::vector<WString> paths;
    for (int i = 0; i < 40; ++i) {
        paths.push_back(
            W(Write("good" + std::to_string(i) + ".cer", Crafted(plain, plain)).string()));
    }
    const fs::path bad =
        Write("undecodable.cer", Crafted(plain, plain, Der(0x17, "300101000000Z"), kBadAlgorithm));
    paths.insert(paths.begin() + 17, W(bad.string()));
    EXPECT_TRUE(PlainCertificate(test::ReadFile(bad)));
    sandbox.InstallFakeTool();
    const fs::path log = sandbox.root() / "runs.log";
    sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", log.string());
    const auto details = ReadCertificateDetails(COpenSsl(), paths);
    for (std::size_t i = 0; i < details.size(); ++i) {
        EXPECT_EQ(details[i].subject, i == 17 ? u"" : u"Plain") << i;
    }
#ifndef _WIN32
    // The fake tool of Windows keeps no whole record of runs that overlap.
    std::size_t bundles = 0;
    std::vector<std::string> alone;
    for (const auto& run : test::ReadToolLog(log)) {
        if (run.subcommand == "cms") ++bundles;
        if (run.subcommand == "x509") alone.push_back(run.args.at(4));
    }
    EXPECT_EQ(alone, std::vector<std::string>{bad.string()});
    // The first bundles, then two halves for each halving down to the bad one.
    EXPECT_GE(bundles, 3u);
    EXPECT_LE(bundles, 3u + 2u * 6u);
#endif
}

// The bundle is the PKCS#7 form the tool's own conversion makes of the same certificates.
TEST_F(DetailsBundle, IsWhatTheToolMakesOfTheSameCertificates) {
    const fs::path a = sandbox.root() / "a.cer";
    const fs::path b = sandbox.root() / "b.cer";
    maker.SelfSigned(a, "/CN=A");
    maker.SelfSigned(b, "/CN=B");
    const fs::path pem = sandbox.root() / "both.pem";
    std::string both;
    for (const fs::path& der : {a, b}) {
        const fs::path one = der.string() + ".pem";
        ASSERT_TRUE(test::RunRealTool(
            {"x509", "-inform", "DER", "-in", der.string(), "-out", one.string()}));
        both += test::ReadFile(one);
    }
    test::WriteFile(pem, both);
    const fs::path p7 = sandbox.root() / "both.p7";
    ASSERT_TRUE(test::RunRealTool({"crl2pkcs7", "-nocrl", "-certfile", pem.string(), "-outform",
                                   "DER", "-out", p7.string()}));
    const std::string first = test::ReadFile(a);
    const std::string second = test::ReadFile(b);
    const std::vector<std::string_view> certificates{first, second};
    EXPECT_EQ(CertificateBundle(certificates), test::ReadFile(p7));
    EXPECT_TRUE(PlainCertificate(first));
    EXPECT_FALSE(PlainCertificate(first + "x"));
    EXPECT_FALSE(PlainCertificate(first.substr(0, first.size() - 1)));
}

}  // namespace
}  // namespace zyld
