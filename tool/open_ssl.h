#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/durable/placed_file.h"
#include "platform/process.h"
#include "platform/secret.h"
#include "platform/wide_string.h"
#include "tool/random_state.h"
#include "tool/temp_file.h"
#include "tool/tool_program.h"

namespace zyld {

// Raised when the tool's workspace cannot be prepared.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Time limits of one tool run.
inline constexpr std::int32_t kCreateRunLimitMs = 15000;
inline constexpr std::int32_t kToolRunLimitMs = 30000;

// Result codes of CreateSelfSignedID. There is no code 4.
enum CreateCode : int {
    kCreated = 0,
    kNoKeyFile = 1,
    kNoCertificateFile = 2,
    kNoConfigFile = 3,
    kConfigNotWritten = 5,
    kKeyRunFailed = 6,
    kCertificateRunFailed = 7,
    kPkcs12RunFailed = 8,
    kPasswordRefused = 9,     // the tool could not take the password whole
    kDestinationExists = 10,  // only when an existing file is to be kept
    kPathOutOfReach = 11,     // a path cannot reach the tool whole (PathOutOfReach)
    kUnexpected = 100,
};

// What a creation may ask for beyond the module's own two key sizes and ten years.
struct CertificateTerms {
    unsigned keyBits = 0;  // the RSA key's size; 0 for the module's own (2048 or 1024 bits)
    unsigned validDays = 3650;
};

// Result codes of ChangePassword.
enum class PasswordChange {
    Changed,
    OldRefused,  // the old password does not open the digital ID
    NewRefused,  // the tool could not take the new password whole
    NotWritten,  // a tool run or the placing of the new file failed
};

// The certificate tool driver: every key, certificate and PKCS#12 operation is a run of the
// external OpenSSL program. A run counts only when the tool exited with status 0 in time and
// left complete output; a file it makes replaces another only once it is proven whole. The tool
// starts with an environment of the driver's own making, never the host's: the system's base
// and RANDFILE naming the driver's random-state file. The process's own environment is never
// changed.
class COpenSsl {
public:
    // Finds the tool, prepares the store folder, the temporary folder and the random-state file,
    // and removes what killed calls left in both folders. Throws ToolError when no
    // application-data folder or no random-state file can be had.
    COpenSsl();
    COpenSsl(const COpenSsl&) = delete;
    COpenSsl& operator=(const COpenSsl&) = delete;
    virtual ~COpenSsl();

    // The folder of the tool program, ending in a separator; empty when no installation is
    // registered (the program is then looked up on the search path).
    const WChar* GetToolFolder() const { return m_toolFolder.c_str(); }
    // The digital ID store, ending in a separator.
    const WString& GetWorkFolder() const { return m_workFolder; }
    // The program the runs start, or why there is none.
    const ToolProgram& GetToolProgram() const { return m_tool; }

    // Creates a self-signed digital ID at the PKCS#12 path. 0 on success, else a CreateCode. A
    // failure leaves whatever stood at the path as it was; with KeepExisting a file standing
    // there is never replaced (kDestinationExists), decided in the same step that places the new
    // one.
    int CreateSelfSignedID(const WString& p12Path, const platform::SecretText& password,
                           const WString& commonName, const WString& country,
                           const WString& organization, const WString& orgUnit,
                           const WString& email, bool strongKey, unsigned usage,
                           platform::Placement placement = platform::Placement::Replace,
                           const CertificateTerms& terms = {});

    // Gives the digital ID at the path a new password: its key and certificates are unpacked
    // with the old one into a temporary file (the key encrypted with the new one), packed anew,
    // and the new file, proven to open with the new password, replaces the old one in one step.
    // Any failure leaves the old file as it was. A caller that asks for the new password only
    // once the old one is proven runs CheckPassword first; here the old one is checked again
    // only when the unpacking fails, to tell a wrong password from a failed run. A tool that
    // crashed or ran out of time gives NotWritten, never OldRefused (LastRunFailed tells it).
    PasswordChange ChangePassword(const WString& idPath, const platform::SecretText& oldPassword,
                                  const platform::SecretText& newPassword);

    // Writes the request configuration of a self-signed certificate.
    bool WriteRequestConfig(const WString& configPath, const WString& commonName,
                            const WString& country, const WString& organization,
                            const WString& orgUnit, const WString& email, unsigned usage);

    // Writes the digital ID's certificate as DER to the output path: 1 when a DER certificate
    // now stands there, else 0 with the output path untouched.
    int ExtractCertificate(const WString& certPath, const WString& idPath,
                           const platform::SecretText& password);

    // 1 when the password opens the digital ID's key, else 0. Leaves no file behind.
    int CheckPassword(const WString& idPath, const platform::SecretText& password);

    // Converts the first PEM certificate of a text file to DER at the output path: 1 when a DER
    // certificate now stands there, else 0 with the output path untouched. No tool run.
    int ConvertPemToDer(const WString& pemPath, const WString& derPath);

    // The tool's argument vector: the program, then the arguments.
    std::vector<WString> ToolCommand(std::initializer_list<WStringView> arguments) const;

    // A run of the tool in the run folder, with the tool's environment and the arguments in the
    // form that reaches it whole; with no arguments at all (a request that starts nothing) when
    // some argument reaches it in no form. Passwords travel on standard input (input), never on
    // the command line or in the environment.
    platform::ChildRequest ToolRequest(std::vector<WString> command, std::int32_t timeLimitMs,
                                       std::optional<platform::SecretBytes> input = {}) const;

    // The first of the run folder and these paths that cannot reach the tool whole (as they
    // stand, by their short names, or through the tool's UTF-8 mode; the run folder, where the
    // tool writes keys, not by the UTF-8 mode); nothing when all can, or when there is no tool.
    std::optional<WString> PathOutOfReach(std::initializer_list<WStringView> paths = {}) const;

    // A new temporary file of this driver's, removed when it goes.
    std::optional<TempFile> MakeTempFile() const;
    // Where the tool runs: the private temporary folder, so that nothing it drops there (a core
    // file holding a password, say) lands where others may read it.
    const WString& GetRunFolder() const { return m_tempFolder; }
    // The random-state file that every run is given.
    const WString& GetRandomStateFile() const { return m_randFile->path(); }

    // How the last tool run of the last operation ended; nothing when it ran none. Tells a
    // failure of the tool (killed, out of time, not started) from a refusal (an exit status
    // other than 0: a wrong password, an unreadable file).
    const std::optional<platform::ChildOutcome>& GetLastRun() const { return m_lastRun; }
    // True when the last operation's last run failed as a run (killed, out of time, too much
    // output, not started): it then tells nothing of the password.
    bool LastRunFailed() const;

private:
    platform::ChildOutcome RunTool(const std::vector<WString>& command, std::int32_t timeLimitMs,
                                   std::optional<platform::SecretBytes> input = {});
    // The DER certificate of a digital ID; nothing on any failure.
    std::optional<std::string> ExtractCertificateBytes(const WString& idPath,
                                                       const platform::SecretText& password);

    WString m_toolFolder;
    WString m_workFolder;
    WString m_tempFolder;
    ToolProgram m_tool;
    // The process's random-state file, held while this driver lives.
    std::optional<RandomStateUse> m_randFile;
    platform::ChildEnvironment m_toolEnvironment;
    std::optional<platform::ChildOutcome> m_lastRun;
};

// A password as one line of the tool's input; two lines for a run that reads two passwords.
platform::SecretBytes PasswordLines(const platform::SecretText& password, int lines);

}  // namespace zyld
