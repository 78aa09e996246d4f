#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/wide_string.h"

namespace zyld {

// Raised when the tool's workspace cannot be prepared.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Time limits of one tool run.
inline constexpr std::int32_t kCreateRunLimitMs = 15000;
inline constexpr std::int32_t kToolRunLimitMs = 30000;

// The certificate tool driver: every key, certificate and PKCS#12 operation is a run of the
// external OpenSSL program, judged by the files it leaves.
class COpenSsl {
public:
    // Finds the tool, prepares the working folder and a random-state file, and points the
    // process's RANDFILE at it. Throws ToolError when no application-data folder or no
    // random-state file can be had.
    COpenSsl();
    COpenSsl(const COpenSsl&) = delete;
    COpenSsl& operator=(const COpenSsl&) = delete;
    virtual ~COpenSsl();

    // The folder of the tool program, ending in a separator; empty when no installation is
    // registered (the program is then looked up on the search path).
    const WChar* GetToolFolder() const { return m_toolFolder.c_str(); }
    const WString& GetWorkFolder() const { return m_workFolder; }

    // Creates a self-signed digital ID at the PKCS#12 path. 0 on success, else the failing
    // step's code (1, 2, 3 temporary files; 5 configuration; 6 key; 7 certificate; 8 PKCS#12;
    // 100 anything else). A failure leaves whatever stood at the path as it was.
    int CreateSelfSignedID(const WString& p12Path, const WString& password,
                           const WString& commonName, const WString& country,
                           const WString& organization, const WString& orgUnit,
                           const WString& email, bool strongKey, unsigned usage);

    // Writes the request configuration of a self-signed certificate.
    bool WriteRequestConfig(const WString& configPath, const WString& commonName,
                            const WString& country, const WString& organization,
                            const WString& orgUnit, const WString& email, unsigned usage);

    // Writes the digital ID's certificate as DER to the output path: 1 when a DER certificate
    // now stands there, else 0 with the output path untouched.
    int ExtractCertificate(const WString& certPath, const WString& idPath, const WString& password);

    // 1 when the password opens the digital ID, else 0. Leaves no file behind.
    int CheckPassword(const WString& idPath, const WString& password);

    // Converts the first PEM certificate of a text file to DER at the output path: 1 when a DER
    // certificate now stands there, else 0 with the output path untouched.
    int ConvertPemToDer(const WString& pemPath, const WString& derPath);

    // The tool's argument vector: the program, then the arguments.
    std::vector<WString> ToolCommand(std::initializer_list<WStringView> arguments) const;

private:
    bool RunTool(const std::vector<WString>& command, std::int32_t timeLimitMs,
                 const std::optional<WString>& password = std::nullopt) const;

    WString m_toolFolder;
    WString m_workFolder;
    WString m_randFile;
};

}  // namespace zyld
