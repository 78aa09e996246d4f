#include "store/id_import.h"

#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "store/file_copy.h"
#include "store/file_exists.h"
#include "store/id_pairing.h"

namespace zyld {
namespace {

WString FileNameOf(const WString& path) {
    const auto last = path.rfind(platform::kPathSeparator);
    return last == WString::npos ? path : path.substr(last + 1);
}

// The digital IDs directly in the folder whose certificate is certPath.
std::vector<WString> IdsShowing(const WString& folder, const WString& certPath) {
    std::vector<WString> ids;
    WString prefix = folder;
    platform::AppendSeparator(prefix);
    for (const platform::FolderEntry& entry : platform::ListFolder(folder, u"*.*")) {
        const WString path = prefix + entry.name;
        if (!entry.isFolder && IsDigitalIdFile(path) && GetCertPath(path) == certPath) {
            ids.push_back(path);
        }
    }
    return ids;
}

}  // namespace

ImportTarget PlanImport(const WString& storeFolder, const WString& sourcePath) {
    ImportTarget target;
    target.idPath = storeFolder;
    platform::AppendSeparator(target.idPath);
    target.idPath += FileNameOf(sourcePath);
    target.certPath = GetCertPath(target.idPath);
    if (FileExists(target.idPath)) target.replaced.push_back(target.idPath);
    for (WString& other : IdsShowing(storeFolder, target.certPath)) {
        if (other != target.idPath) target.replaced.push_back(std::move(other));
    }
    return target;
}

std::optional<TempFile> ReadIdCertificate(COpenSsl& openSsl, const WString& idPath,
                                          const WString& password) {
    auto certificate = openSsl.MakeTempFile();
    if (!certificate || openSsl.ExtractCertificate(certificate->path(), idPath, password) == 0) {
        return std::nullopt;
    }
    return certificate;
}

bool InstallDigitalId(const ImportTarget& target, const WString& sourcePath,
                      const WString& certificatePath) {
    const WString certFolder = platform::FolderOf(target.certPath);
    if (!FolderExists(certFolder)) platform::CreateFolder(certFolder);
    auto id = StageCopy(sourcePath, target.idPath, platform::FileAccess::OwnerOnly);
    if (!id) return false;
    auto certificate =
        StageCopy(certificatePath, target.certPath, platform::FileAccess::UserDefault);
    if (!certificate) return false;
    // What the ID's move replaces is kept until the certificate has followed it.
    const bool hadId = FileExists(target.idPath);
    auto previousId = hadId
                          ? StageCopy(target.idPath, target.idPath, platform::FileAccess::OwnerOnly)
                          : std::nullopt;
    if (hadId && !previousId) return false;
    if (!MoveIntoPlace(*id)) return false;
    if (!MoveIntoPlace(*certificate)) {
        if (previousId) {
            MoveIntoPlace(*previousId);
        } else {
            platform::RemoveFile(target.idPath);
        }
        return false;
    }
    for (const WString& other : target.replaced) {
        if (other != target.idPath) platform::RemoveFile(other);
    }
    return true;
}

}  // namespace zyld
