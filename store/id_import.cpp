#include "store/id_import.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "store/file_copy.h"
#include "store/file_exists.h"
#include "store/id_file_name.h"
#include "store/id_pairing.h"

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

// The ID file and what stood at its place, for taking the file back out when its certificate
// cannot follow it.
class PlacedId {
public:
    PlacedId(const WString& idPath, std::optional<StagedFile> previous)
        : m_idPath(idPath), m_previous(std::move(previous)) {}

    bool HasPrevious() const { return m_previous.has_value(); }

    // Puts back what stood there, by a move or else by copying its bytes back; a file the
    // import brought is removed.
    bool TakeBack() {
        if (!m_previous) return platform::RemoveFile(m_idPath);
        return m_previous->MoveIntoPlace() ||
               platform::CopyFileContents(m_previous->path(), m_idPath);
    }

private:
    WString m_idPath;
    std::optional<StagedFile> m_previous;
};

bool PutPairInPlace(const ImportTarget& target, const WString& sourcePath,
                    const WString& certificatePath) {
    auto id = StageCopy(sourcePath, target.idPath, platform::FileAccess::OwnerOnly);
    if (!id) return false;
    auto certificate =
        StageCopy(certificatePath, target.certPath, platform::FileAccess::UserDefault);
    if (!certificate) return false;
    // A copy of the ID that the move replaces waits until the certificate has followed it.
    const bool hadId = FileExists(target.idPath);
    PlacedId placed(target.idPath,
                    hadId ? StageCopy(target.idPath, target.idPath, platform::FileAccess::OwnerOnly)
                          : std::nullopt);
    if (hadId && !placed.HasPrevious()) return false;
    if (!id->MoveIntoPlace()) return false;
    if (certificate->MoveIntoPlace()) return true;
    placed.TakeBack();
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
    auto certificate = TempFile::Make();
    if (!certificate || openSsl.ExtractCertificate(certificate->path(), idPath, password) == 0) {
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
