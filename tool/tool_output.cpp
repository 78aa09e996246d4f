#include "tool/tool_output.h"

#include <cstdint>

#include "platform/files.h"
#include "platform/secret.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

constexpr std::uint64_t kLeastUsableOutput = 10;
constexpr unsigned char kAsn1Sequence = 0x30;
constexpr unsigned char kLongLengthForm = 0x80;
// Lengths of up to four bytes: more than any file the module reads.
constexpr unsigned kMostLengthBytes = 4;

// True when the text's first PEM block is whole.
bool HasWholePemBlock(std::string_view text) {
    constexpr std::string_view kBegin = "-----BEGIN ";
    constexpr std::string_view kDashes = "-----";
    const auto begin = text.find(kBegin);
    if (begin == std::string_view::npos) return false;
    const auto labelStart = begin + kBegin.size();
    const auto labelEnd = text.find(kDashes, labelStart);
    if (labelEnd == std::string_view::npos) return false;
    const std::string end =
        "-----END " + std::string(text.substr(labelStart, labelEnd - labelStart)) + "-----";
    return text.find(end, labelEnd) != std::string_view::npos;
}

}  // namespace

bool IsUsableOutput(std::string_view bytes) { return bytes.size() >= kLeastUsableOutput; }

bool IsCompletePem(const WString& path) {
    auto text = platform::ReadWholeFile(path, kMaxToolTextBytes);
    if (!text) return false;
    const bool whole = HasWholePemBlock(*text);
    // The text may be a key's: it is wiped before it goes.
    platform::WipeString(*text);
    return whole;
}

bool IsCompleteDer(std::string_view bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != kAsn1Sequence) return false;
    const auto first = static_cast<unsigned char>(bytes[1]);
    std::uint64_t length = first;
    std::size_t header = 2;
    if (first >= kLongLengthForm) {
        const unsigned count = first & ~kLongLengthForm;
        // 0x80 alone, the indefinite length that DER does not have, counts no length bytes: it
        // announces a structure of its two header bytes, which no usable output is.
        if (count > kMostLengthBytes || bytes.size() < 2 + count) return false;
        length = 0;
        for (unsigned i = 0; i < count; ++i) {
            length = (length << 8) | static_cast<unsigned char>(bytes[2 + i]);
        }
        header += count;
    }
    return header + length == bytes.size() && IsUsableOutput(bytes);
}

}  // namespace zyld
