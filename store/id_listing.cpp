#include "store/id_listing.h"

#include <cstdint>
#include <optional>

#include "platform/files.h"
#include "platform/work_at_once.h"
#include "store/certificate_details.h"
#include "store/details_cache.h"
#include "store/dir_read.h"
#include "store/id_files.h"
#include "store/store_paths.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

// A digital ID with its certificate, as the listing read it.
struct PairedId {
    DigitalIdRow row;
    // Nothing when the certificate is there but no regular file of a certificate's size, or
    // cannot be read: the row then has empty texts, as the tool would give.
    std::optional<platform::FileContent> certificate;
    std::uint64_t hash = 0;  // of the certificate's bytes
};

std::vector<PairedId> PairedIds(const WString& idFolder) {
    CSADirRead reader;
    reader.ClearFolders();
    reader.ScanFolders(idFolder.c_str(), true);
    reader.ClearFiles();
    reader.ScanFiles(u"*.*", true, false);

    std::vector<PairedId> found;
    for (FileEntry& entry : reader.m_files) {
        if (!IsDigitalIdFile(entry.path)) continue;
        WString certPath = GetCertPath(entry.path);
        found.push_back({{std::move(entry.path), std::move(certPath), {}, {}, {}, {}}, {}, 0});
    }
    // Opening and reading the certificates is most of a large store's listing: many at once.
    // One read tells whether a certificate is there and what it holds.
    platform::WorkAtOnce(found.size(), [&found](std::size_t i) {
        PairedId& id = found[i];
        id.certificate = platform::ReadFileWithIdentity(id.row.certPath, kMaxCertificateBytes);
        if (id.certificate) id.hash = ContentHash(id.certificate->bytes);
    });
    std::vector<PairedId> paired;
    paired.reserve(found.size());
    for (PairedId& id : found) {
        if (!id.certificate && !FileExists(id.row.certPath)) continue;
        paired.push_back(std::move(id));
    }
    return paired;
}

void SetTexts(DigitalIdRow& row, const CertificateDetails& details) {
    row.name = details.subject;
    row.issuer = details.issuer;
    row.expires = details.expires;
}

}  // namespace

std::vector<DigitalIdRow> ListDigitalIds(const COpenSsl& openSsl, const WString& idFolder) {
    std::vector<PairedId> paired = PairedIds(idFolder);
    DetailsCache cache = DetailsCache::Load(idFolder, openSsl.GetToolProgram().path);
    // The certificates the cache does not know, with the keys their details are kept under.
    std::vector<CertificateFile> unknown;
    std::vector<std::pair<std::size_t, CertificateKey>> owners;
    for (std::size_t i = 0; i < paired.size(); ++i) {
        auto& certificate = paired[i].certificate;
        if (!certificate) continue;
        CertificateKey key{paired[i].row.certPath, certificate->identity, paired[i].hash};
        if (const auto known = cache.Find(key)) {
            SetTexts(paired[i].row, *known);
            continue;
        }
        unknown.push_back({paired[i].row.certPath, certificate->bytes});
        owners.emplace_back(i, std::move(key));
    }
    std::vector<CertificateDetails> details = ReadCertificateDetails(openSsl, unknown);
    for (std::size_t k = 0; k < owners.size(); ++k) {
        SetTexts(paired[owners[k].first].row, details[k]);
        // Every certificate the tool could print has an expiry: a row without one is a run that
        // failed, which the next listing tries again.
        if (!details[k].expires.empty()) {
            cache.Add(std::move(owners[k].second), std::move(details[k]));
        }
    }
    cache.Save();
    std::vector<DigitalIdRow> rows;
    rows.reserve(paired.size());
    for (PairedId& id : paired) {
        if (id.certificate) id.row.certificate = std::move(id.certificate->bytes);
        rows.push_back(std::move(id.row));
    }
    return rows;
}

}  // namespace zyld
