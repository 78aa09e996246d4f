#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/password_rules.h"
#include "tool/pem_certificate.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

// The tool would wait on a FIFO and read a device without end: only a regular file of a
// digital ID's size is handed to it.
bool CanBeADigitalId(const WString& idPath) {
    const auto size = platform::RegularFileSize(idPath);
    return size && *size <= kMaxIdFileBytes;
}

// A run that ended by itself within its limit: its verdict is the tool's. One that was killed,
// ran out of time or never started is a failure of the tool, whatever the ciphers or password.
bool EndedByItself(const platform::ChildOutcome& outcome) {
    return outcome.end == platform::ChildEnd::Exited ||
           outcome.end == platform::ChildEnd::EndedUnseen;
}

// Files written by older tools use ciphers the current tool opens only on request.
constexpr WStringView kLegacyCiphers = u"-legacy";

}  // namespace

std::optional<std::string> COpenSsl::ExtractCertificateBytes(const WString& idPath,
                                                             const platform::SecretText& password) {
    m_lastRun.reset();
    if (!ToolTakesPasswordWhole(password, 1) || !CanBeADigitalId(idPath) ||
        PathOutOfReach({idPath})) {
        return std::nullopt;
    }
    const auto text = MakeTempFile();
    if (!text) return std::nullopt;
    std::vector<WString> command = ToolCommand(
        {u"pkcs12", u"-in", idPath, u"-out", text->path(), u"-nokeys", u"-passin", u"stdin"});
    const platform::SecretBytes input = PasswordLines(password, 1);
    // The text of a run that succeeded, when it is long enough to be of use. Only a run that
    // ended by itself is worth a second try.
    const auto run = [&]() -> std::optional<std::string> {
        const platform::ChildOutcome outcome = RunTool(command, kToolRunLimitMs, input);
        if (!EndedByItself(outcome)) return std::nullopt;
        auto content = platform::IsSuccess(outcome)
                           ? platform::ReadWholeFile(text->path(), kMaxToolTextBytes)
                           : std::nullopt;
        return content && IsUsableOutput(*content) ? content : std::string();
    };
    auto content = run();
    if (!content) return std::nullopt;
    if (content->empty()) {
        command.emplace_back(kLegacyCiphers);
        content = run();
        if (!content || content->empty()) return std::nullopt;
    }
    return PemCertificateToDer(*content);
}

int COpenSsl::ExtractCertificate(const WString& certPath, const WString& idPath,
                                 const platform::SecretText& password) {
    // The certificate never takes the place of the ID it comes from.
    m_lastRun.reset();
    if (platform::IsSameFile(certPath, idPath)) return 0;
    const auto der = ExtractCertificateBytes(idPath, password);
    return der && platform::PlaceFile(certPath, *der, platform::FileAccess::UserDefault,
                                      platform::Placement::Replace) == platform::PlaceResult::Placed
               ? 1
               : 0;
}

// The password counts only when it opens the key: a file without a MAC gives its certificate
// to any password. The tool decrypts the key and writes it nowhere, so the run's verdict is its
// exit status alone.
int COpenSsl::CheckPassword(const WString& idPath, const platform::SecretText& password) {
    m_lastRun.reset();
    if (!ToolTakesPasswordWhole(password, 1) || !CanBeADigitalId(idPath)) return 0;
    const platform::SecretBytes once = PasswordLines(password, 1);
    // Under a host that takes its children's exit statuses the verdict goes unseen: the key is
    // then written out once more, encrypted with the same password, and the output is checked.
    const auto keyWrittenAgain = [&](bool legacy) {
        if (!ToolTakesPasswordWhole(password, 2)) return false;
        const auto key = MakeTempFile();
        if (!key) return false;
        std::vector<WString> command =
            ToolCommand({u"pkcs12", u"-in", idPath, u"-passin", u"stdin", u"-nocerts", u"-passout",
                         u"stdin", u"-out", key->path()});
        if (legacy) command.emplace_back(kLegacyCiphers);
        return platform::IsSuccess(RunTool(command, kToolRunLimitMs, PasswordLines(password, 2))) &&
               IsCompletePem(key->path());
    };
    for (const bool legacy : {false, true}) {
        std::vector<WString> command = ToolCommand({u"pkcs12", u"-in", idPath, u"-passin", u"stdin",
                                                    u"-noenc", u"-out", platform::kNullDevice});
        if (legacy) command.emplace_back(kLegacyCiphers);
        const platform::ChildOutcome outcome = RunTool(command, kToolRunLimitMs, once);
        if (outcome.end == platform::ChildEnd::EndedUnseen) {
            return keyWrittenAgain(legacy) ? 1 : 0;
        }
        if (platform::IsSuccess(outcome)) return 1;
        if (!EndedByItself(outcome)) return 0;
    }
    return 0;
}

}  // namespace zyld
