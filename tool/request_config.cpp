/*
 * Builds the text of an OpenSSL request configuration and writes it to a file. WriteRequestConfig
 * gathers one string: the [req] section, the subject fields, then the key usage. Subject values
 * pass through ConfigValue before KeyLine puts them on a line, since KeyLine escapes nothing
 * itself. The common name is written in every case, the other fields only when they hold enough
 * text.
 */
#include <string>

#include "platform/files.h"
#include "platform/text.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

constexpr const char* kLineEnd = "\r\n";

// A value the tool's configuration reader takes back literally.
std::string ConfigValue(const WString& value) {
    std::string out;
    // Going byte by byte does not break UTF-8: the bytes of characters beyond ASCII are all 0x80
    // or above and match no case below.
    for (const char c : platform::ToUtf8(value)) {
        switch (c) {
            // Bare, these would quote, escape, begin a comment (#) or name a variable ($). The
            // value A$B #1 comes out as A\$B \#1.
            case '\\':
            case '"':
            case '\'':
            case '#':
            case '$':
                out += '\\';
                out += c;
                break;
            // A raw line break would end the value, and the rest would be read as a line of its
            // own.
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string KeyLine(const char* key, int tabs, const std::string& value) {
    return std::string(key) + std::string(tabs, '\t') + "= " + value + kLineEnd;
}

// The block of one subject field; tab counts keep the keys' values in one column.
struct FieldBlock {
    const char* name;
    const char* defaultName;
    const char* minName;
    const char* maxName;
    // Counted for tabs of 8 columns, with the values at column 32: countryName (11 characters)
    // needs 3 tabs, organizationalUnitName_default (30 characters) only 1.
    int nameTabs, defaultTabs, minTabs, maxTabs;
    // Length limits, held as text because they go into the file unchanged.
    const char* min;
    const char* max;
};

constexpr FieldBlock kCountry{"countryName",
                              "countryName_default",
                              "countryName_min",
                              "countryName_max",
                              3,
                              2,
                              3,
                              3,
                              "2",
                              "2"};
constexpr FieldBlock kOrganization{"organizationName",
                                   "organizationName_default",
                                   "organizationName_min",
                                   "organizationName_max",
                                   2,
                                   1,
                                   2,
                                   2,
                                   "1",
                                   "128"};
constexpr FieldBlock kOrgUnit{"organizationalUnitName",
                              "organizationalUnitName_default",
                              "organizationalUnitName_min",
                              "organizationalUnitName_max",
                              2,
                              1,
                              1,
                              1,
                              "1",
                              "128"};
constexpr FieldBlock kEmail{
    "emailAddress", "emailAddress_default", "emailAddress_min", "emailAddress_max", 3, 2, 2, 2, "1",
    "128"};

// The value is written twice: OpenSSL shows the plain key's text as the prompt and takes the
// _default one when the answer is empty.
std::string Block(const FieldBlock& block, const WString& value) {
    const std::string text = ConfigValue(value);
    return kLineEnd + KeyLine(block.name, block.nameTabs, text) +
           KeyLine(block.defaultName, block.defaultTabs, text) +
           KeyLine(block.minName, block.minTabs, block.min) +
           KeyLine(block.maxName, block.maxTabs, block.max);
}

// Always in the order nonRepudiation, digitalSignature, keyEncipherment; all three when none of
// the bits is set.
std::string UsageList(unsigned usage) {
    // Only the low three bits count, so 8 is treated like 0 and gives all three names, while 5
    // gives "nonRepudiation, digitalSignature".
    if ((usage & 7U) == 0) usage = 7U;
    std::string list;
    const auto add = [&list](const char* name) {
        if (!list.empty()) list += ", ";
        list += name;
    };
    if (usage & 4U) add("nonRepudiation");
    if (usage & 1U) add("digitalSignature");
    if (usage & 2U) add("keyEncipherment");
    return list;
}

}  // namespace

bool COpenSsl::WriteRequestConfig(const WString& configPath, const WString& commonName,
                                  const WString& country, const WString& organization,
                                  const WString& orgUnit, const WString& email, unsigned usage) {
    const std::string name = ConfigValue(commonName);
    // The section names must match the keys that point to them: distinguished_name leads to
    // [req_distinguished_name] and x509_extensions to [v3_usr]. Renaming one side alone breaks the
    // link.
    std::string config = std::string("[req]") + kLineEnd + KeyLine("default_md", 1, "md5") +
                         "distinguished_name = req_distinguished_name" + kLineEnd +
                         "x509_extensions = v3_usr" + kLineEnd + kLineEnd +
                         "[req_distinguished_name]" + kLineEnd + KeyLine("commonName", 3, name) +
                         KeyLine("commonName_default", 2, name) +
                         KeyLine("commonName_min", 3, "1") + KeyLine("commonName_max", 3, "64");
    // Cut to fit the block's minimum and maximum of 2: "USA" becomes "US", and a single character
    // gives no country at all.
    if (country.size() >= 2) config += Block(kCountry, country.substr(0, 2));
    if (!organization.empty()) config += Block(kOrganization, organization);
    if (!orgUnit.empty()) config += Block(kOrgUnit, orgUnit);
    if (!email.empty()) config += Block(kEmail, email);
    // This section comes last because a section runs on to the next header; a field block added
    // after it would belong to [v3_usr].
    config +=
        std::string(kLineEnd) + "[v3_usr]" + kLineEnd + "keyUsage = " + UsageList(usage) + kLineEnd;
    return platform::WriteWholeFile(configPath, config);
}

}  // namespace zyld
