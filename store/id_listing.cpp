#include "store/id_listing.h"

#include "platform/files.h"
#include "store/certificate_details.h"
#include "store/details_cache.h"
#include "store/dir_read.h"
#include "store/file_exists.h"
#include "store/id_pairing.h"
#include "tool/file_limits.h"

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
    DetailsCache cache = DetailsCache::Load(idFolder, openSsl.GetToolProgram().path);
    // The certificates the cache does not know, with the keys their details are kept under.
    std::vector<CertificateFile> unknown;
    std::vector<std::pair<std::size_t, CertificateKey>> owners;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto content = platform::ReadFileWithIdentity(rows[i].certPath, kMaxCertificateBytes);
        // What cannot be read gives a row with empty texts, as the tool would.
        if (!content) continue;
        CertificateKey key{rows[i].certPath, content->identity, ContentHash(content->bytes)};
        if (const auto known = cache.Find(key)) {
            rows[i].name = known->subject;
            rows[i].issuer = known->issuer;
            rows[i].expires = known->expires;
            continue;
        }
        unknown.push_back({rows[i].certPath, std::move(content->bytes)});
        owners.emplace_back(i, std::move(key));
    }
    std::vector<CertificateDetails> details = ReadCertificateDetails(openSsl, unknown);
    for (std::size_t k = 0; k < owners.size(); ++k) {
        DigitalIdRow& row = rows[owners[k].first];
        row.name = details[k].subject;
        row.issuer = details[k].issuer;
        row.expires = details[k].expires;
        // Every certificate the tool could print has an expiry: a row without one is a run that
        // failed, which the next listing tries again.
        if (!details[k].expires.empty())
            cache.Add(std::move(owners[k].second), std::move(details[k]));
    }
    cache.Save();
    return rows;
}

}  // namespace zyld
