#include "store/id_listing.h"

#include <optional>

#include "platform/files.h"
#include "store/certificate_details.h"
#include "store/details_cache.h"
#include "store/dir_read.h"
#include "store/file_exists.h"
#include "store/id_pairing.h"
#include "tool/file_limits.h"

namespace zyld {
namespace {

// A digital ID with its certificate, as the listing read it.
struct PairedId {
    DigitalIdRow row;
    // Nothing when the certificate is there but no regular file of a certificate's size, or
    // cannot be read: the row then has empty texts, as the tool would give.
    std::optional<platform::FileContent> certificate;
};

std::vector<PairedId> PairedIds(const WString& idFolder) {
    CSADirRead reader;
    reader.ClearFolders();
    reader.ScanFolders(idFolder.c_str(), true);
    reader.ClearFiles();
    reader.ScanFiles(u"*.*", true, false);

    std::vector<PairedId> paired;
    for (const FileEntry& entry : reader.m_files) {
        if (!IsDigitalIdFile(entry.path)) continue;
        WString certPath = GetCertPath(entry.path);
        // One read tells whether the certificate is there and what it holds.
        auto certificate = platform::ReadFileWithIdentity(certPath, kMaxCertificateBytes);
        if (!certificate && !FileExists(certPath)) continue;
        paired.push_back({{entry.path, std::move(certPath), {}, {}, {}}, std::move(certificate)});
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
        CertificateKey key{paired[i].row.certPath, certificate->identity,
                           ContentHash(certificate->bytes)};
        if (const auto known = cache.Find(key)) {
            SetTexts(paired[i].row, *known);
            continue;
        }
        unknown.push_back({paired[i].row.certPath, std::move(certificate->bytes)});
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
    for (PairedId& id : paired) rows.push_back(std::move(id.row));
    return rows;
}

}  // namespace zyld
