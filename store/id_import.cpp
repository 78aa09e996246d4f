#include "store/id_import.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/placed_file.h"
#include "store/file_copy.h"
#include "store/file_exists.h"
#include "store/id_file_name.h"
#include "store/id_pairing.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

// The certificates that the digital IDs directly in the folder show.
std::vector<WString> CertificatesShown(const WString& folder) {
    std::vector<WString> shown;
    WString prefix = folder;
    platform::AppendSeparator(prefix);
    for (const platform::FolderEntry& entry : platform::ListFolder(folder, u"*.*")) {
        const WString path = prefix + entry.name;
        if (!entry.isFolder && IsDigitalIdFile(path)) shown.push_back(GetCertPath(path));
    }
    return shown;
}

bool IsShown(const std::vector<WString>& shown, const WString& certPath) {
    return std::find(shown.begin(), shown.end(), certPath) != shown.end();
}

// What stood at the ID's place before the import, for putting it back when the certificate
// cannot follow the new file.
class PreviousId {
public:
    // Nothing when a file stands there and cannot be read whole.
    static std::optional<PreviousId> Of(const WString& idPath) {
        if (!FileExists(idPath)) return PreviousId(idPath, std::nullopt, std::nullopt);
        auto bytes = platform::ReadWholeFile(idPath, kMaxIdFileBytes);
        if (!bytes) return std::nullopt;
        platform::PlaceResult failure = platform::PlaceResult::Failed;
        auto staged = platform::PreparedFile::Prepare(idPath, *bytes,
                                                      platform::FileAccess::OwnerOnly, failure);
        if (!staged) return std::nullopt;
        return PreviousId(idPath, std::move(bytes), std::move(staged));
    }

    // Puts back what stood there, in one step or else by writing its bytes over the new file;
    // a file the import brought where there was none is removed.
    bool PutBack() {
        if (!m_bytes) return platform::RemoveFile(m_idPath);
        return MoveIntoPlace(*m_staged) || platform::WriteWholeFile(m_idPath, *m_bytes);
    }

private:
    PreviousId(WString idPath, std::optional<std::string> bytes,
               std::optional<platform::PreparedFile> staged)
        : m_idPath(std::move(idPath)), m_bytes(std::move(bytes)), m_staged(std::move(staged)) {}

    WString m_idPath;
    std::optional<std::string> m_bytes;
    std::optional<platform::PreparedFile> m_staged;
};

bool PutPairInPlace(const ImportTarget& target, const WString& sourcePath,
                    const WString& certificatePath) {
    auto id = StageCopy(sourcePath, target.idPath, platform::FileAccess::OwnerOnly);
    if (!id) return false;
    auto certificate =
        StageCopy(certificatePath, target.certPath, platform::FileAccess::UserDefault);
    if (!certificate) return false;
    std::optional<PreviousId> previous = PreviousId::Of(target.idPath);
    if (!previous) return false;
    if (!MoveIntoPlace(*id)) return false;
    if (MoveIntoPlace(*certificate)) return true;
    previous->PutBack();
    return false;
}

}  // namespace

std::optional<ImportTarget> PlanImport(const WString& storeFolder, const WString& sourcePath) {
    WString prefix = storeFolder;
    platform::AppendSeparator(prefix);
    const WString name = platform::FileNameOf(sourcePath);
    ImportTarget target{prefix + name, GetCertPath(prefix + name)};
    target.replacesId = FileExists(target.idPath);
    const std::vector<WString> shown = CertificatesShown(storeFolder);
    // The same name shows the same certificate: that one is replaced, after the user's Yes.
    if (target.replacesId || !IsShown(shown, target.certPath)) return target;

    const std::size_t dot = name.rfind(u'.');
    const WString base = name.substr(0, dot);
    const WString extension = dot == WString::npos ? WString() : name.substr(dot);
    for (int number = 1; number < kNamesPerBase; ++number) {
        const WString idPath = prefix + IdFileNameCandidate(base, number) + extension;
        const WString certPath = GetCertPath(idPath);
        if (!FileExists(idPath) && !IsShown(shown, certPath)) {
            return ImportTarget{idPath, certPath, false, true};
        }
    }
    return std::nullopt;
}

std::optional<TempFile> ReadIdCertificate(COpenSsl& openSsl, const WString& idPath,
                                          const WString& password) {
    // Only the key proves the password: a file without a MAC gives its certificate to any.
    if (openSsl.CheckPassword(idPath, password) == 0) return std::nullopt;
    auto certificate = openSsl.MakeTempFile();
    if (!certificate) return std::nullopt;
    certificate->Unmark();
    if (openSsl.ExtractCertificate(certificate->path(), idPath, password) == 0) {
        return std::nullopt;
    }
    return certificate;
}

bool InstallDigitalId(const ImportTarget& target, const WString& sourcePath,
                      const WString& certificatePath) {
    const WString certFolder = platform::FolderOf(target.certPath);
    const bool madeFolder = !FolderExists(certFolder) && platform::CreateFolder(certFolder);
    if (PutPairInPlace(target, sourcePath, certificatePath)) return true;
    if (madeFolder) platform::RemoveEmptyFolder(certFolder);
    return false;
}

}  // namespace zyld
