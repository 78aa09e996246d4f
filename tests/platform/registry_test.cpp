/*
 * Writes registry export text into a Sandbox and reads single values back with ReadRegistryValue,
 * comparing type and text. The parameterised suite puts varying lines under one fixed header and
 * section, while the separate tests vary the encoding, the header and the root key. The file must
 * be written before the read, since the Sandbox is the only link between the two.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/sandbox.h"

namespace zyld::platform {
namespace {

using test::Sandbox;

constexpr WStringView kKey = u"Software\\ZYL Technologies\\Ostrafel7";
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
// Spelled SOFTWARE here but Software in kKey, so every value found under this section also shows
// that key names match without regard to case.
constexpr const char* kSection = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZYL Technologies\\Ostrafel7]\r\n";

// Puts the low byte of each unit first, after the mark FF FE: "ö" is U+00F6 and becomes F6 00.
std::string Utf16LeWithBom(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    for (const WChar unit : FromUtf8(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct RegistryCase {
    const char* name;
    std::string body;  // what follows the header and the section line
    // Empty when the value must not be found; the text is then not compared.
    std::optional<RegistryType> type;
    WString text;
};

void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.name; }

class RegistryFileRead : public testing::TestWithParam<RegistryCase> {};

TEST_P(RegistryFileRead, FindsTheValue) {
    Sandbox sandbox;
    sandbox.WriteRegistry(std::string(kHeader) + kSection + GetParam().body);
    const auto value = ReadRegistryValue(RegistryRoot::LocalMachine, kKey, u"ProgramPath");
    // Presence is asserted first, so past the return below both optionals hold a value and may be
    // dereferenced.
    ASSERT_EQ(value.has_value(), GetParam().type.has_value());
    if (!value) return;
    EXPECT_EQ(value->type, *GetParam().type);
    EXPECT_EQ(value->text, GetParam().text);
}

// In ExpandStringLiteral each byte pair is one UTF-16 unit, low byte first, so 48,00 is "H"; the
// backslash carries the list onto the next line, and the closing 00,00 ends the string without
// being part of the text. Number and Binary report their type with empty text. Lines are applied
// in order: a later one wins, and "=-" removes what came before. OtherValue guards against
// matching a mere prefix of the name.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryFileRead,
    testing::Values(
        RegistryCase{"String", "\"ProgramPath\"=\"/opt/host\"\r\n", RegistryType::String,
                     u"/opt/host"},
        RegistryCase{"Escapes", "\"ProgramPath\"=\"C:\\\\Apps \\\"x\\\"\"\r\n",
                     RegistryType::String, u"C:\\Apps \"x\""},
        RegistryCase{"NameCaseIgnored", "\"programpath\"=\"/a\"\r\n", RegistryType::String, u"/a"},
        RegistryCase{"ExpandStringLiteral",
                     "\"ProgramPath\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,\\\r\n"
                     "  2f,00,78,00,00,00\r\n",
                     RegistryType::ExpandString, u"%HOME%/x"},
        RegistryCase{"Number", "\"ProgramPath\"=dword:00000001\r\n", RegistryType::Number, u""},
        RegistryCase{"Binary", "\"ProgramPath\"=hex:01,02\r\n", RegistryType::Binary, u""},
        RegistryCase{"LastOneCounts",
                     "\"ProgramPath\"=\"/first\"\r\n\"ProgramPath\"=\"/second\"\r\n",
                     RegistryType::String, u"/second"},
        RegistryCase{"Deleted", "\"ProgramPath\"=\"/a\"\r\n\"ProgramPath\"=-\r\n", std::nullopt,
                     u""},
        RegistryCase{"OtherValue", "\"ProgramPath32\"=\"/a\"\r\n", std::nullopt, u""},
        RegistryCase{"OtherKey",
                     "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n\"ProgramPath\"=\"/a\"\r\n",
                     std::nullopt, u""},
        RegistryCase{"Comment", "; \"ProgramPath\"=\"/a\"\r\n", std::nullopt, u""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RegistryFile, ReadsUtf16WithByteOrderMark) {
    Sandbox sandbox;
    sandbox.WriteRegistry(
        Utf16LeWithBom(std::string(kHeader) + kSection + "\"ProgramPath\"=\"/opt/Jörg\"\r\n"));
    const auto value = ReadRegistryValue(RegistryRoot::LocalMachine, kKey, u"ProgramPath");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, u"/opt/Jörg");
}

TEST(RegistryFile, MissingFileOrHeaderIsAMissingKey) {
    Sandbox sandbox;
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::LocalMachine, kKey, u"ProgramPath"));
    // The section and value are those of a readable file and only the header is left out, so its
    // absence alone makes the key missing.
    sandbox.WriteRegistry(std::string(kSection) + "\"ProgramPath\"=\"/a\"\r\n");
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::LocalMachine, kKey, u"ProgramPath"));
}

TEST(RegistryFile, KeysOfAnotherRootAreNotSeen) {
    Sandbox sandbox;
    sandbox.WriteRegistry(std::string(kHeader) +
                          "[HKEY_CURRENT_USER\\Software\\ZYL Technologies\\Ostrafel7]\r\n"
                          "\"ProgramPath\"=\"/a\"\r\n");
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::LocalMachine, kKey, u"ProgramPath"));
    // The second read shows that the file is sound, so the miss above is due to the root and not
    // to a parse failure.
    EXPECT_TRUE(ReadRegistryValue(RegistryRoot::CurrentUser, kKey, u"ProgramPath"));
}

}  // namespace
}  // namespace zyld::platform
