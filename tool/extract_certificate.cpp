#include "tool/open_ssl.h"
#include "tool/temp_file.h"
#include "tool/tool_output.h"

namespace zyld {

int COpenSsl::ExtractCertificate(const WString& certPath, const WString& idPath,
                                 const WString& password) {
    const auto text = TempFile::Make();
    if (!text) return 0;
    std::vector<WString> command = ToolCommand(
        {u"pkcs12", u"-in", idPath, u"-out", text->path(), u"-nokeys", u"-passin", u"stdin"});
    if (!RunTool(command, kToolRunLimitMs, password)) return 0;
    if (!HasToolOutput(text->path())) {
        // Files written by older tools use ciphers the current tool opens only on request.
        command.emplace_back(u"-legacy");
        if (!RunTool(command, kToolRunLimitMs, password) || !HasToolOutput(text->path())) {
            return 0;
        }
    }
    return ConvertPemToDer(text->path(), certPath);
}

int COpenSsl::CheckPassword(const WString& idPath, const WString& password) {
    const auto certificate = TempFile::Make();
    if (!certificate) return 0;
    return ExtractCertificate(certificate->path(), idPath, password) != 0 ? 1 : 0;
}

}  // namespace zyld
