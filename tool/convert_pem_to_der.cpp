/*
 * Turns a PEM certificate file into a DER file without a tool run, so m_lastRun keeps its earlier
 * outcome; 1 means the new file is in place.
 */
#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "tool/file_limits.h"
#include "tool/open_ssl.h"
#include "tool/pem_certificate.h"

namespace zyld {

int COpenSsl::ConvertPemToDer(const WString& pemPath, const WString& derPath) {
    // Placement replaces its target, so converting a file onto itself would lose the PEM.
    if (platform::IsSameFile(pemPath, derPath)) return 0;
    const auto content = platform::ReadWholeFile(pemPath, kMaxToolTextBytes);
    const auto der = content ? PemCertificateToDer(*content) : std::nullopt;
    return der && platform::PlaceFile(derPath, *der, platform::FileAccess::UserDefault,
                                      platform::Placement::Replace) == platform::PlaceResult::Placed
               ? 1
               : 0;
}

}  // namespace zyld
