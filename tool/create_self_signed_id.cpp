#include <ctime>
#include <random>
#include <string>

#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/password_rules.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

// A failed step ends the creation with its code.
struct StepFailure {
    int code;
};

// A serial number from 0 to 32767 drawn from a generator seeded with the time in whole seconds,
// so IDs made within one second share it. A generator of our own leaves the host's rand() alone.
WString DrawSerialNumber() {
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    const auto serial = generator() % 32768U;
    const std::string digits = std::to_string(serial);
    return WString(digits.begin(), digits.end());
}

WString Digits(unsigned number) {
    const std::string digits = std::to_string(number);
    return WString(digits.begin(), digits.end());
}

WString KeyBits(bool strongKey, const CertificateTerms& terms) {
    if (terms.keyBits != 0) return Digits(terms.keyBits);
    return strongKey ? u"2048" : u"1024";
}

int PlacementCode(platform::PlaceResult result) {
    switch (result) {
        case platform::PlaceResult::Placed:
            return kCreated;
        case platform::PlaceResult::Exists:
            return kDestinationExists;
        default:
            return kPkcs12RunFailed;
    }
}

}  // namespace

int COpenSsl::CreateSelfSignedID(const WString& p12Path, const platform::SecretText& password,
                                 const WString& commonName, const WString& country,
                                 const WString& organization, const WString& orgUnit,
                                 const WString& email, bool strongKey, unsigned usage,
                                 platform::Placement placement, const CertificateTerms& terms) {
    m_lastRun.reset();
    // The PKCS#12 run reads the password twice from one input.
    if (!ToolTakesPasswordWhole(password, 2)) return kPasswordRefused;
    if (PathOutOfReach()) return kPathOutOfReach;
    try {
        const auto makeStepFile = [this](int codeOnFailure) {
            auto file = MakeTempFile();
            if (!file) throw StepFailure{codeOnFailure};
            return std::move(*file);
        };
        const auto runStep = [this](const std::vector<WString>& command, int code,
                                    const platform::SecretBytes& input) {
            if (!platform::IsSuccess(RunTool(command, kCreateRunLimitMs, input))) {
                throw StepFailure{code};
            }
        };
        const TempFile key = makeStepFile(kNoKeyFile);
        const TempFile certificate = makeStepFile(kNoCertificateFile);
        const TempFile config = makeStepFile(kNoConfigFile);
        if (!WriteRequestConfig(config.path(), commonName, country, organization, orgUnit, email,
                                usage)) {
            throw StepFailure{kConfigNotWritten};
        }
        const platform::SecretBytes once = PasswordLines(password, 1);

        // One run makes the key and the certificate. The new key is never on disk in the clear:
        // the tool writes it encrypted with the ID's own password, which the export reads back.
        // It writes the key before it looks at the subject, so a key that came out whole means
        // that the certificate failed.
        const WString serial = DrawSerialNumber();
        const WString keySpec = u"rsa:" + KeyBits(strongKey, terms);
        const platform::ChildOutcome made =
            RunTool(ToolCommand({u"req",         u"-x509",
                                 u"-set_serial", serial,
                                 u"-days",       Digits(terms.validDays),
                                 u"-sha1",       u"-new",
                                 u"-newkey",     keySpec,
                                 u"-keyout",     key.path(),
                                 u"-passout",    u"stdin",
                                 u"-batch",      u"-utf8",
                                 u"-config",     config.path(),
                                 u"-outform",    u"pem",
                                 u"-out",        certificate.path()}),
                    kCreateRunLimitMs, once);
        if (!IsCompletePem(key.path())) throw StepFailure{kKeyRunFailed};
        if (!platform::IsSuccess(made) || !IsCompletePem(certificate.path())) {
            throw StepFailure{kCertificateRunFailed};
        }

        const TempFile p12 = makeStepFile(kPkcs12RunFailed);
        runStep(ToolCommand({u"pkcs12", u"-export", u"-out", p12.path(), u"-in", certificate.path(),
                             u"-inkey", key.path(), u"-passin", u"stdin", u"-passout", u"stdin"}),
                kPkcs12RunFailed, PasswordLines(password, 2));
        const auto bytes = platform::ReadWholeFile(p12.path(), kMaxIdFileBytes);
        if (!bytes || !IsCompleteDer(*bytes)) throw StepFailure{kPkcs12RunFailed};
        // Proven before it replaces anything: it opens with its password, key included.
        runStep(ToolCommand({u"pkcs12", u"-in", p12.path(), u"-passin", u"stdin", u"-noenc",
                             u"-out", platform::kNullDevice}),
                kPkcs12RunFailed, once);

        return PlacementCode(
            platform::PlaceFile(p12Path, *bytes, platform::FileAccess::OwnerOnly, placement));
    } catch (const StepFailure& failure) {
        return failure.code;
    } catch (...) {
        return kUnexpected;
    }
}

}  // namespace zyld
