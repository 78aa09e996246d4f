#include <string_view>

#include "platform/files.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/staged_file.h"
#include "tool/temp_file.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

constexpr std::string_view kCertificateHeader = "-----BEGIN CERTIFICATE-----";

}  // namespace

int COpenSsl::ConvertPemToDer(const WString& pemPath, const WString& derPath) {
    const auto content = platform::ReadWholeFile(pemPath, kMaxToolTextBytes);
    if (!content) return 0;
    // The text ends at its first zero byte.
    std::string_view text(content->c_str());
    const auto header = text.find(kCertificateHeader);
    if (header == std::string_view::npos) return 0;
    text.remove_prefix(header);

    const auto pem = TempFile::Make();
    if (!pem || !platform::WriteWholeFile(pem->path(), text)) return 0;
    auto der = StagedFile::Beside(derPath, platform::FileAccess::UserDefault);
    if (!der) return 0;
    const auto command =
        ToolCommand({u"asn1parse", u"-inform", u"PEM", u"-in", pem->path(), u"-out", der->path()});
    if (!RunTool(command, kToolRunLimitMs) || !IsDerCertificate(der->path())) return 0;
    return der->MoveIntoPlace() ? 1 : 0;
}

}  // namespace zyld
