#include "store/details_cache.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/durable/placed_file.h"
#include "platform/folder_listing.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zyld {

// A cache file's entries as parsed, for the tool and store it was made for.
struct CachedEntries {
    std::string bytes;  // the whole file they were parsed from
    std::string tool;
    WString store;
    std::vector<CachedEntry> entries;
    std::unordered_map<WString, std::size_t> byPath;
};

namespace {

constexpr std::string_view kMagic = "zyldsign certificate details 1\n";
// Far beyond the cache of any real store (an entry is some 300 bytes), small enough to read at
// once.
constexpr std::uint64_t kMaxCacheBytes = 32 << 20;
// The caches of this many stores are kept; the ones used longest ago go first.
constexpr std::size_t kMostStores = 16;
constexpr WStringView kFilePrefix = u"details-";
constexpr WStringView kFileExtension = u".cache";

class Writer {
public:
    void Number(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) m_bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void Text(std::string_view text) {
        Number(text.size());
        m_bytes.append(text);
    }
    void Text(const WString& text) {
        Number(text.size());
        for (const WChar unit : text) {
            m_bytes += static_cast<char>(unit & 0xFF);
            m_bytes += static_cast<char>(unit >> 8);
        }
    }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

// Reads what Writer wrote; every read is checked against what is left, and a reader that ran
// short stays failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_rest(bytes) {}
    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_rest.empty(); }

    std::uint64_t Number() {
        if (!Take(8)) return 0;
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(m_taken[i]);
        return value;
    }
    std::string Text() {
        const std::uint64_t size = Number();
        return size <= m_rest.size() && Take(static_cast<std::size_t>(size)) ? std::string(m_taken)
                                                                             : std::string();
    }
    WString WideText() {
        const std::uint64_t units = Number();
        if (units > m_rest.size() / 2 || !Take(static_cast<std::size_t>(units) * 2)) return {};
        WString text(static_cast<std::size_t>(units), u'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<WChar>(static_cast<unsigned char>(m_taken[2 * i]) |
                                         (static_cast<unsigned char>(m_taken[2 * i + 1]) << 8));
        }
        return text;
    }

private:
    bool Take(std::size_t size) {
        if (m_failed || size > m_rest.size()) {
            m_failed = true;
            return false;
        }
        m_taken = m_rest.substr(0, size);
        m_rest.remove_prefix(size);
        return true;
    }

    std::string_view m_rest;
    std::string_view m_taken;
    bool m_failed = false;
};

void WriteIdentity(Writer& out, const platform::FileIdentity& identity) {
    out.Number(identity.device);
    out.Number(identity.file);
    out.Number(identity.size);
    out.Number(static_cast<std::uint64_t>(identity.modified));
    out.Number(static_cast<std::uint64_t>(identity.changed));
}

platform::FileIdentity ReadIdentity(Reader& in) {
    platform::FileIdentity identity;
    identity.device = in.Number();
    identity.file = in.Number();
    identity.size = in.Number();
    identity.modified = static_cast<std::int64_t>(in.Number());
    identity.changed = static_cast<std::int64_t>(in.Number());
    return identity;
}

// The tool as entries record it: what prints the details decides them.
std::string ToolStamp(const WString& toolPath) {
    const auto identity = platform::IdentityOf(toolPath);
    if (!identity) return {};
    Writer out;
    out.Text(toolPath);
    WriteIdentity(out, *identity);
    return std::move(out.Bytes());
}

std::string HexOf(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = kHex[value & 15];
    return hex;
}

std::uint64_t HashOfText(const WString& text) {
    Writer out;
    out.Text(text);
    return ContentHash(out.Bytes());
}

// Removes the caches of the stores used longest ago, beyond the ones kept.
void PruneOtherStores(const WString& folder) {
    std::vector<platform::FolderEntry> caches;
    for (platform::FolderEntry& entry : platform::ListFolder(folder, u"*")) {
        const WStringView name = entry.name;
        if (!entry.isFolder && name.starts_with(kFilePrefix) && name.ends_with(kFileExtension)) {
            caches.push_back(std::move(entry));
        }
    }
    if (caches.size() <= kMostStores) return;
    std::sort(caches.begin(), caches.end(),
              [](const auto& a, const auto& b) { return a.lastWrite > b.lastWrite; });
    WString prefix = folder;
    platform::AppendSeparator(prefix);
    for (std::size_t i = kMostStores; i < caches.size(); ++i) {
        platform::RemoveFile(prefix + caches[i].name);
    }
}

const std::shared_ptr<const CachedEntries>& NoEntries() {
    static const auto none = std::make_shared<const CachedEntries>();
    return none;
}

std::shared_ptr<const CachedEntries> MakeEntries(std::string bytes, std::string tool, WString store,
                                                 std::vector<CachedEntry> entries) {
    auto made = std::make_shared<CachedEntries>();
    made->byPath.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) made->byPath.emplace(entries[i].key.path, i);
    made->bytes = std::move(bytes);
    made->tool = std::move(tool);
    made->store = std::move(store);
    made->entries = std::move(entries);
    return made;
}

// The cache file this process last read or wrote, with what it held: the dialog lists its store
// again after every change and at every opening.
class LastFile {
public:
    std::shared_ptr<const CachedEntries> Find(const WString& file, std::string_view bytes,
                                              const std::string& tool, const WString& store) {
        const std::lock_guard lock(m_mutex);
        if (!m_entries || file != m_file || bytes != m_entries->bytes || tool != m_entries->tool ||
            store != m_entries->store) {
            return nullptr;
        }
        return m_entries;
    }

