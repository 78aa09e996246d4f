#include "store/new_id.h"

#include "platform/durable/file_change.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/id_files.h"
#include "store/store_paths.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

WString Join(const WString& folder, WStringView name) {
    WString path = folder;
    platform::AppendSeparator(path);
    return path += name;
}

NewIdOutcome Failure(NewIdOutcome::Status status, int code = 0) {
    NewIdOutcome outcome;
    outcome.status = status;
    outcome.failureCode = code;
    return outcome;
}

// The ID and its certificate, made in temporary files: the ID gets its name in the store only
// when it is placed, so that a name another call took meanwhile is never overwritten.
struct MadeId {
    std::string id;
    std::string certificate;
};

std::optional<MadeId> MakeId(COpenSsl& openSsl, const NewDigitalId& id, int& failureCode) {
    const auto idFile = openSsl.MakeTempFile();
    const auto certificateFile = openSsl.MakeTempFile();
    failureCode = kNoKeyFile;
    if (!idFile || !certificateFile) return std::nullopt;
    failureCode = openSsl.CreateSelfSignedID(idFile->path(), id.password, id.name, id.country,
                                             id.org, id.orgUnit, id.email, id.strongKey, id.usage,
                                             platform::Placement::Replace, id.terms);
    if (failureCode != kCreated) return std::nullopt;
    auto bytes = platform::ReadWholeFile(idFile->path(), kMaxIdFileBytes);
    failureCode = kCertificateNotExtracted;
    if (!bytes ||
        openSsl.ExtractCertificate(certificateFile->path(), idFile->path(), id.password) == 0) {
        return std::nullopt;
    }
    auto certificate = platform::ReadWholeFile(certificateFile->path(), kMaxCertificateBytes);
    if (!certificate) return std::nullopt;
    return MadeId{std::move(*bytes), std::move(*certificate)};
}

}  // namespace

NewIdOutcome AddNewDigitalId(COpenSsl& openSsl, const NewDigitalId& id) {
    WString base = id.fileBase;
    WString idPath;
    if (!MakeUniqueIdFileName(idPath, base, id.storeFolder, u".pfx") || idPath.empty()) {
        return Failure(NewIdOutcome::Status::NoFileName);
    }
    int failureCode = 0;
    const auto made = MakeId(openSsl, id, failureCode);
    // A failed creation leaves the free name free.
    if (!made) return Failure(NewIdOutcome::Status::NotCreated, failureCode);

    const WString certFolder = Join(id.storeFolder, kCertsFolderName);
    if (!FolderExists(certFolder)) platform::CreateFolder(certFolder);
    for (int attempt = 0; attempt < kNamesPerBase; ++attempt) {
        const WString certPath = Join(certFolder, base + u".cer");
        // The pair, placed as one: an ID whose certificate cannot follow is taken back, also
        // when the process dies in between.
        const platform::ChangeResult placed = platform::PlaceTogether(
            id.storeFolder,
            {{idPath, made->id, platform::FileAccess::OwnerOnly, platform::Placement::KeepExisting},
             {certPath, made->certificate, platform::FileAccess::UserDefault,
              platform::Placement::Replace}},
            kMaxCertificateBytes);
        if (placed.result == platform::PlaceResult::Placed) {
            NewIdOutcome added;
            added.status = NewIdOutcome::Status::Added;
            added.idPath = idPath;
            added.certPath = certPath;
            return added;
        }
        if (placed.failedFile != 0) {
            return Failure(NewIdOutcome::Status::NotCreated, kCertificateNotExtracted);
        }
        if (placed.result != platform::PlaceResult::Exists) {
            return Failure(NewIdOutcome::Status::NotCreated, kPkcs12RunFailed);
        }
        // Another call took the name since it was found free: the next free one.
        base = id.fileBase;
        if (!MakeUniqueIdFileName(idPath, base, id.storeFolder, u".pfx")) {
            return Failure(NewIdOutcome::Status::NoFileName);
        }
    }
    return Failure(NewIdOutcome::Status::NoFileName);
}

}  // namespace zyld
