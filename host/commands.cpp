/*
 * Carries out the create, new, validate and export commands and holds the table entry that each is
 * parsed and described by. A run reads its options first, then looks at its files or the store,
 * then checks that the tool is usable, and only then obtains the password, so that nobody types
 * one for a command that cannot go on. The work itself goes through a COpenSsl object. When it
 * fails, SayToolRunFailed is asked first, and only if it reports nothing is the failure put down
 * to the password, the ID or the destination.
 */
#include "host/commands.h"

#include <charconv>
#include <ctime>
#include <iostream>
#include <optional>

#include "host/command_table.h"
#include "host/named_id.h"
#include "host/output_file.h"
#include "host/password_input.h"
#include "host/pem_text.h"
#include "host/tool_check.h"
#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/running_program.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "platform/user_account.h"
#include "store/id_store.h"
#include "tool/file_limits.h"
#include "zyldsign/exports.h"

namespace zyld::host {
namespace {

// The last moment a certificate can name: 9999-12-31T23:59:59Z.
constexpr std::time_t kLastCertificateTime = 253402300799;
// The help of --days names this number too, so the two have to change together.
constexpr unsigned kDefaultDays = 3650;

// Shared by create and new. The texts only describe the defaults and accepted values; ReadSubject
// applies them, so a change there needs one here.
const std::vector<Option> kSubjectOptions{
    {"--name", "NAME", "common name of the certificate's subject"},
    {"--country", "CC", "two-letter country code (ISO 3166), such as DE"},
    {"--org", "ORGANIZATION", "organization"},
    {"--unit", "UNIT", "organizational unit"},
    {"--email", "ADDRESS", "e-mail address"},
    {"--key-bits", "BITS",
     "RSA key size: 2048 (the default), 3072 or 4096;\n1024 is weak and made only with a warning"},
    {"--days", "N", "days the certificate is valid (default 3650)"},
    {"--usage", "LIST",
     "comma-separated: signature, encipherment, non-repudiation\n(default: all three)"},
};

std::u16string Wide(const std::string& text) { return platform::FromUtf8(text); }

// The wide copy stays in a secret type as well, instead of passing through an ordinary string.
platform::SecretText Wide(const platform::SecretBytes& password) {
    return platform::FromUtf8Secret(password.view());
}

// The problem comes as a clause without a full stop, which is added here. The result is the exit
// code for the caller to return.
int Unwritable(const std::string& problem) {
    std::cerr << "zyldsign: nothing was written: " << problem << ".\n";
    return kExitRefused;
}

// Gives the usage bits of a comma-separated list, or nothing when an item is unknown. Items are
// compared exactly, so a space after a comma is refused; a repeated item just sets its bit again.
std::optional<uint32_t> ParseUsage(const std::string& list) {
    uint32_t bits = 0;
    std::size_t start = 0;
    // The loop also runs when start equals the size, so that an empty last item is seen and
    // refused: "signature," is 10 long, and after the first item start is 10, which yields an
    // empty item. An empty list is refused in the same way, so a result has at least one bit set.
    while (start <= list.size()) {
        // Without a further comma find gives npos, which is cut to the size; start then passes the
        // size and ends the loop.
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, end - start);
        if (item == "signature") {
            bits |= ZYLD_USAGE_DIGITAL_SIGNATURE;
        } else if (item == "encipherment") {
            bits |= ZYLD_USAGE_KEY_ENCIPHERMENT;
        } else if (item == "non-repudiation") {
            bits |= ZYLD_USAGE_NON_REPUDIATION;
        } else {
            return std::nullopt;
        }
        start = end + 1;
    }
    return bits;
}

// The country code upper-cased; nothing unless it is exactly two letters.
std::optional<std::string> CountryCode(const std::string& given) {
    if (given.size() != 2) return std::nullopt;
    std::string code;
    // Checks only the form: "de" becomes "DE" and "D1" is refused, but two letters that name no
    // country pass.
    for (const char c : given) {
        if (c >= 'a' && c <= 'z') {
            code += static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            code += c;
        } else {
            return std::nullopt;
        }
    }
    return code;
}

// The most days a certificate made now can be valid.
unsigned MostDays() {
    // Seconds left divided by the seconds of a day, rounded down, so that the end never passes the
    // last moment.
    return static_cast<unsigned>((kLastCertificateTime - std::time(nullptr)) / 86400);
}

// Reads a number of days from 1 to MostDays(), or gives nothing.
std::optional<unsigned> ParseDays(const std::string& text) {
    unsigned days = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    // The whole text has to be the number: "30d" stops before the d and is refused. A sign, an
    // empty text and a number too large for the type come back as errors.
    if (error != std::errc() || end != text.data() + text.size() || days == 0 ||
        days > MostDays()) {
        return std::nullopt;
    }
    return days;
}

// What create and new make an ID of.
struct Subject {
    // An option that was not given leaves its text empty.
    WString name, country, org, unit, email;
    CertificateTerms terms;
    uint32_t usage = 0;
};

// Checks the subject options one after the other and stops at the first that is wrong, having
// printed the usage error.
std::optional<Subject> ReadSubject(const Command& command, const ParsedOptions& parsed,
                                   int& exitCode) {
    // Set ahead of the checks, so every early return below carries the usage code and the result
    // of UsageError can be ignored.
    exitCode = kExitUsage;
    const std::string bits = parsed.Value("--key-bits").value_or("2048");
    // Compared as text, so "02048" is refused and the conversion to a number further down cannot
    // fail.
    if (bits != "1024" && bits != "2048" && bits != "3072" && bits != "4096") {
        UsageError(command, "--key-bits takes 2048, 3072 or 4096 (or the weak 1024)");
        return std::nullopt;
    }
    // The default goes through the same parser as a given list, so both yield their bits in one
    // way.
    const auto usage =
        ParseUsage(parsed.Value("--usage").value_or("signature,encipherment,non-repudiation"));
    if (!usage) {
        UsageError(command,
                   "--usage takes signature, encipherment and non-repudiation, separated by "
                   "commas");
        return std::nullopt;
    }
    const auto days = ParseDays(parsed.Value("--days").value_or(std::to_string(kDefaultDays)));
    if (!days) {
        UsageError(command, "--days takes a whole number of days from 1 to " +
                                std::to_string(MostDays()) +
                                " (a certificate ends on 31 December 9999 at the latest)");
        return std::nullopt;
    }
    std::string country;
    if (const auto given = parsed.Value("--country")) {
        const auto code = CountryCode(*given);
        if (!code) {
            UsageError(command,
                       "--country takes a two-letter country code (ISO 3166), such as "
                       "DE or US, not '" +
                           *given + "'");
            return std::nullopt;
        }
        country = *code;
    }
    // Comes after the other subject checks, so that a command refused by them does not warn about
    // a key it will not make.
    if (bits == "1024") {
        std::cerr << "zyldsign: warning: a 1024-bit key is weak; it is made only because "
                     "--key-bits 1024 asks for it.\n";
    }
    const auto text = [&](const char* name) { return Wide(parsed.Value(name).value_or("")); };
    // The values must follow the order of the fields in Subject: the five texts have one type, so
    // the compiler would not notice two that were swapped.
    Subject subject{
        text("--name"), Wide(country), text("--org"), text("--unit"), text("--email"), {}, *usage};
    subject.terms.keyBits = static_cast<unsigned>(std::stoul(bits));
    subject.terms.validDays = *days;
    return subject;
}

// Leaves exitCode alone on success; on failure the usage error is already printed and the caller
// only returns the code.
std::optional<PasswordInput> Passwords(const Command& command, const ParsedOptions& parsed,
                                       int& exitCode) {
    std::string error;
    auto input = PasswordInput::FromOptions(parsed, error);
    if (!input) exitCode = UsageError(command, error);
    return input;
}

// The store that a path lies in, when it is the user's.
std::optional<WString> StoreHolding(const WString& path) {
    WString storeFolder;
    if (PrepareStoreFolder(storeFolder) == 0) return std::nullopt;
    // With the separator at its end, the store /home/u/ids does not claim /home/u/ids-old/x.pfx,
    // which begins with the same letters.
    platform::AppendSeparator(storeFolder);
    if (path.rfind(storeFolder, 0) != 0) return std::nullopt;
    storeFolder.pop_back();
    return storeFolder;
}

// A path as one word of a shell command.
std::string ShellWord(const WString& path) {
    const std::string typed = Shown(path);
    // A text already in the shell's $'...' form is one word as it stands; more quotes around it
    // would make the shell read it literally.
    if (typed.rfind("$'", 0) == 0) return typed;
    std::string word = "'";
    // Nothing can be escaped inside single quotes, so a quote in the path closes them, adds an
    // escaped quote and opens them again: it's becomes 'it'\''s'.
    for (const char c : typed) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Speaks up only for a digital ID inside the user's store and is silent otherwise. It writes to
// standard error, which keeps the result on standard output to one line.
void SayHowTheStoreListsIt(const WString& idPath) {
    if (!IsDigitalIdFile(idPath) || !StoreHolding(idPath)) return;
    std::cerr << "zyldsign: note: " << Shown(idPath) << " lies in your store, which lists a "
              << "digital ID only once its certificate copy stands beside it; make it with\n"
              << "  zyldsign export " << ShellWord(idPath) << " " << ShellWord(GetCertPath(idPath))
              << "\nor add IDs to the store with 'zyldsign new', which makes both.\n";
}

bool SomethingStandsAt(const WString& path) {
    return platform::IsFile(path) || platform::IsFolder(path);
}

// Gives a clause without a full stop, as the callers build it into the middle or the end of their
// own sentence.
std::string CreationFailure(int code) {
    if (code == kPasswordRefused) {
        return "the password holds a line break, or is longer than the tool reads";
    }
    return "the tool failed (code " + std::to_string(code) + ")";
}

int StandardOutputFailed() {
    std::cerr << "zyldsign: standard output could not be written.\n";
    return kExitRefused;
}

// Reached in two ways: from the early look at the destination, and from the placing itself when a
// file has turned up since.
int Exists(const std::string& file) {
    std::cerr << "zyldsign: " << file << " exists; give --replace to replace it.\n";
    return kExitRefused;
}

// Makes the ID through WriteOutput, whose callback runs the tool. The operand is read without a
// check, which relies on ParseArguments having enforced the count in the command's table.
int RunCreate(const Command& command, const ParsedOptions& parsed) {
    int exitCode = kExitUsage;
    const auto subject = ReadSubject(command, parsed, exitCode);
    if (!subject) return exitCode;
    auto passwords = Passwords(command, parsed, exitCode);
    if (!passwords) return exitCode;
    const std::string& file = parsed.positionals[0];
    const WString target = platform::AbsolutePath(platform::FromArgument(file));
    // Standard output has no destination to check. For a file this early look only spares the user
    // a password prompt; the answer can be out of date by the time the file is placed, so
    // KeepExisting below decides.
    if (!IsStandardOutput(file)) {
        if (const auto problem = DestinationProblem(target)) return Unwritable(*problem);
        if (!parsed.Has("--replace") && SomethingStandsAt(target)) return Exists(file);
    }
    if (SayToolUnusable()) return kExitInternal;
    const auto password = passwords->Chosen();
    if (!password) return kExitUsage;

    // The check that nothing stands at the path and the placing of the new file are one step,
    // so that of creates running at once only one makes the file.
    const bool replace = parsed.Has("--replace") || IsStandardOutput(file);
    COpenSsl openSsl;
    // Keeps this value if WriteOutput fails before it calls back, so that such a failure is not
    // taken for a created ID.
    int code = kUnexpected;
    const bool written = WriteOutput(file, target, kMaxIdFileBytes, [&](const WString& path) {
        code = openSsl.CreateSelfSignedID(
            path, Wide(*password), subject->name, subject->country, subject->org, subject->unit,
            subject->email, true, subject->usage & 7U,
            replace ? platform::Placement::Replace : platform::Placement::KeepExisting,
            subject->terms);
        return code == kCreated;
    });
    if (written) {
        // The ID's bytes went to standard output, so a message there would be mixed into them.
        if (IsStandardOutput(file)) return kExitOk;
        std::cout << "created " << Shown(target) << "\n";
        SayHowTheStoreListsIt(target);
        return kExitOk;
    }
    // The tool did its part here, so what failed is the output.
    if (code == kCreated) return StandardOutputFailed();
    if (code == kDestinationExists) return Exists(file);
    if (SayToolRunFailed(openSsl, "the digital ID could not be created at " + Shown(target))) {
        return kExitInternal;
    }
    std::cerr << "zyldsign: the digital ID could not be created at " << Shown(target) << ": "
              << CreationFailure(code) << ".\n";
    return kExitRefused;
}

// Adds an ID to the store. The free file name and the certificate copy are the work of
// AddNewDigitalId, so this part only gathers the values and reports the outcome.
int RunNew(const Command& command, const ParsedOptions& parsed) {
    int exitCode = kExitUsage;
    auto subject = ReadSubject(command, parsed, exitCode);
    if (!subject) return exitCode;
    auto passwords = Passwords(command, parsed, exitCode);
    if (!passwords) return exitCode;
    // An empty name is replaced by the login name; if there is none either, the user has to give
    // one, since the file name is made from it.
    if (subject->name.empty()) subject->name = platform::LoginName().value_or(WString());
    if (subject->name.empty()) return UsageError(command, "give the ID's name with --name");
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    if (SayToolUnusable()) return kExitInternal;
    const auto password = passwords->Chosen();
    if (!password) return kExitUsage;

    NewDigitalId id;
    id.storeFolder = *storeFolder;
    // The same name serves twice, for the file and for the certificate's subject; the path that
    // results is in the outcome.
    id.fileBase = subject->name;
    id.name = subject->name;
    id.orgUnit = subject->unit;
    id.org = subject->org;
    id.email = subject->email;
    id.country = subject->country;
    id.password = Wide(*password);
    id.strongKey = true;
    id.terms = subject->terms;
    id.usage = subject->usage;
    COpenSsl openSsl;
    const NewIdOutcome outcome = AddNewDigitalId(openSsl, id);
    // The first two cases return, so everything after the switch deals with NotCreated alone.
    switch (outcome.status) {
        case NewIdOutcome::Status::Added:
            std::cout << "added " << Shown(outcome.idPath) << " with its certificate "
                      << Shown(outcome.certPath) << "\n";
            return kExitOk;
        case NewIdOutcome::Status::NoFileName:
            std::cerr << "zyldsign: no file name can be made of that name: it holds no usable "
                         "character, or all 100 names made of it are taken.\n";
            return kExitRefused;
        case NewIdOutcome::Status::NotCreated:
            break;
    }
    if (SayToolRunFailed(openSsl,
                         "the digital ID could not be created; the store is left as it was")) {
        return kExitInternal;
    }
    std::cerr << "zyldsign: the digital ID could not be created: "
              << CreationFailure(outcome.failureCode) << "; the store is left as it was.\n";
    return kExitRefused;
}

// The verdict that the password opens the ID goes to standard output and a refusal to standard
// error, with exit codes that differ for a wrong password and a tool that did not work.
int RunValidate(const Command& command, const ParsedOptions& parsed) {
    int exitCode = kExitUsage;
    auto passwords = Passwords(command, parsed, exitCode);
    if (!passwords) return exitCode;
    // FindId sets the exit code itself when it has no path to give, so it is returned unchanged.
    const auto idPath = FindId(parsed.positionals[0], exitCode);
    if (!idPath) return exitCode;
    if (SayToolUnusable({*idPath})) return kExitInternal;
    const auto password = passwords->Existing(1);
    if (!password) return kExitUsage;
    COpenSsl openSsl;
    // Zero does not by itself prove the password wrong, as the run of the tool may have failed;
    // that is asked next, before the password is blamed.
    if (openSsl.CheckPassword(*idPath, Wide(*password)) != 0) {
        std::cout << "the password opens " << Shown(*idPath) << "\n";
        return kExitOk;
    }
    if (SayToolRunFailed(openSsl, "the password of " + Shown(*idPath) + " could not be checked")) {
        return kExitInternal;
    }
    std::cerr << "zyldsign: the password does not open " << Shown(*idPath)
              << " (or it is no readable digital ID).\n";
    return kExitRefused;
}

// Extracts the certificate inside WriteOutput's callback, and lets WriteOutput convert it when PEM
// is wanted.
int RunExport(const Command& command, const ParsedOptions& parsed) {
    int exitCode = kExitUsage;
    auto passwords = Passwords(command, parsed, exitCode);
    if (!passwords) return exitCode;
    const std::string& certFile = parsed.positionals[1];
    const WString target = platform::AbsolutePath(platform::FromArgument(certFile));
    const auto idPath = FindId(parsed.positionals[0], exitCode);
    if (!idPath) return exitCode;
    if (!IsStandardOutput(certFile)) {
        if (const auto problem = DestinationProblem(target)) return Unwritable(*problem);
        // Asked before --replace is looked at, so that this option cannot make the certificate
        // overwrite the very ID it comes from.
        if (platform::IsSameFile(*idPath, target)) {
            return Unwritable(Shown(target) + " is the digital ID itself");
        }
        if (!parsed.Has("--replace") && SomethingStandsAt(target)) return Exists(certFile);
    }
    if (SayToolUnusable({*idPath})) return kExitInternal;
    const auto password = passwords->Existing(1);
    if (!password) return kExitUsage;
    COpenSsl openSsl;
    // Converted once, outside the callback, which only refers to it; it has to live until
    // WriteOutput returns.
    const platform::SecretText secret = Wide(*password);
    const bool pem = parsed.Has("--pem");
    // Tells two failures apart: true while nothing was written means that the tool gave a
    // certificate but converting or writing it failed, false that there was no certificate to
    // write.
    bool extracted = false;
    const bool written = WriteOutput(
        certFile, target, kMaxCertificateBytes,
        [&](const WString& path) {
            extracted = openSsl.ExtractCertificate(path, *idPath, secret) != 0;
            return extracted;
        },
        pem ? OutputConversion(PemCertificateOf) : OutputConversion());
    if (written) {
        if (!IsStandardOutput(certFile)) {
            std::cout << "certificate written to " << Shown(target) << "\n";
        }
        return kExitOk;
    }
    if (extracted) {
        // Needs its own message, since there is no file path to name.
        if (IsStandardOutput(certFile)) return StandardOutputFailed();
        std::cerr << "zyldsign: " << Shown(target) << " could not be written.\n";
        return kExitRefused;
    }
    if (SayToolRunFailed(openSsl, "no certificate was written")) return kExitInternal;
    std::cerr << "zyldsign: no certificate was written: the password is wrong, or "
              << Shown(*idPath) << " is no readable digital ID.\n";
    return kExitRefused;
}

// Ends the descriptions of create and new. Its last line break is needed, as the help puts the
// options heading straight after it.
const char* kSubjectNote =
    "Passwords are asked for twice at the terminal, or read from the first line of standard\n"
    "input, a file or a descriptor.\n";

}  // namespace

// The entry is built on the first call and kept, so the reference stays good until the program
// ends. It copies kSubjectOptions, so it must not be asked for while other files' global objects
// are still being set up. The values follow the order of the fields in Command; the operand text
// is only shown, while the number after it is what the parser enforces.
const Command& CreateCommand() {
    static const Command command{
        "create",
        "ID_FILE",
        1,
        "create a self-signed digital ID file anywhere",
        std::string("Creates a self-signed digital ID (a password-protected PKCS#12 file) at "
                    "ID_FILE, or\nwrites it to standard output when ID_FILE is -. An ID_FILE "
                    "that exists is replaced only\nwith --replace. The user's store lists an ID "
                    "only once its certificate copy stands\nbeside it: 'zyldsign new' adds an ID "
                    "to the store with both.\n") +
            kSubjectNote,
        Options({kSubjectOptions,
                 PasswordOptions(),
                 {{"--replace", "", "replace ID_FILE when it exists"}}}),
        RunCreate};
    return command;
}

// With no operands and a count of 0, a file argument is refused before RunNew starts.
const Command& NewCommand() {
    static const Command command{
        "new",
        "",
        0,
        "add a new self-signed digital ID to the user's store",
        std::string("Adds a new self-signed digital ID to the user's store as the signature "
                    "dialog's New\nbutton does: under the next free file name made from the name "
                    "(NAME.pfx, NAME01.pfx\n... NAME99.pfx), with its certificate in the store's "
                    "Certs folder. A failure leaves\nthe store as it was. The name defaults to "
                    "your login name.\n") +
            kSubjectNote,
        Options({kSubjectOptions, PasswordOptions()}),
        RunNew};
    return command;
}

// The exit codes that the description promises are those RunValidate and FindId return, so a
// change there has to be made here too.
const Command& ValidateCommand() {
    static const Command command{
        "validate",
        "ID",
        1,
        "tell whether a password opens a digital ID",
        "Tells whether a password opens the digital ID: exit code 0 when it does, 1 when it\n"
        "does not, 4 when there is no such file. ID is a path, or a name of the user's store\n"
        "as 'zyldsign list' shows it (a file that stands at the path comes first).\n",
        PasswordOptions(),
        RunValidate};
    return command;
}

// The count of 2 is what lets RunExport read both operands without checking, the ID first and the
// destination second.
const Command& ExportCommand() {
    static const Command command{
        "export",
        "ID CERT_FILE",
        2,
        "write a digital ID's certificate to a file",
        "Writes the certificate of the digital ID to CERT_FILE in DER form (PEM with --pem),\n"
        "or to standard output when CERT_FILE is -. A CERT_FILE that exists is replaced\n"
        "only with --replace, and never when it is the ID itself. ID is a path, or a name of\n"
        "the user's store as 'zyldsign list' shows it.\n",
        Options({PasswordOptions(),
                 {{"--pem", "", "write the certificate in PEM form"},
                  {"--replace", "", "replace CERT_FILE when it exists (never the ID itself)"}}}),
        RunExport};
    return command;
}

}  // namespace zyld::host