    void Keep(const WString& file, std::shared_ptr<const CachedEntries> entries) {
        const std::lock_guard lock(m_mutex);
        m_file = file;
        m_entries = std::move(entries);
    }

private:
    std::mutex m_mutex;
    WString m_file;
    std::shared_ptr<const CachedEntries> m_entries;
};

LastFile& TheLastFile() {
    static LastFile last;
    return last;
}

// The entries of a cache file's bytes, or nothing when they are damaged or were made for another
// tool or store.
std::optional<std::vector<CachedEntry>> ParseEntries(std::string_view bytes,
                                                     const std::string& tool,
                                                     const WString& store) {
    if (!bytes.starts_with(kMagic)) return std::nullopt;
    Reader header(bytes.substr(kMagic.size()));
    const std::uint64_t checksum = header.Number();
    if (header.Failed()) return std::nullopt;
    const std::string_view body = bytes.substr(kMagic.size() + 8);
    if (ContentHash(body) != checksum) return std::nullopt;
    Reader in(body);
    // Another tool, or another store under the same file name, shares nothing.
    if (in.Text() != tool || in.WideText() != store) return std::nullopt;
    const std::uint64_t count = in.Number();
    std::vector<CachedEntry> entries;
    // Each entry takes far more than a byte: a damaged count cannot make this reserve much.
    entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, body.size() / 64)));
    for (std::uint64_t i = 0; i < count && !in.Failed(); ++i) {
        CachedEntry entry;
        entry.key.path = in.WideText();
        entry.key.identity = ReadIdentity(in);
        entry.key.hash = in.Number();
        entry.details.subject = in.WideText();
        entry.details.issuer = in.WideText();
        entry.details.expires = in.WideText();
        entries.push_back(std::move(entry));
    }
    if (in.Failed() || !in.AtEnd()) return std::nullopt;
    return entries;
}

void WriteEntry(Writer& out, const CachedEntry& entry) {
    out.Text(entry.key.path);
    WriteIdentity(out, entry.key.identity);
    out.Number(entry.key.hash);
    out.Text(entry.details.subject);
    out.Text(entry.details.issuer);
    out.Text(entry.details.expires);
}

}  // namespace

std::uint64_t ContentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

DetailsCache DetailsCache::Load(const WString& storeFolder, const WString& toolPath) {
    DetailsCache cache;
    cache.m_loaded = NoEntries();
    const auto folder = platform::UserCacheFolder();
    cache.m_tool = ToolStamp(toolPath);
    if (!folder || cache.m_tool.empty()) return cache;
    WString file = *folder;
    platform::AppendSeparator(file);
    file += WString(kFilePrefix) + platform::FromUtf8(HexOf(HashOfText(storeFolder))) +
            WString(kFileExtension);
    cache.m_file = file;
    cache.m_store = storeFolder;

    auto bytes = platform::ReadWholeFile(file, kMaxCacheBytes);
    if (!bytes) return cache;
    if (auto known = TheLastFile().Find(file, *bytes, cache.m_tool, storeFolder)) {
        cache.m_loaded = std::move(known);
    } else if (auto entries = ParseEntries(*bytes, cache.m_tool, storeFolder)) {
        cache.m_loaded =
            MakeEntries(std::move(*bytes), cache.m_tool, storeFolder, std::move(*entries));
        TheLastFile().Keep(file, cache.m_loaded);
    }
    cache.m_used.assign(cache.m_loaded->entries.size(), false);
    return cache;
}

std::optional<CertificateDetails> DetailsCache::Find(const CertificateKey& key) {
    const auto found = m_loaded->byPath.find(key.path);
    if (found == m_loaded->byPath.end()) return std::nullopt;
    const CachedEntry& entry = m_loaded->entries[found->second];
    if (entry.key != key) return std::nullopt;
    m_used[found->second] = true;
    return entry.details;
}

void DetailsCache::Add(CertificateKey key, CertificateDetails details) {
    m_added.push_back({std::move(key), std::move(details)});
}

void DetailsCache::Save() {
    if (!m_file) return;
    const bool pruned = std::find(m_used.begin(), m_used.end(), false) != m_used.end();
    if (m_added.empty() && !pruned) return;
    std::vector<CachedEntry> kept;
    kept.reserve(m_loaded->entries.size() + m_added.size());
    for (std::size_t i = 0; i < m_used.size(); ++i) {
        if (m_used[i]) kept.push_back(m_loaded->entries[i]);
    }
    for (CachedEntry& entry : m_added) kept.push_back(std::move(entry));
    m_added.clear();
    Writer body;
    body.Text(m_tool);
    body.Text(m_store);
    body.Number(kept.size());
    for (const CachedEntry& entry : kept) WriteEntry(body, entry);
    std::string bytes(kMagic);
    Writer checksum;
    checksum.Number(ContentHash(body.Bytes()));
    bytes += checksum.Bytes();
    bytes += body.Bytes();
    if (bytes.size() > kMaxCacheBytes) return;
    if (platform::PlaceFile(*m_file, bytes, platform::FileAccess::OwnerOnly,
                            platform::Placement::Replace) == platform::PlaceResult::Placed) {
        TheLastFile().Keep(*m_file,
                           MakeEntries(std::move(bytes), m_tool, m_store, std::move(kept)));
        PruneOtherStores(platform::FolderOf(*m_file));
    }
}

}  // namespace zyld
