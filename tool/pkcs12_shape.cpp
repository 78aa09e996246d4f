#include "tool/pkcs12_shape.h"

#include <cstdint>
#include <optional>

#include "platform/files.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

// Reads one DER or BER header at the start of bytes: the tag must be this one, and the length
// (definite, or indefinite as some exporters write it) must leave the contents inside bytes.
// The contents when it does.
std::optional<std::string_view> Element(std::string_view& bytes, std::uint8_t tag) {
    if (bytes.size() < 2 || static_cast<std::uint8_t>(bytes[0]) != tag) return std::nullopt;
    const auto first = static_cast<std::uint8_t>(bytes[1]);
    std::size_t header = 2;
    std::size_t length = first;
    if (first == 0x80) {
        length = bytes.size() - header;  // indefinite: up to its end marker, somewhere inside
    } else if (first > 0x80) {
        const std::size_t octets = first & 0x7F;
        if (octets > 4 || bytes.size() < header + octets) return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < octets; ++i) {
            length = length << 8 | static_cast<std::uint8_t>(bytes[header + i]);
        }
        header += octets;
    }
    if (length > bytes.size() - header) return std::nullopt;
    const std::string_view contents = bytes.substr(header, length);
    bytes.remove_prefix(header + length);
    return contents;
}

constexpr std::uint8_t kSequence = 0x30;
constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kObjectId = 0x06;
// pkcs7-data and pkcs7-signedData, 1.2.840.113549.1.7.1 and .2, without their last octet.
constexpr std::string_view kPkcs7Prefix{"\x2A\x86\x48\x86\xF7\x0D\x01\x07", 8};

}  // namespace

bool HasPkcs12Shape(std::string_view bytes) {
    std::optional<std::string_view> pfx = Element(bytes, kSequence);
    if (!pfx) return false;
    const std::optional<std::string_view> version = Element(*pfx, kInteger);
    if (!version || *version != std::string_view("\x03", 1)) return false;
    std::optional<std::string_view> contentInfo = Element(*pfx, kSequence);
    if (!contentInfo) return false;
    const std::optional<std::string_view> type = Element(*contentInfo, kObjectId);
    return type && type->size() == kPkcs7Prefix.size() + 1 && type->starts_with(kPkcs7Prefix) &&
           (type->back() == '\x01' || type->back() == '\x02');
}

bool IsPkcs12File(const WString& path) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(path, kMaxIdFileBytes);
    return bytes && HasPkcs12Shape(*bytes);
}

}  // namespace zyld
