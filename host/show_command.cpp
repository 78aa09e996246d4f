/*
 * Shows what the certificate of a digital ID says, as text or as one JSON object. Show resolves
 * the ID, checks the tool, obtains the certificate as DER from the stored copy or by opening the
 * ID with its password, has the tool turn it into text, and parses that into a report for one of
 * the two printers. The fingerprints are taken from the DER bytes, not from the tool's text.
 * Results go to standard output, messages to standard error, and failing steps pass their exit
 * code back through a reference.
 */
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host/certificate_report.h"
#include "host/command_table.h"
#include "host/expiry_time.h"
#include "host/fingerprint.h"
#include "host/named_id.h"
#include "host/password_input.h"
#include "host/pem_text.h"
#include "host/terminal_text.h"
#include "host/tool_check.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "store/id_store.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/tool_output.h"

namespace zyld::host {
namespace {

constexpr std::time_t kSecondsPerDay = 86400;

// The certificate shown, and where it was read from.
struct ShownCertificate {
    std::string der;
    // Empty when the ID itself was opened; the text form then says so and the JSON form writes
    // null.
    std::optional<WString> copy;  // the store's certificate copy, when it was read from there
};

// The tool's text form of the certificate; nothing when the run failed.
std::optional<std::string> CertificateText(const COpenSsl& openSsl, const std::string& der) {
    // The certificate goes to the tool in one file and its text comes back in another, so the tool
    // is not started unless both exist and the DER is fully written.
    const auto certificate = openSsl.MakeTempFile();
    const auto text = openSsl.MakeTempFile();
    if (!certificate || !text || !platform::WriteWholeFile(certificate->path(), der)) {
        return std::nullopt;
    }
    // The name options keep a distinguished name on one line with its UTF-8 characters unescaped.
    // The others leave out the encoded certificate and the signature's hex dump, which the report
    // does not need.
    const platform::ChildOutcome outcome = platform::RunChild(openSsl.ToolRequest(
        openSsl.ToolCommand({u"x509", u"-in", certificate->path(), u"-inform", u"DER", u"-noout",
                             u"-text", u"-nameopt", u"oneline,utf8", u"-certopt", u"no_sigdump",
                             u"-out", text->path()}),
        kToolRunLimitMs));
    // The text file is read only after a successful run, so half-written output does not reach the
    // parser.
    if (!platform::IsSuccess(outcome)) return std::nullopt;
    return platform::ReadWholeFile(text->path(), kMaxToolTextBytes);
}

// The certificate of the ID: its copy in the store's Certs folder, or, when it has none, read
// from the ID itself with its password. Nothing after saying why.
std::optional<ShownCertificate> ReadShownCertificate(const Command& command,
                                                     const ParsedOptions& parsed, COpenSsl& openSsl,
                                                     const WString& idPath, int& exitCode) {
    // The answer for most failures here; the branches that mean wrong usage or a failed tool
    // overwrite it. On success the caller ignores it.
    exitCode = kExitRefused;
    const WString copy = GetCertPath(idPath);
    // A copy that exists decides the matter: if it is unreadable the command ends with an error
    // and does not fall back to asking for the password.
    if (platform::IsFile(copy)) {
        const auto bytes = platform::ReadWholeFile(copy, kMaxCertificateBytes);
        // The copy may be DER or PEM. CertificateDer brings both to DER, so the fingerprints do
        // not depend on the form of the file.
        auto der = bytes ? CertificateDer(*bytes) : std::nullopt;
        if (!der) {
            std::cerr << "zyldsign: the certificate copy " << Shown(copy)
                      << " cannot be read as a certificate.\n";
            return std::nullopt;
        }
        return ShownCertificate{std::move(*der), copy};
    }
    std::string error;
    // Reached just for an ID without a copy, so no password is prompted for or read when a copy
    // can answer.
    auto passwords = PasswordInput::FromOptions(parsed, error);
    if (!passwords) {
        exitCode = UsageError(command, error);
        return std::nullopt;
    }
    // Goes to standard error, which keeps standard output a single JSON object in the JSON form.
    std::cerr << "zyldsign: " << Shown(idPath) << " has no certificate copy beside it; its "
              << "password opens it to read the certificate.\n";
    // Opening the ID takes one password line, hence 1. When nothing comes back, the reason has
    // already been printed.
    const auto password = passwords->Existing(1);
    if (!password) {
        exitCode = kExitUsage;
        return std::nullopt;
    }
    const auto extracted =
        ReadIdCertificate(openSsl, idPath, platform::FromUtf8Secret(password->view()));
    const auto der =
        extracted ? platform::ReadWholeFile(extracted->path(), kMaxCertificateBytes) : std::nullopt;
    // A missing or incomplete certificate has two possible causes. The tool's own failure is asked
    // about first and exits as an internal error; otherwise the password or the file gets the
    // blame.
    if (!der || !IsCompleteDer(*der)) {
        if (SayToolRunFailed(openSsl, "the certificate of " + Shown(idPath) + " was not read")) {
            exitCode = kExitInternal;
            return std::nullopt;
        }
        std::cerr << "zyldsign: the password does not open " << Shown(idPath)
                  << " (or it is no readable digital ID).\n";
        return std::nullopt;
    }
    return ShownCertificate{*der, std::nullopt};
}

// A text of the certificate as the terminal can show it.
std::string Safe(const WString& text) { return ForTerminal(text).utf8; }

std::string DaysWord(long long days) {
    return std::to_string(days) + (days == 1 ? " day" : " days");
}

// "expired", "expires in N days", or nothing when the end is no time.
std::optional<std::string> Validity(const std::optional<std::time_t>& end, std::time_t now) {
    if (!end) return std::nullopt;
    // The end moment itself already counts as expired; PrintJson uses the same comparison, and the
    // two must stay in step.
    if (*end <= now) return "expired";
    // Rounds down to whole days: 129600 seconds left is "expires in 1 day", and anything under
    // 86400 gives 0, worded as "expires within a day".
    const long long days = (*end - now) / kSecondsPerDay;
    return days == 0 ? "expires within a day" : "expires in " + DaysWord(days);
}

std::string TimeText(const std::string& toolText) {
    const auto time = ParseToolTime(toolText);
    // A time that cannot be parsed is shown as the tool wrote it, so the reader still sees
    // something.
    return time ? Iso8601(*time) : toolText;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

void PrintText(const CertificateReport& report, const ShownCertificate& certificate,
               const WString& idPath, std::time_t now) {
    const auto end = ParseToolTime(platform::ToUtf8(report.expires));
    // Pads the label to 13 columns: "File" gets nine blanks and "Certificate" two. A label longer
    // than 13 characters would make the unsigned subtraction wrap round to a huge count, so a
    // longer one needs a wider column.
    const auto line = [](const char* label, const std::string& value) {
        std::cout << label << std::string(13 - std::string_view(label).size(), ' ') << value
                  << "\n";
    };
    line("File", Shown(idPath));
    line("Certificate", certificate.copy ? Shown(*certificate.copy)
                                         : "(no copy in Certs: read from the digital ID)");
    line("Name", Safe(report.name));
    line("Subject", Safe(report.subject));
    // "Self-signed" rests on the two names being equal; no signature is verified here.
    line("Issuer", Safe(report.issuer) + (report.issuer == report.subject ? " (self-signed)" : ""));
    line("Serial", report.serial);
    line("Valid from", TimeText(report.notBefore));
    // Empty when the end time could not be parsed, and the line then shows the tool's text without
    // a remark.
    const auto validity = Validity(end, now);
    line("Valid until",
         TimeText(platform::ToUtf8(report.expires)) + (validity ? " (" + *validity + ")" : ""));
    line("Key",
         report.keyType + (report.keyBits ? ", " + std::to_string(*report.keyBits) + " bits" : ""));
    line("Key usage", report.keyUsage.empty() ? "(not restricted)" : Joined(report.keyUsage));
    line("SHA-256", Sha256Fingerprint(certificate.der));
    line("SHA-1", Sha1Fingerprint(certificate.der));
}

std::string JsonText(const std::string& utf8) { return JsonString(platform::FromUtf8(utf8)); }

void PrintJson(const CertificateReport& report, const ShownCertificate& certificate,
               const WString& idPath, std::time_t now) {
    // Both times are optional. One that cannot be parsed becomes null in the output, while
    // "expires" still carries the tool's text.
    const auto end = ParseToolTime(platform::ToUtf8(report.expires));
    const auto start = ParseToolTime(report.notBefore);
    std::string usages;
    for (const std::string& usage : report.keyUsage) {
        usages += (usages.empty() ? "" : ", ") + JsonText(usage);
    }
    // Writes its own quotes so that null can stand without them. The JsonString and JsonText calls
    // below stand bare because their results are already quoted.
    const auto time = [](const std::optional<std::time_t>& t) {
        return t ? "\"" + Iso8601(*t) + "\"" : std::string("null");
    };
    // "days_left" is null both for an expired certificate and for an unknown end; "expired" tells
    // them apart, being true in the first case and null in the second. On the last day it is 0.
    // The fingerprints are put between quotes unescaped.
    std::cout << "{\"name\": " << JsonString(report.name)
              << ", \"issuer\": " << JsonString(report.issuerName)
              << ", \"expires\": " << JsonString(report.expires) << ", \"expiry\": " << time(end)
              << ", \"expired\": " << (end ? (*end <= now ? "true" : "false") : "null")
              << ", \"days_left\": "
              << (end && *end > now ? std::to_string((*end - now) / kSecondsPerDay) : "null")
              << ", \"file\": " << JsonString(idPath) << ", \"certificate\": "
              << (certificate.copy ? JsonString(*certificate.copy) : "null")
              << ", \"subject_dn\": " << JsonString(report.subject)
              << ", \"issuer_dn\": " << JsonString(report.issuer)
              << ", \"serial\": " << JsonText(report.serial) << ", \"not_before\": " << time(start)
              << ", \"key_type\": " << JsonText(report.keyType)
              << ", \"key_bits\": " << (report.keyBits ? std::to_string(*report.keyBits) : "null")
              << ", \"key_usage\": [" << usages << "], \"sha256\": \""
              << Sha256Fingerprint(certificate.der) << "\", \"sha1\": \""
              << Sha1Fingerprint(certificate.der) << "\"}\n";
}

int Show(const Command& command, const ParsedOptions& parsed, bool json) {
    int exitCode = kExitRefused;
    // The first positional is read without a size test, so the caller must have made sure that
    // there is one. FindId sets the exit code for an ID it does not find.
    const auto idPath = FindId(parsed.positionals[0], exitCode);
    if (!idPath) return exitCode;
    // Asked before the certificate is read, so that the user is not made to type a password for a
    // tool that cannot run.
    if (SayToolUnusable({*idPath})) return kExitInternal;
    COpenSsl openSsl;
    const auto certificate = ReadShownCertificate(command, parsed, openSsl, *idPath, exitCode);
    if (!certificate) return exitCode;
    // Runs for a stored copy as well as for an extracted certificate, so both printers get a
    // report made the same way.
    const auto text = CertificateText(openSsl, certificate->der);
    if (!text) {
        std::cerr << "zyldsign: the tool could not read the certificate of " << Shown(*idPath)
                  << ".\n";
        return kExitRefused;
    }
    const CertificateReport report = ParseCertificateReport(*text);
    // Taken once and passed on, so the expiry test and the count of days left refer to the same
    // moment and cannot contradict each other.
    const std::time_t now = std::time(nullptr);
    if (json) {
        PrintJson(report, *certificate, *idPath, now);
    } else {
        PrintText(report, *certificate, *idPath, now);
    }
    return kExitOk;
}

int RunShow(const Command& command, const ParsedOptions& parsed) {
    const std::string format = parsed.Value("--format").value_or("text");
    // Checked before any work, so a misspelt format costs neither a tool run nor a password
    // prompt.
    if (format != "text" && format != "json") {
        return UsageError(command, "--format takes text or json");
    }
    try {
        return Show(command, parsed, format == "json");
    } catch (const ToolError& failure) {
        // The more specific reason from ToolWorkProblem is preferred, with the exception's own
        // text in its place when there is none.
        std::cerr << "zyldsign: " << ToolWorkProblem().value_or(failure.what()) << ".\n";
        return kExitInternal;
    }
}

}  // namespace

const Command& ShowCommand() {
    // Built on the first call and shared by reference afterwards. The call to PasswordOptions thus
    // happens at that time too, not during the initialisation of this file's globals.
    static const Command command{
        "show",
        "ID",
        1,
        "show what a digital ID's certificate says, and its fingerprints",
        "Shows everything to check before trusting a digital ID: the subject and the issuer in\n"
        "full, the serial number, the validity (and whether it has expired, or in how many\n"
        "days it does), the key's type and size, its usages, the SHA-256 and SHA-1\n"
        "fingerprints of the certificate, the digital ID file and its certificate copy. ID is\n"
        "a path, or a name of the user's store as 'zyldsign list' shows it. The certificate is\n"
        "read from the copy in the Certs folder beside the ID; an ID without one is opened with\n"
        "its password.\n"
        "The JSON form is one object with the members of 'zyldsign list --format json' and\n"
        "\"days_left\", \"subject_dn\", \"issuer_dn\", \"serial\", \"not_before\", \"key_type\",\n"
        "\"key_bits\", \"key_usage\" (an array) and \"sha1\".\n",
        Options({{{"--format", "FORMAT", "text, for people (the default), or json"}},
                 PasswordOptions()}),
        RunShow};
    return command;
}

}  // namespace zyld::host
