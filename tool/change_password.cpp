#include <string>
#include <string_view>

#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/password_rules.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

bool HasWholeBlock(std::string_view text, std::string_view label) {
    const std::string begin = "-----BEGIN " + std::string(label) + "-----";
    const std::string end = "-----END " + std::string(label) + "-----";
    const auto at = text.find(begin);
    return at != std::string_view::npos && text.find(end, at) != std::string_view::npos;
}

// The unpacked digital ID: its key, still encrypted, and its certificate, each whole.
bool IsWholeUnpackedId(const WString& path) {
    const auto text = platform::ReadWholeFile(path, kMaxToolTextBytes);
    return text && HasWholeBlock(*text, "ENCRYPTED PRIVATE KEY") &&
           HasWholeBlock(*text, "CERTIFICATE");
}

// Two passwords as two lines of one input.
platform::SecretBytes TwoLines(const platform::SecretText& first,
                               const platform::SecretText& second) {
    platform::SecretBytes lines = PasswordLines(first, 1);
    lines.append(PasswordLines(second, 1).view());
    return lines;
}

}  // namespace

PasswordChange COpenSsl::ChangePassword(const WString& idPath,
                                        const platform::SecretText& oldPassword,
                                        const platform::SecretText& newPassword) {
    m_lastRun.reset();
    // The unpacking run reads both passwords from one input, the packing run the new one twice.
    if (!ToolTakesPasswordWhole(oldPassword, 2)) return PasswordChange::OldRefused;
    if (!ToolTakesPasswordWhole(newPassword, 2)) return PasswordChange::NewRefused;
    const auto size = platform::RegularFileSize(idPath);
    if (!size || *size > kMaxIdFileBytes || PathOutOfReach({idPath})) {
        return PasswordChange::NotWritten;
    }
    try {
        auto unpacked = MakeTempFile();
        auto packed = MakeTempFile();
        if (!unpacked || !packed) return PasswordChange::NotWritten;

        // The key never stands on disk in the clear: the tool writes it encrypted with the new
        // password. Files written by older tools open only with their ciphers allowed.
        std::vector<WString> unpack =
            ToolCommand({u"pkcs12", u"-in", idPath, u"-out", unpacked->path(), u"-passin", u"stdin",
                         u"-passout", u"stdin"});
        const platform::SecretBytes passwords = TwoLines(oldPassword, newPassword);
        const auto unpacks = [&] {
            return platform::IsSuccess(RunTool(unpack, kToolRunLimitMs, passwords)) &&
                   IsWholeUnpackedId(unpacked->path());
        };
        // A run that did not end by itself is a failure of the tool, never a wrong password.
        if (!unpacks()) {
            if (LastRunFailed()) return PasswordChange::NotWritten;
            unpack.emplace_back(u"-legacy");
            if (!unpacks()) {
                if (LastRunFailed()) return PasswordChange::NotWritten;
                return CheckPassword(idPath, oldPassword) == 1 || LastRunFailed()
                           ? PasswordChange::NotWritten
                           : PasswordChange::OldRefused;
            }
        }

        if (!platform::IsSuccess(
                RunTool(ToolCommand({u"pkcs12", u"-export", u"-in", unpacked->path(), u"-out",
                                     packed->path(), u"-passin", u"stdin", u"-passout", u"stdin"}),
                        kToolRunLimitMs, TwoLines(newPassword, newPassword)))) {
            return PasswordChange::NotWritten;
        }
        const auto bytes = platform::ReadWholeFile(packed->path(), kMaxIdFileBytes);
        if (!bytes || !IsCompleteDer(*bytes)) return PasswordChange::NotWritten;
        // Proven before it replaces anything: it opens with the new password, key included.
        if (!platform::IsSuccess(
                RunTool(ToolCommand({u"pkcs12", u"-in", packed->path(), u"-passin", u"stdin",
                                     u"-noenc", u"-out", platform::kNullDevice}),
                        kToolRunLimitMs, PasswordLines(newPassword, 1)))) {
            return PasswordChange::NotWritten;
        }
        return platform::PlaceFile(idPath, *bytes, platform::FileAccess::OwnerOnly,
                                   platform::Placement::Replace) == platform::PlaceResult::Placed
                   ? PasswordChange::Changed
                   : PasswordChange::NotWritten;
    } catch (...) {
        return PasswordChange::NotWritten;
    }
}

}  // namespace zyld
