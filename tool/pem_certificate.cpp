/*
 * Turns the text of a PEM certificate into DER bytes and writes them to a file. Data runs one way:
 * ConvertPemToDer reads the text, PemCertificateToDer cuts out what stands between the markers,
 * DecodeBase64 makes bytes of it, and only a result that passes IsCompleteDer is placed. A failure
 * on the way comes out as an empty optional, and as 0 from ConvertPemToDer.
 */
#include "tool/pem_certificate.h"

#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

constexpr std::string_view kCertificateHeader = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kCertificateFooter = "-----END CERTIFICATE-----";

// The -1 covers '=' too, which is how DecodeBase64 refuses padding in the wrong place.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsLayout(char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (const char c : text) {
        if (!IsLayout(c)) symbols += c;
    }
    // The loop below reads four symbols at a time, so a short last group would take it past the
    // end.
    if (symbols.size() % 4 != 0) return std::nullopt;
    // Padding stands only for the last one or two characters of the last group.
    std::size_t padding = 0;
    // Stops at two: a third '=' stays among the values and is refused there.
    while (padding < 2 && padding < symbols.size() &&
           symbols[symbols.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::string bytes;
    bytes.reserve(symbols.size() / 4 * 3);
    for (std::size_t at = 0; at < symbols.size(); at += 4) {
        const bool last = at + 4 == symbols.size();
        // The count of real symbols; one fewer bytes come out. For "TWE=" padding is 1 and values
        // is 3: 19, 22, 4 and a 0 for the pad make the group 0x4D6100, of which the first two
        // bytes, "Ma", are kept.
        const std::size_t values = last ? 4 - padding : 4;
        unsigned group = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int value = i < values ? Base64Value(symbols[at + i]) : 0;
            if (value < 0) return std::nullopt;
            group = (group << 6) | static_cast<unsigned>(value);
        }
        const char decoded[3] = {static_cast<char>(group >> 16), static_cast<char>(group >> 8),
                                 static_cast<char>(group)};
        bytes.append(decoded, values - 1);
    }
    return bytes;
}

std::optional<std::string> PemCertificateToDer(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const auto header = text.find(kCertificateHeader);
    if (header == std::string_view::npos) return std::nullopt;
    const auto body = header + kCertificateHeader.size();
    // The search starts behind the header, so a footer standing earlier in the text is not taken.
    const auto footer = text.find(kCertificateFooter, body);
    if (footer == std::string_view::npos) return std::nullopt;
    auto der = DecodeBase64(text.substr(body, footer - body));
    if (!der || !IsCompleteDer(*der)) return std::nullopt;
    return der;
}

// No tool run: the conversion is the decoding above, written whole in one step.
int COpenSsl::ConvertPemToDer(const WString& pemPath, const WString& derPath) {
    // Otherwise the DER would replace the very text it was made from.
    if (platform::IsSameFile(pemPath, derPath)) return 0;
    const auto content = platform::ReadWholeFile(pemPath, kMaxToolTextBytes);
    const auto der = content ? PemCertificateToDer(*content) : std::nullopt;
    return der && platform::PlaceFile(derPath, *der, platform::FileAccess::UserDefault,
                                      platform::Placement::Replace) == platform::PlaceResult::Placed
               ? 1
               : 0;
}

}  // namespace zyld
