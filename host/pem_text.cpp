/*
 * Converts certificates between DER bytes and PEM text with a base64 coder of its own.
 * PemCertificate wraps whatever bytes it gets, while PemCertificateOf first demands one whole DER
 * structure. CertificateDer goes the other way and puts decoded PEM through the same test, so
 * either input form yields a complete structure or nothing.
 */
#include "host/pem_text.h"

#include <array>

#include "tool/tool_output.h"

namespace zyld::host {
namespace {

// A character's position is its six-bit value. Encoding indexes this string and decoding builds
// its table from it, so the order must not change.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
constexpr std::size_t kLineCharacters = 64;

// Packs three bytes into 24 bits and writes them as four characters. Missing bytes count as zero
// bits and their characters become '=': the single byte 0x4D gives "TQ==".
std::string Base64(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// The bytes of base64 text, line breaks and blanks between its characters skipped; nothing for
// any other character or a text cut short.
std::optional<std::string> FromBase64(std::string_view text) {
    std::array<int, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        // The cast keeps bytes above 0x7F from becoming negative indexes where char is signed; the
        // lookup below needs it too.
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    std::string bytes;
    unsigned group = 0;
    int count = 0;
    int padding = 0;
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            // Padding shifts in zero bits to keep the real ones in place: "TQ==" becomes 0x4D0000,
            // and with two '=' counted just the byte 0x4D is written.
            group <<= 6;
        } else {
            const int value = values[static_cast<unsigned char>(c)];
            // Refuses a data character after '=', so padding can stand only at the end.
            if (value < 0 || padding > 0) return std::nullopt;
            group = (group << 6) | static_cast<unsigned>(value);
        }
        if (++count < 4) continue;
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
        group = 0;
        count = 0;
    }
    // A leftover count means an unfinished group, as in "TQ=". More than two '=' cannot come from
    // whole bytes, so "T===" is refused although its count is complete. Empty text passes with no
    // bytes.
    if (count != 0 || padding > 2) return std::nullopt;
    return bytes;
}

}  // namespace

std::string PemCertificate(std::string_view der) {
    const std::string text = Base64(der);
    std::string pem = std::string(kBegin) + "\n";
    for (std::size_t i = 0; i < text.size(); i += kLineCharacters) {
        pem += text.substr(i, kLineCharacters) + "\n";
    }
    return pem + std::string(kEnd) + "\n";
}

std::optional<std::string> PemCertificateOf(const std::string& der) {
    if (!IsCompleteDer(der)) return std::nullopt;
    return PemCertificate(der);
}

std::optional<std::string> CertificateDer(std::string_view bytes) {
    if (IsCompleteDer(bytes)) return std::string(bytes);
    // Text ahead of the block is skipped. If the first block does not decode to a whole structure
    // the answer is nothing; later blocks are not tried.
    const auto begin = bytes.find(kBegin);
    if (begin == std::string_view::npos) return std::nullopt;
    const auto body = begin + kBegin.size();
    const auto end = bytes.find(kEnd, body);
    if (end == std::string_view::npos) return std::nullopt;
    auto der = FromBase64(bytes.substr(body, end - body));
    if (!der || !IsCompleteDer(*der)) return std::nullopt;
    return der;
}

}  // namespace zyld::host
