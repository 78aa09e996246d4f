/*
 * Checks the text of the request configuration the driver writes for the tool, byte for byte,
 * including tabs, CRLF line ends and block order. Each test passes subject fields and a usage
 * number through the fixture's helper, which has the driver write a file in the sandbox and hands
 * its content back. One test pins the whole file. The others search it for single lines, so a
 * change of layout shows in the first and a change of rule in the rest.
 */
#include <gtest/gtest.h>

#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;

class RequestConfig : public testing::Test {
protected:
    // Each call in a test uses the same path, so the text returned is that of the latest call only
    // if the driver replaces the file.
    std::string Write(const WString& cn, const WString& country, const WString& org,
                      const WString& unit, const WString& email, unsigned usage) {
        const WString path = W((sandbox.root() / "req.cnf").string());
        EXPECT_TRUE(openSsl.WriteRequestConfig(path, cn, country, org, unit, email, usage));
        return test::ReadFile(test::Utf8(path));
    }

    // Declared before the driver, so it is set up first and torn down last.
    Sandbox sandbox;
    COpenSsl openSsl;
};

TEST_F(RequestConfig, WritesEveryBlockInItsColumns) {
    // Two inputs are changed on the way: country "USA" is cut to "US", and usage 5 (4 + 1) becomes
    // nonRepudiation and digitalSignature.
    EXPECT_EQ(Write(u"Jane Doe", u"USA", u"Acme", u"Lab", u"jane@example.com", 5),
              "[req]\r\n"
              "default_md\t= md5\r\n"
              "distinguished_name = req_distinguished_name\r\n"
              "x509_extensions = v3_usr\r\n"
              "\r\n"
              "[req_distinguished_name]\r\n"
              "commonName\t\t\t= Jane Doe\r\n"
              "commonName_default\t\t= Jane Doe\r\n"
              "commonName_min\t\t\t= 1\r\n"
              "commonName_max\t\t\t= 64\r\n"
              "\r\n"
              "countryName\t\t\t= US\r\n"
              "countryName_default\t\t= US\r\n"
              "countryName_min\t\t\t= 2\r\n"
              "countryName_max\t\t\t= 2\r\n"
              "\r\n"
              "organizationName\t\t= Acme\r\n"
              "organizationName_default\t= Acme\r\n"
              "organizationName_min\t\t= 1\r\n"
              "organizationName_max\t\t= 128\r\n"
              "\r\n"
              "organizationalUnitName\t\t= Lab\r\n"
              "organizationalUnitName_default\t= Lab\r\n"
              "organizationalUnitName_min\t= 1\r\n"
              "organizationalUnitName_max\t= 128\r\n"
              "\r\n"
              "emailAddress\t\t\t= jane@example.com\r\n"
              "emailAddress_default\t\t= jane@example.com\r\n"
              "emailAddress_min\t\t= 1\r\n"
              "emailAddress_max\t\t= 128\r\n"
              "\r\n"
              "[v3_usr]\r\n"
              "keyUsage = nonRepudiation, digitalSignature\r\n");
}

TEST_F(RequestConfig, LeavesOutEmptyFieldsAndShortCountries) {
    const std::string onlyName = Write(u"", u"U", u"", u"", u"", 0);
    EXPECT_EQ(onlyName.find("countryName"), std::string::npos);
    // This prefix covers both organizationName and organizationalUnitName.
    EXPECT_EQ(onlyName.find("organization"), std::string::npos);
    EXPECT_EQ(onlyName.find("emailAddress"), std::string::npos);
    // The common name differs from the other fields: its block stays even when empty, with nothing
    // after the equals sign.
    EXPECT_NE(onlyName.find("commonName_default\t\t= \r\n"), std::string::npos);
    EXPECT_NE(Write(u"x", u"us", u"", u"", u"", 0).find("countryName_default\t\t= us\r\n"),
              std::string::npos);
}

TEST_F(RequestConfig, EscapesWhatTheToolWouldReadOtherwise) {
    // Line breaks must come out as a backslash and a letter, since a real one would end the value
    // and start a new line of configuration. The ö is expected as its two UTF-8 bytes.
    const std::string config = Write(u"a\\b\"c'd#e$f\ng\rh Jörg", u"", u"", u"", u"", 0);
    EXPECT_NE(config.find("commonName\t\t\t= a\\\\b\\\"c\\'d\\#e\\$f\\ng\\rh J\xC3\xB6rg\r\n"),
              std::string::npos);
}

TEST_F(RequestConfig, UsageListFollowsTheBits) {
    // Indexed by usage: bit 1 is digitalSignature, 2 keyEncipherment, 4 nonRepudiation. Zero
    // selects no bit and gives the same full list as 7.
    const std::vector<std::string> lists{
        "nonRepudiation, digitalSignature, keyEncipherment",
        "digitalSignature",
        "keyEncipherment",
        "digitalSignature, keyEncipherment",
        "nonRepudiation",
        "nonRepudiation, digitalSignature",
        "nonRepudiation, keyEncipherment",
        "nonRepudiation, digitalSignature, keyEncipherment",
    };
    for (unsigned usage = 0; usage < lists.size(); ++usage) {
        // The closing line end matters: without it, usage 1 would also match the longer list of
        // usage 3.
        EXPECT_NE(
            Write(u"x", u"", u"", u"", u"", usage).find("keyUsage = " + lists[usage] + "\r\n"),
            std::string::npos)
            << "usage " << usage;
    }
}

TEST_F(RequestConfig, ReportsAFileThatCannotBeWritten) {
    // The folder "missing" is never created, so opening the file has to fail.
    EXPECT_FALSE(openSsl.WriteRequestConfig(W((sandbox.root() / "missing" / "req.cnf").string()),
                                            u"x", u"", u"", u"", u"", 0));
}

}  // namespace
}  // namespace zyld
