#include <ctime>
#include <random>
#include <string>

#include "tool/open_ssl.h"
#include "tool/staged_file.h"
#include "tool/temp_file.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

// Result codes of the creation steps.
enum CreateCode : int {
    kCreated = 0,
    kNoKeyFile = 1,
    kNoCertificateFile = 2,
    kNoConfigFile = 3,
    kConfigNotWritten = 5,
    kKeyRunFailed = 6,
    kCertificateRunFailed = 7,
    kPkcs12RunFailed = 8,
    kUnexpected = 100,
};

// A failed step ends the creation with its code.
struct StepFailure {
    int code;
};

TempFile MakeStepFile(int codeOnFailure) {
    auto file = TempFile::Make();
    if (!file) throw StepFailure{codeOnFailure};
    return std::move(*file);
}

// A serial number from 0 to 32767 drawn from a generator seeded with the time in whole seconds,
// so IDs made within one second share it. A generator of our own leaves the host's rand() alone.
WString DrawSerialNumber() {
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    const auto serial = generator() % 32768U;
    const std::string digits = std::to_string(serial);
    return WString(digits.begin(), digits.end());
}

}  // namespace

int COpenSsl::CreateSelfSignedID(const WString& p12Path, const WString& password,
                                 const WString& commonName, const WString& country,
                                 const WString& organization, const WString& orgUnit,
                                 const WString& email, bool strongKey, unsigned usage) {
    try {
        const TempFile key = MakeStepFile(kNoKeyFile);
        const TempFile certificate = MakeStepFile(kNoCertificateFile);
        const TempFile config = MakeStepFile(kNoConfigFile);
        if (!WriteRequestConfig(config.path(), commonName, country, organization, orgUnit, email,
                                usage)) {
            throw StepFailure{kConfigNotWritten};
        }

        const auto runStep = [this](const std::vector<WString>& command, const WString& output,
                                    int code, const std::optional<WString>& secret) {
            if (!RunTool(command, kCreateRunLimitMs, secret) || !HasToolOutput(output)) {
                throw StepFailure{code};
            }
        };
        runStep(ToolCommand({u"genrsa", u"-out", key.path(), strongKey ? u"2048" : u"1024"}),
                key.path(), kKeyRunFailed, std::nullopt);

        const WString serial = DrawSerialNumber();
        runStep(ToolCommand({u"req", u"-x509", u"-set_serial", serial, u"-days", u"3650", u"-sha1",
                             u"-new", u"-key", key.path(), u"-batch", u"-utf8", u"-config",
                             config.path(), u"-outform", u"pem", u"-out", certificate.path()}),
                certificate.path(), kCertificateRunFailed, std::nullopt);

        auto p12 = StagedFile::Beside(p12Path, platform::FileAccess::OwnerOnly);
        if (!p12) throw StepFailure{kPkcs12RunFailed};
        runStep(ToolCommand({u"pkcs12", u"-export", u"-out", p12->path(), u"-in",
                             certificate.path(), u"-inkey", key.path(), u"-passout", u"stdin"}),
                p12->path(), kPkcs12RunFailed, password);
        if (!p12->MoveIntoPlace()) throw StepFailure{kPkcs12RunFailed};
        return kCreated;
    } catch (const StepFailure& failure) {
        return failure.code;
    } catch (...) {
        return kUnexpected;
    }
}

}  // namespace zyld
