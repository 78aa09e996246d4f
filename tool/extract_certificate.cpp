#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/password_rules.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

// The tool would wait on a FIFO and read a device without end: only a regular file of a
// digital ID's size is handed to it.
bool CanBeADigitalId(const WString& idPath) {
    const auto size = platform::RegularFileSize(idPath);
    return size && *size <= kMaxIdFileBytes;
}

}  // namespace

std::optional<std::string> COpenSsl::ExtractCertificateBytes(const WString& idPath,
                                                             const WString& password) {
    if (!ToolTakesPasswordWhole(password, 1) || !CanBeADigitalId(idPath) ||
        PathOutOfReach({idPath})) {
        return std::nullopt;
    }
    const auto text = MakeTempFile();
    if (!text) return std::nullopt;
    std::vector<WString> command = ToolCommand(
        {u"pkcs12", u"-in", idPath, u"-out", text->path(), u"-nokeys", u"-passin", u"stdin"});
    const std::string input = PasswordLines(password, 1);
    // The text of a run that succeeded, when it is long enough to be of use.
    const auto run = [&]() -> std::optional<std::string> {
        const platform::ChildOutcome outcome = RunTool(command, kToolRunLimitMs, input);
        if (outcome == platform::ChildOutcome::NotStarted ||
            outcome == platform::ChildOutcome::TimedOut) {
            return std::nullopt;
        }
        auto content = platform::IsSuccess(outcome)
                           ? platform::ReadWholeFile(text->path(), kMaxToolTextBytes)
                           : std::nullopt;
        return content && IsUsableOutput(*content) ? content : std::string();
    };
    auto content = run();
    if (!content) return std::nullopt;
    if (content->empty()) {
        // Files written by older tools use ciphers the current tool opens only on request.
        command.emplace_back(u"-legacy");
        content = run();
        if (!content || content->empty()) return std::nullopt;
    }
    return PemTextToDer(*content);
}

int COpenSsl::ExtractCertificate(const WString& certPath, const WString& idPath,
                                 const WString& password) {
    // The certificate never takes the place of the ID it comes from.
    if (platform::IsSameFile(certPath, idPath)) return 0;
    const auto der = ExtractCertificateBytes(idPath, password);
    return der && platform::PlaceFile(certPath, *der, platform::FileAccess::UserDefault,
                                      platform::Placement::Replace) == platform::PlaceResult::Placed
               ? 1
               : 0;
}

int COpenSsl::CheckPassword(const WString& idPath, const WString& password) {
    return ExtractCertificateBytes(idPath, password) ? 1 : 0;
}

}  // namespace zyld
