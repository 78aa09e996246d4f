#include "store/id_listing.h"

#include "store/certificate_details.h"
#include "store/dir_read.h"
#include "store/file_exists.h"
#include "store/id_pairing.h"

namespace zyld {
namespace {

std::vector<DigitalIdRow> PairedIds(const WString& idFolder) {
    CSADirRead reader;
    reader.ClearFolders();
    reader.ScanFolders(idFolder.c_str(), true);
    reader.ClearFiles();
    reader.ScanFiles(u"*.*", true, false);

    std::vector<DigitalIdRow> rows;
    for (const FileEntry& entry : reader.m_files) {
        if (!IsDigitalIdFile(entry.path)) continue;
        WString certPath = GetCertPath(entry.path);
        if (!FileExists(certPath)) continue;
        rows.push_back({entry.path, std::move(certPath), {}, {}, {}});
    }
    return rows;
}

}  // namespace

std::vector<DigitalIdRow> ListDigitalIds(const COpenSsl& openSsl, const WString& idFolder) {
    std::vector<DigitalIdRow> rows = PairedIds(idFolder);
    std::vector<WString> certPaths;
    certPaths.reserve(rows.size());
    for (const DigitalIdRow& row : rows) certPaths.push_back(row.certPath);
    std::vector<CertificateDetails> details = ReadCertificateDetails(openSsl, certPaths);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].name = std::move(details[i].subject);
        rows[i].issuer = std::move(details[i].issuer);
        rows[i].expires = std::move(details[i].expires);
    }
    return rows;
}

}  // namespace zyld
