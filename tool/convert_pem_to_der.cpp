#include <string_view>

#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

constexpr std::string_view kCertificateHeader = "-----BEGIN CERTIFICATE-----";

}  // namespace

std::optional<std::string> COpenSsl::PemToDerBytes(const WString& pemPath) {
    const auto content = platform::ReadWholeFile(pemPath, kMaxToolTextBytes);
    if (!content) return std::nullopt;
    return PemTextToDer(*content);
}

std::optional<std::string> COpenSsl::PemTextToDer(const std::string& content) {
    // The text ends at its first zero byte.
    std::string_view text(content.c_str());
    const auto header = text.find(kCertificateHeader);
    if (header == std::string_view::npos) return std::nullopt;
    text.remove_prefix(header);

    // The text reaches the tool on its standard input, which no password needs here.
    const auto der = MakeTempFile();
    if (!der) return std::nullopt;
    const auto command = ToolCommand({u"asn1parse", u"-inform", u"PEM", u"-out", der->path()});
    if (!platform::IsSuccess(RunTool(command, kToolRunLimitMs, std::string(text)))) {
        return std::nullopt;
    }
    auto bytes = platform::ReadWholeFile(der->path(), kMaxCertificateBytes);
    if (!bytes || !IsCompleteDer(*bytes)) return std::nullopt;
    return bytes;
}

int COpenSsl::ConvertPemToDer(const WString& pemPath, const WString& derPath) {
    if (platform::IsSameFile(pemPath, derPath)) return 0;
    const auto der = PemToDerBytes(pemPath);
    return der && platform::PlaceFile(derPath, *der, platform::FileAccess::UserDefault,
                                      platform::Placement::Replace) == platform::PlaceResult::Placed
               ? 1
               : 0;
}

}  // namespace zyld
