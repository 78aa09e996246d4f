#include "store/new_id.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "store/file_exists.h"
#include "store/id_file_name.h"
#include "store/id_pairing.h"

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

}  // namespace

NewIdOutcome AddNewDigitalId(COpenSsl& openSsl, const NewDigitalId& id) {
    WString base = id.fileBase;
    WString idPath;
    if (!MakeUniqueIdFileName(idPath, base, id.storeFolder, u".pfx") || idPath.empty()) {
        return Failure(NewIdOutcome::Status::NoFileName);
    }
    const int created = openSsl.CreateSelfSignedID(idPath, id.password, id.name, id.country, id.org,
                                                   id.orgUnit, id.email, id.strongKey, id.usage,
                                                   platform::Placement::Replace, id.terms);
    // A failed creation leaves the free name free.
    if (created != 0) return Failure(NewIdOutcome::Status::NotCreated, created);

    const WString certFolder = Join(id.storeFolder, kCertsFolderName);
    if (!FolderExists(certFolder)) platform::CreateFolder(certFolder);
    const WString certPath = Join(certFolder, base + u".cer");
    if (openSsl.ExtractCertificate(certPath, idPath, id.password) != 0) {
        NewIdOutcome added;
        added.status = NewIdOutcome::Status::Added;
        added.idPath = idPath;
        added.certPath = certPath;
        return added;
    }
    platform::RemoveFile(idPath);
    return Failure(NewIdOutcome::Status::NotCreated, kCertificateNotExtracted);
}

}  // namespace zyld
