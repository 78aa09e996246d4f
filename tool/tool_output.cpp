#include "tool/tool_output.h"

#include "platform/files.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

constexpr std::uint64_t kLeastUsableOutput = 10;
constexpr char kAsn1Sequence = 0x30;

}  // namespace

bool HasToolOutput(const WString& path) {
    const auto size = platform::FileSize(path);
    return size && *size >= kLeastUsableOutput;
}

bool IsDerCertificate(const WString& path) {
    const auto bytes = platform::ReadWholeFile(path, kMaxCertificateBytes);
    return bytes && bytes->size() >= kLeastUsableOutput && bytes->front() == kAsn1Sequence;
}

}  // namespace zyld
