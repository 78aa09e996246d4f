#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/wide_string.h"
#include "store/certificate_details.h"

namespace zyld {

// A content hash of a file's bytes (64-bit FNV-1a): it tells versions of one certificate apart,
// and protects nothing against anyone.
std::uint64_t ContentHash(std::string_view bytes);

// Which certificate a cache entry was made for: its path, the identity of its file and a hash
// of the bytes read from it.
struct CertificateKey {
    WString path;
    platform::FileIdentity identity;
    std::uint64_t hash = 0;
    bool operator==(const CertificateKey&) const = default;
};

// The details of a store's certificates as earlier listings found them, in a file of the user's
// cache folder, one file per store. An entry counts only for the very file it was made from,
// read by the same tool: a certificate replaced, edited or read by another tool misses. The file
// is written whole beside its place and renamed over it; a cache that cannot be read, is damaged
// or is not the user's counts as empty and is written anew. Nothing about it is ever fatal.
class DetailsCache {
public:
    // The cache of the store for the tool at toolPath; empty when there is none or no cache
    // folder.
    static DetailsCache Load(const WString& storeFolder, const WString& toolPath);

    std::optional<CertificateDetails> Find(const CertificateKey& key);
    void Add(CertificateKey key, CertificateDetails details);

    // Writes the entries that this listing found or added, and only those: the entries of
    // certificates that are gone are pruned. Nothing is written when nothing changed.
    void Save();

private:
    struct Entry {
        CertificateKey key;
        CertificateDetails details;
        bool used = false;
    };

    std::optional<WString> m_file;
    WString m_store;
    std::string m_tool;  // the tool's path and identity, as the file records them
    std::vector<Entry> m_entries;
    std::unordered_map<WString, std::size_t> m_index;  // entries by certificate path
    bool m_changed = false;
};

}  // namespace zyld
