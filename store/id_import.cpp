#include "store/id_import.h"

#include <algorithm>

#include "platform/durable/file_change.h"
#include "platform/durable/owned_names.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "store/id_files.h"
#include "store/store_paths.h"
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

}  // namespace

bool IsImportableName(WStringView name) {
    return IsDigitalIdFile(WString(name)) && !platform::IsOwnedName(name);
}

std::optional<ImportTarget> PlanImport(const WString& storeFolder, const WString& sourcePath) {
    WString prefix = storeFolder;
    platform::AppendSeparator(prefix);
    const WString name = platform::FileNameOf(sourcePath);
    if (!IsImportableName(name)) return std::nullopt;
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
                                          const platform::SecretText& password) {
    // Only the key proves the password: a file without a MAC gives its certificate to any.
    if (openSsl.CheckPassword(idPath, password) == 0) return std::nullopt;
    auto certificate = openSsl.MakeTempFile();
    if (!certificate) return std::nullopt;
    if (openSsl.ExtractCertificate(certificate->path(), idPath, password) == 0) {
        return std::nullopt;
    }
    return certificate;
}

ImportResult InstallDigitalId(const ImportTarget& target, const WString& sourcePath,
                              const WString& certificatePath) {
    const auto id = platform::ReadWholeFile(sourcePath, kMaxIdFileBytes);
    const auto certificate = platform::ReadWholeFile(certificatePath, kMaxCertificateBytes);
    if (!id || !certificate) return ImportResult::Failed;
    const WString certFolder = platform::FolderOf(target.certPath);
    const bool madeFolder = !FolderExists(certFolder) && platform::CreateFolder(certFolder);
    // Another ID that took the name since the plan was made is replaced only when replacing was
    // asked for. The pair is placed as one: an ID whose certificate cannot follow is taken back,
    // also when the process dies in between.
    const platform::ChangeResult placed = platform::PlaceTogether(
        platform::FolderOf(target.idPath),
        {{target.idPath, *id, platform::FileAccess::OwnerOnly,
          target.replacesId ? platform::Placement::Replace : platform::Placement::KeepExisting},
         {target.certPath, *certificate, platform::FileAccess::UserDefault,
          platform::Placement::Replace}},
        kMaxIdFileBytes);
    if (placed.result == platform::PlaceResult::Placed) return ImportResult::Installed;
    if (madeFolder) platform::RemoveEmptyFolder(certFolder);
    return placed.result == platform::PlaceResult::Exists && placed.failedFile == 0
               ? ImportResult::IdExists
               : ImportResult::Failed;
}

}  // namespace zyld
