/*
 * Checks how lines of "key = value" become a SignatureSettings record and how the record is
 * written back as text. Parsing fills the record or reports failure with a message that names the
 * line.
 */
#include "host/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/host_text.h"

namespace zyld::host {
namespace {

TEST(SettingsFile, RoundTripsEveryField) {
    const std::string text =
        "# a host's record\n"
        "flags = 0x82000001\n"
        "image-size = 55\n"
        "image-x = 36\n"
        "image-y = 72.125\n"
        "digital-id = /store/Jörg.pfx\n"
        "contact = jane@example.com\n"
        "location = Москва\n"
        "reason = I am the author of this document\n"
        "image-file = /opt/host/Security/us/stamp01.bmp\n";
    SignatureSettings record;
    std::string error;
    // The assertion ends the test on failure, so the fields below are read only after a successful
    // parse.
    ASSERT_TRUE(ParseSettings(text, record, error)) << error;
    EXPECT_EQ(record.dwFlags, 0x82000001u);
    EXPECT_EQ(record.nImageSize, 55);
    EXPECT_EQ(record.dImageY, 72.125);
    EXPECT_EQ(FromHost(record.szLocation), u"Москва");
    // Comments are not kept in the record, so the output equals the input after its first line,
    // with the same key order and number forms.
    EXPECT_EQ(FormatSettings(record), text.substr(text.find('\n') + 1));
}

TEST(SettingsFile, MissingKeysLeaveFieldsEmpty) {
    SignatureSettings record;
    // The filler bytes make any field the parser fails to clear show up as not empty.
    std::memset(&record, 0xAB, sizeof record);
    std::string error;
    ASSERT_TRUE(ParseSettings("reason = x\n\n", record, error));
    EXPECT_EQ(record.dwFlags, 0u);
    EXPECT_EQ(record.szDigitalID[0], ZYLD_WCHAR{0});
    EXPECT_EQ(FromHost(record.szReason), u"x");
}

TEST(SettingsFile, RefusesWhatItCannotTake) {
    // In order: an unknown key, a word for a number, text after a number, a missing '=', and a
    // reason of 128 characters.
    const std::string refused[] = {"colour = red\n", "image-size = fifty\n", "image-x = 1.5pt\n",
                                   "flags\n", "reason = " + std::string(128, 'r') + "\n"};
    for (const std::string& text : refused) {
        SignatureSettings record;
        std::string error;
        EXPECT_FALSE(ParseSettings(text, record, error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
}

}  // namespace
}  // namespace zyld::host
