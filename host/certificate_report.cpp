/*
 * Reads the tool's text form of a certificate in one pass, line by line, and fills the report by
 * the label each line begins with. A label whose value stands on the following line leaves a
 * marker that the next turn of the loop uses up. The first subject, issuer and expiry lines are
 * also set aside whole, and after the loop ParseCertificateText gets the short names and the end
 * of validity from them.
 */
#include "host/certificate_report.h"

#include <charconv>

#include "platform/text.h"
#include "store/details_text.h"

namespace zyld::host {
namespace {

// The result is a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Sets the field from the line when it starts with the label and the field is still empty.
template <class Field, class Convert>
bool Take(std::string_view line, std::string_view label, Field& field, Convert convert) {
    if (line.rfind(label, 0) != 0) return false;
    // A later line with the same label finds the field filled and changes nothing, yet still
    // counts as taken.
    if (field.empty()) field = convert(Trimmed(line.substr(label.size())));
    return true;
}

std::string Plain(std::string_view text) { return std::string(text); }

std::string KeyType(std::string_view algorithm) {
    if (algorithm == "rsaEncryption") return "RSA";
    if (algorithm == "id-ecPublicKey") return "EC";
    return std::string(algorithm);
}

std::vector<std::string> Usages(std::string_view list) {
    std::vector<std::string> usages;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view item = Trimmed(list.substr(0, comma));
        // Empty items are dropped, so "A, ,B" gives two usages.
        if (!item.empty()) usages.emplace_back(item);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return usages;
}

}  // namespace

WString DecodeWholeName(std::string_view name) {
    std::string bytes;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The bytes are gathered first and decoded together at the end, since one character can
        // span several escapes: \C3\BC is the two bytes of a single letter.
        if (name[i] == '\\' && i + 2 < name.size() && IsHexDigit(name[i + 1]) &&
            IsHexDigit(name[i + 2])) {
            unsigned value = 0;
            std::from_chars(name.data() + i + 1, name.data() + i + 3, value, 16);
            bytes += static_cast<char>(value);
            i += 2;
        } else if (name[i] == '\\' && i + 1 < name.size()) {
            // Copying both characters keeps the second backslash of a pair from starting an escape
            // of its own: \\41 stays as it is instead of ending in the letter A.
            bytes += name.substr(i, 2);
            ++i;
        } else {
            bytes += name[i];
        }
    }
    return platform::FromUtf8(bytes);
}

CertificateReport ParseCertificateReport(std::string_view text) {
    CertificateReport report;
    // The lines the list reads its three texts from, the first of each kind.
    std::string subjectLine, issuerLine, expiryLine;
    // Labels whose value stands on the next line: "Serial Number:", "X509v3 Key Usage:".
    enum class Next { Nothing, Serial, KeyUsage } next = Next::Nothing;
    bool keyUsageSeen = false;
    bool bitsSeen = false;
    while (!text.empty()) {
        const auto feed = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, feed));
        text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
        if (next == Next::Serial && report.serial.empty()) report.serial = line;
        if (next == Next::KeyUsage && report.keyUsage.empty()) report.keyUsage = Usages(line);
        // Cleared on each line, so that a marker reaches no further than the line right after its
        // label.
        next = Next::Nothing;
        // Has to come before the Take below, which would match the bare label too and leave the
        // marker unset.
        if (line == "Serial Number:") {
            next = Next::Serial;
        } else if (Take(line, "Serial Number:", report.serial, Plain)) {
        } else if (Take(line, "Subject:", report.subject, DecodeWholeName)) {
            if (subjectLine.empty()) subjectLine = line;
        } else if (Take(line, "Issuer:", report.issuer, DecodeWholeName)) {
            if (issuerLine.empty()) issuerLine = line;
        } else if (Take(line, "Not Before:", report.notBefore, Plain)) {
        } else if (line.rfind("Not After", 0) == 0) {
            if (expiryLine.empty()) expiryLine = line;
        } else if (Take(line, "Public Key Algorithm:", report.keyType, KeyType)) {
        } else if (line.rfind("Public-Key: (", 0) == 0 && !bitsSeen) {
            // Set before the number is read, so a first line that does not parse still shuts out
            // later ones.
            bitsSeen = true;
            int bits = 0;
            // 13 is the length of the label with its bracket: "(2048 bit)" gives 2048 and leaves "
            // bit)" to compare.
            const std::string_view digits = line.substr(13);
            const char* last = digits.data() + digits.size();
            const auto [end, error] = std::from_chars(digits.data(), last, bits);
            if (error == std::errc() && std::string_view(end, last - end) == " bit)") {
                report.keyBits = bits;
            }
        } else if (line.rfind("X509v3 Key Usage:", 0) == 0 && !keyUsageSeen) {
            keyUsageSeen = true;
            next = Next::KeyUsage;
        }
    }
    ParseCertificateText(subjectLine + "\n" + issuerLine + "\n" + expiryLine, report.name,
                         report.issuerName, report.expires);
    return report;
}

}  // namespace zyld::host
