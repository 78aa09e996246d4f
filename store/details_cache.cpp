/*
 * Keeps certificate details between runs in one binary file per store. Load derives the file name
 * from a hash of the store folder, then checks the file from the outside in (leading line,
 * checksum, tool and store, entries) and returns a cache that is either filled or empty. Find
 * marks the entries it returns as used, Add appends entries already marked, and Save writes the
 * marked ones, so Save belongs after the last lookup of a listing. Writer and Reader share one
 * layout: a change to the order of fields on one side needs the same change on the other.
 */
#include "store/details_cache.h"

#include <algorithm>
#include <unordered_map>

#include "platform/durable/placed_file.h"
#include "platform/folder_listing.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zyld {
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
        // Low byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 and six zero
        // bytes.
        for (int i = 0; i < 8; ++i) m_bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void Text(std::string_view text) {
        Number(text.size());
        m_bytes.append(text);
    }
    void Text(const WString& text) {
        // Counts units, not bytes: a text of 3 units takes 8 + 6 bytes, and WideText doubles the
        // count again.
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
        // Halving what is left, rather than doubling the stored count, keeps a huge count from
        // wrapping round: 2^63 units doubled would come out as 0 and pass.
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
        // A failed read consumes nothing and the flag makes later ones fail too, so a caller can
        // read a whole record and ask Failed once.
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
    // A negative time survives the unsigned form: ReadIdentity casts it back to the same value.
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
    // An empty stamp makes Load return a cache without a file, which Save then leaves alone.
    if (!identity) return {};
    Writer out;
    out.Text(toolPath);
    WriteIdentity(out, *identity);
    // Bytes returns a reference, so without the move the string would be copied out of the local
    // writer.
    return std::move(out.Bytes());
}

std::string HexOf(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(16, '0');
    // Fills from the last digit backwards and keeps leading zeros, so names have one length: 0x2F
    // gives fourteen zeros and then "2f".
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
    // Newest write first, so the positions from kMostStores on are the oldest: of 18 caches, those
    // at 16 and 17 are removed.
    std::sort(caches.begin(), caches.end(),
              [](const auto& a, const auto& b) { return a.lastWrite > b.lastWrite; });
    WString prefix = folder;
    platform::AppendSeparator(prefix);
    for (std::size_t i = kMostStores; i < caches.size(); ++i) {
        platform::RemoveFile(prefix + caches[i].name);
    }
}

}  // namespace

std::uint64_t ContentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed,
        // which would change the hash from one platform to another.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

DetailsCache DetailsCache::Load(const WString& storeFolder, const WString& toolPath) {
    DetailsCache cache;
    const auto folder = platform::UserCacheFolder();
    cache.m_tool = ToolStamp(toolPath);
    if (!folder || cache.m_tool.empty()) return cache;
    WString file = *folder;
    platform::AppendSeparator(file);
    file += WString(kFilePrefix) + platform::FromUtf8(HexOf(HashOfText(storeFolder))) +
            WString(kFileExtension);
    // Set before the file is read, so that Save can still write a new file when every check below
    // ends in an empty cache.
    cache.m_file = file;
    cache.m_store = storeFolder;

    const auto bytes = platform::ReadWholeFile(file, kMaxCacheBytes);
    if (!bytes || !bytes->starts_with(kMagic)) return cache;
    Reader header(std::string_view(*bytes).substr(kMagic.size()));
    const std::uint64_t checksum = header.Number();
    if (header.Failed()) return cache;
    // The 8 is the checksum that header has just read; since that read succeeded, the start lies
    // within the bytes and substr cannot throw.
    const std::string_view body = std::string_view(*bytes).substr(kMagic.size() + 8);
    if (ContentHash(body) != checksum) return cache;
    Reader in(body);
    // Another tool, or another store under the same file name, shares nothing.
    if (in.Text() != cache.m_tool || in.WideText() != storeFolder) return cache;
    const std::uint64_t count = in.Number();
    std::vector<Entry> entries;
    // The count is not used to reserve memory. Each pass either consumes bytes or fails the
    // reader, so a count larger than the body ends the loop early.
    for (std::uint64_t i = 0; i < count && !in.Failed(); ++i) {
        Entry entry;
        entry.key.path = in.WideText();
        entry.key.identity = ReadIdentity(in);
        entry.key.hash = in.Number();
        entry.details.subject = in.WideText();
        entry.details.issuer = in.WideText();
        entry.details.expires = in.WideText();
        entries.push_back(std::move(entry));
    }
    // All or nothing: a body that ends early or has bytes left over gives no entries, not the part
    // that could be read.
    if (in.Failed() || !in.AtEnd()) return cache;
    cache.m_entries = std::move(entries);
    for (std::size_t i = 0; i < cache.m_entries.size(); ++i) {
        // Positions stay valid when Add makes the vector grow, where pointers would not. For a
        // path that occurs twice, emplace keeps the first entry.
        cache.m_index.emplace(cache.m_entries[i].key.path, i);
    }
    return cache;
}

std::optional<CertificateDetails> DetailsCache::Find(const CertificateKey& key) {
    const auto found = m_index.find(key.path);
    if (found == m_index.end()) return std::nullopt;
    Entry& entry = m_entries[found->second];
    // The path is known but the file or its content differs. The entry stays unmarked, so Save
    // drops it in favour of the one added for the new content.
    if (entry.key != key) return std::nullopt;
    entry.used = true;
    return entry.details;
}

void DetailsCache::Add(CertificateKey key, CertificateDetails details) {
    // Marked as used from the start, or Save would prune it. It is not put in the index: Find
    // looks only among the entries that Load read.
    m_entries.push_back({std::move(key), std::move(details), true});
    m_changed = true;
}

void DetailsCache::Save() {
    if (!m_file) return;
    // An entry nobody asked for is itself a reason to write, even when nothing was added.
    const bool pruned = std::any_of(m_entries.begin(), m_entries.end(),
                                    [](const Entry& entry) { return !entry.used; });
    if (!m_changed && !pruned) return;
    Writer body;
    body.Text(m_tool);
    body.Text(m_store);
    std::vector<const Entry*> kept;
    for (const Entry& entry : m_entries) {
        if (entry.used) kept.push_back(&entry);
    }
    // The count comes before the entries, which is why the used ones are gathered first.
    body.Number(kept.size());
    for (const Entry* entry : kept) {
        body.Text(entry->key.path);
        WriteIdentity(body, entry->key.identity);
        body.Number(entry->key.hash);
        body.Text(entry->details.subject);
        body.Text(entry->details.issuer);
        body.Text(entry->details.expires);
    }
    std::string bytes(kMagic);
    Writer checksum;
    checksum.Number(ContentHash(body.Bytes()));
    bytes += checksum.Bytes();
    bytes += body.Bytes();
    // Load reads no more than this limit, so a larger file would be useless; the earlier one stays
    // in place.
    if (bytes.size() > kMaxCacheBytes) return;
    if (platform::PlaceFile(*m_file, bytes, platform::FileAccess::OwnerOnly,
                            platform::Placement::Replace) == platform::PlaceResult::Placed) {
        PruneOtherStores(platform::FolderOf(*m_file));
    }
}

}  // namespace zyld
