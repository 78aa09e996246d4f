/*
 * Creates digital IDs with the real tool and reads them back to check key size, usages, names,
 * serial number and validity. The fixture holds a sandbox and a COpenSsl, and Create fills in the
 * subject values most tests do not vary. The result is 0 on success; the failures here give 6 when
 * there is no tool, 7 for a refused subject and 8 when the destination folder is missing. The
 * failure tests also look for leftovers in the sandbox.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <random>
#include <set>
#include <sstream>

#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

class CreateId : public testing::Test {
protected:
    // The member initialisers run before this body, so openSsl already exists when the tool is
    // installed.
    CreateId() { sandbox.InstallRealTool(); }

    int Create(const fs::path& id, const std::string& password, const WString& cn,
               bool strong = false, unsigned usage = 0) {
        return openSsl->CreateSelfSignedID(W(id.string()), test::Secret(password), cn, u"DE",
                                           u"Acme", u"Lab", u"a@example.com", strong, usage);
    }

    fs::path Id(const char* name = "id.pfx") const { return sandbox.root() / name; }

    // Declared ahead of openSsl, so it is destroyed after it.
    Sandbox sandbox;
    std::unique_ptr<COpenSsl> openSsl = std::make_unique<COpenSsl>();
};

TEST_F(CreateId, MakesAPasswordProtectedSelfSignedId) {
    ASSERT_EQ(Create(Id(), "pw", u"Jane Doe", true, 5), 0);
    const std::string text = test::CertificateText(Id(), "pw");
    EXPECT_NE(text.find("Public-Key: (2048 bit)"), std::string::npos);
    // The line break right after Non Repudiation shows that no further usage follows; usage 0 adds
    // Key Encipherment there.
    EXPECT_NE(text.find("Digital Signature, Non Repudiation\n"), std::string::npos);
    EXPECT_NE(text.find("sha1WithRSAEncryption"), std::string::npos);
    EXPECT_NE(text.find("Issuer: CN = Jane Doe, C = DE, O = Acme, OU = Lab"), std::string::npos);
    EXPECT_NE(text.find("Subject: CN = Jane Doe, C = DE, O = Acme, OU = Lab"), std::string::npos);
    EXPECT_TRUE(test::CertificatePem(Id(), "wrong").empty());
    EXPECT_TRUE(test::IsPrivateToUser(Id()));
    EXPECT_TRUE(sandbox.TempFiles().size() == 1);  // the random-state file alone
}

// The serial number is drawn from a generator seeded with the time in whole seconds; the
// certificate is valid for 3650 days from its making.
TEST_F(CreateId, SerialNumberAndValidityFollowTheClock) {
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(Create(Id(), "pw", u"Jane"), 0);
    const std::time_t after = std::time(nullptr);
    std::set<unsigned long> serials;
    // The seed was the time at some second between the two clock readings, so each of those
    // seconds gives one acceptable serial. A seed of 1, for example, gives 48271, and 48271 %
    // 32768 is 15503.
    for (std::time_t second = before; second <= after; ++second) {
        std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(second));
        serials.insert(generator() % 32768U);
    }
    const std::string text = test::CertificateText(Id(), "pw");
    const auto serialAt = text.find("Serial Number: ");
    ASSERT_NE(serialAt, std::string::npos);
    // The label with its blank is 15 characters long; stoul reads from there and stops at the
    // first character that is no digit.
    EXPECT_EQ(serials.count(std::stoul(text.substr(serialAt + 15))), 1u) << text;

    // Goes to the colon after the label and past the blank behind it, then takes 24 characters,
    // such as "Feb 13 10:20:30 2030 GMT". The zone is left unread, which cannot change the
    // difference as both dates share it.
    const auto date = [&text](const char* label) {
        const auto at = text.find(label);
        EXPECT_NE(at, std::string::npos) << label;
        std::tm parts{};
        std::istringstream(text.substr(text.find(':', at) + 2, 24)) >>
            std::get_time(&parts, "%b %d %H:%M:%S %Y");
        using namespace std::chrono;
        // tm counts years from 1900 and months from 0. Using sys_days keeps the local time zone
        // out of the sum.
        const sys_days day{year{parts.tm_year + 1900} / (parts.tm_mon + 1) / parts.tm_mday};
        return day + hours{parts.tm_hour} + minutes{parts.tm_min} + seconds{parts.tm_sec};
    };
    EXPECT_EQ(date("Not After") - date("Not Before"), std::chrono::days{3650});
}

TEST_F(CreateId, WeakKeyAndAllUsagesByDefault) {
    ASSERT_EQ(Create(Id(), "pw", u"Jane", false, 0), 0);
    const std::string text = test::CertificateText(Id(), "pw");
    EXPECT_NE(text.find("Public-Key: (1024 bit)"), std::string::npos);
    EXPECT_NE(text.find("Digital Signature, Non Repudiation, Key Encipherment\n"),
              std::string::npos);
}

TEST_F(CreateId, SubjectValuesArriveUnchanged) {
    // Behind the C++ escapes the name holds both kinds of quote and ends in one backslash, which
    // could escape a closing quote on a command line.
    const std::string name = "Jörg \"Q\" O'Neil #1 $HOME \\back\\";
    ASSERT_EQ(openSsl->CreateSelfSignedID(W(Id().string()), test::Secret(u"pw"), W(name), u"ru",
                                          u"Иванов и сыновья", u"電子署名", u"a#b$c@example.com",
                                          false, 0),
              0);
    const auto subject = test::CertificateSubject(Id(), "pw");
    EXPECT_EQ(subject.at("CN"), name);
    EXPECT_EQ(subject.at("C"), "ru");
    EXPECT_EQ(subject.at("O"), "Иванов и сыновья");
    EXPECT_EQ(subject.at("OU"), "電子署名");
    EXPECT_EQ(subject.at("emailAddress"), "a#b$c@example.com");
}

TEST_F(CreateId, PasswordsWithBlanksQuotesAndBackslashesOpenTheId) {
    for (const std::string password : {"two words", "\"quoted\" 'too'", "trailing\\\\", " lead"}) {
        // Removes the ID of the round before, so that it cannot be taken for this round's.
        fs::remove(Id());
        ASSERT_EQ(Create(Id(), password, u"Jane"), 0) << password;
        EXPECT_FALSE(test::CertificatePem(Id(), password).empty()) << password;
    }
}

TEST_F(CreateId, ARefusedSubjectIsAFailureAndLeavesNoFile) {
    EXPECT_EQ(openSsl->CreateSelfSignedID(W(Id().string()), test::Secret(u"pw"), u"", u"", u"", u"",
                                          u"", false, 0),
              7);
    // X.509 allows a common name 64 characters at most, so 65 is the shortest length that is
    // refused.
    EXPECT_EQ(Create(Id(), "pw", WString(65, u'x')), 7);
    EXPECT_FALSE(fs::exists(Id()));
    EXPECT_EQ(sandbox.TempFiles().size(), 1u);
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
}

TEST_F(CreateId, AFailureKeepsTheIdThatWasThere) {
    test::WriteFile(Id(), "the user's old digital ID");
    EXPECT_EQ(Create(Id(), "pw", WString(65, u'x')), 7);
    EXPECT_EQ(test::ReadFile(Id()), "the user's old digital ID");
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
    EXPECT_EQ(Create(Id(), "pw", u"Jane"), 0);  // success replaces it
    EXPECT_FALSE(test::CertificatePem(Id(), "pw").empty());
}

TEST_F(CreateId, AMissingDestinationFolderFailsInTheLastStep) {
    EXPECT_EQ(Create(sandbox.root() / "missing" / "id.pfx", "pw", u"Jane"), 8);
    EXPECT_EQ(sandbox.TempFiles().size(), 1u);
}

TEST_F(CreateId, NoToolFailsAtTheFirstRun) {
    sandbox.RegisterValues({{"ProgramPath32", (sandbox.root() / "no-install").string()}});
    openSsl = std::make_unique<COpenSsl>();
    EXPECT_EQ(Create(Id(), "pw", u"Jane"), 6);
    EXPECT_FALSE(fs::exists(Id()));
    EXPECT_EQ(sandbox.TempFiles().size(), 1u);
}

}  // namespace
}  // namespace zyld
