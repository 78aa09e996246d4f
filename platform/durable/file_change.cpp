#include "platform/durable/file_change.h"

#include <optional>

#include "platform/durable/folder_lock.h"
#include "platform/durable/owned_file.h"
#include "platform/paths.h"

namespace zyld::platform {
namespace {

// A record: the magic line, the number of files, then for each its path (relative to the
// record's folder, in UTF-16 code units), its access, whether a file stood there and what it
// held, and what it is to hold; the end line last, so that a record cut short is known.
constexpr std::string_view kMagic = "zyldsign change record 1\n";
constexpr std::string_view kEnd = "end\n";

struct RecordedFile {
    WString relative;
    FileAccess access = FileAccess::OwnerOnly;
    std::optional<std::string> before;
    std::string after;
};

void PutNumber(std::string& out, std::uint32_t number) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((number >> shift) & 0xFF);
}

void PutBytes(std::string& out, std::string_view bytes) {
    PutNumber(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
}

std::string Encode(const std::vector<RecordedFile>& files) {
    std::string out(kMagic);
    PutNumber(out, static_cast<std::uint32_t>(files.size()));
    for (const RecordedFile& file : files) {
        PutBytes(out, std::string_view(reinterpret_cast<const char*>(file.relative.data()),
                                       file.relative.size() * sizeof(WChar)));
        out += file.access == FileAccess::OwnerOnly ? 'o' : 'u';
        out += file.before ? '1' : '0';
        PutBytes(out, file.before.value_or(std::string()));
        PutBytes(out, file.after);
    }
    return out += kEnd;
}

// Reads a record; nothing for a file that is none, or one cut short.
class RecordReader {
public:
    explicit RecordReader(std::string_view content) : m_rest(content) {}

    std::optional<std::vector<RecordedFile>> Read() {
        if (!Take(kMagic.size()).starts_with(kMagic)) return std::nullopt;
        std::uint32_t count = 0;
        if (!Number(count)) return std::nullopt;
        std::vector<RecordedFile> files;
        for (std::uint32_t i = 0; i < count && m_good; ++i) {
            RecordedFile file;
            const std::string_view path = Bytes();
            if (path.size() % sizeof(WChar) != 0) return std::nullopt;
            file.relative.resize(path.size() / sizeof(WChar));
            std::copy(path.begin(), path.end(), reinterpret_cast<char*>(file.relative.data()));
            const std::string_view flags = Take(2);
            if (!m_good) return std::nullopt;
            file.access = flags[0] == 'o' ? FileAccess::OwnerOnly : FileAccess::UserDefault;
            const std::string_view before = Bytes();
            if (flags[1] == '1') file.before = std::string(before);
            file.after = std::string(Bytes());
            files.push_back(std::move(file));
        }
        if (!m_good || m_rest != kEnd) return std::nullopt;
        return files;
    }

private:
    std::string_view Take(std::size_t count) {
        if (count > m_rest.size()) {
            m_good = false;
            return {};
        }
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(count);
        return taken;
    }
    bool Number(std::uint32_t& number) {
        const std::string_view bytes = Take(4);
        number = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            number |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
        return m_good;
    }
    std::string_view Bytes() {
        std::uint32_t size = 0;
        return Number(size) ? Take(size) : std::string_view();
    }

    std::string_view m_rest;
    bool m_good = true;
};

WString WithSeparator(const WString& folder) {
    WString prefix = folder;
    AppendSeparator(prefix);
    return prefix;
}

// The part of the path below the folder, whichever separator follows the folder; nothing for a
// path elsewhere.
std::optional<WString> RelativeTo(const WString& folder, const WString& path) {
    WString base = folder;
    while (!base.empty() && IsPathSeparator(base.back())) base.pop_back();
    if (path.size() <= base.size() + 1 || !path.starts_with(base) ||
        !IsPathSeparator(path[base.size()])) {
        return std::nullopt;
    }
    return path.substr(base.size() + 1);
}

// A path below the folder, as a record keeps it: no root, no empty, "." or ".." part.
bool StaysBelow(WStringView relative) {
    if (relative.empty() || RootLength(relative) > 0) return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= relative.size(); ++i) {
        if (i < relative.size() && !IsPathSeparator(relative[i])) continue;
        const WStringView part = relative.substr(start, i - start);
        if (part.empty() || part == u"." || part == u"..") return false;
        start = i + 1;
    }
    return true;
}

// Puts back what stood at the path before the change, where the change's content stands: the
// old content, or nothing when there was none. A file that holds anything else is another's (a
// later change's), and stays.
bool PutBack(const WString& path, const RecordedFile& file) {
    if (ReadWholeFile(path, file.after.size()) != file.after) return true;
    if (!file.before) return RemoveFile(path) || !IsFile(path);
    return PlaceFile(path, *file.before, file.access, Placement::Replace) == PlaceResult::Placed ||
           RewriteFile(path, *file.before);
}

bool PutAllBack(const WString& folder, const std::vector<RecordedFile>& files) {
    const WString prefix = WithSeparator(folder);
    bool back = true;
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        back = PutBack(prefix + file->relative, *file) && back;
    }
    return back;
}

}  // namespace

ChangeResult PlaceTogether(const WString& folder, const std::vector<ChangedFile>& files,
                           std::uint64_t mostOldBytes) {
    std::vector<RecordedFile> recorded;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ChangedFile& file = files[i];
        const auto relative = RelativeTo(folder, file.path);
        if (!relative || !StaysBelow(*relative)) return {PlaceResult::Failed, i};
        RecordedFile entry{*relative, file.access, std::nullopt, file.bytes};
        // A file kept where it stands is not changed; one that is replaced must come back whole.
        if (file.placement == Placement::Replace && IsFile(file.path)) {
            entry.before = ReadWholeFile(file.path, mostOldBytes);
            if (!entry.before) {
                return {RegularFileSize(file.path) ? PlaceResult::Failed : PlaceResult::NotRegular,
                        i};
            }
        }
        recorded.push_back(std::move(entry));
    }
    // One change of the folder at a time: another's could be put back over this one's files.
    const auto folderLock = FolderLock::Take(folder);
    if (!folderLock) return {PlaceResult::Failed, 0};
    auto record = OwnedFile::Create(folder, FileAccess::OwnerOnly);
    if (!record || !record->Write(Encode(recorded))) {
        if (record) record->Remove();
        return {PlaceResult::Failed, 0};
    }
    FlushFolder(folder);

    for (std::size_t i = 0; i < files.size(); ++i) {
        const ChangedFile& file = files[i];
        const PlaceResult placed = PlaceFile(file.path, file.bytes, file.access, file.placement);
        if (placed == PlaceResult::Placed) continue;
        recorded.resize(i + 1);
        // A record whose files could not all be put back stays for the next sweep.
        if (PutAllBack(folder, recorded)) record->Remove();
        FlushFolder(folder);
        return {placed, i};
    }
    record->Remove();
    FlushFolder(folder);
    return {PlaceResult::Placed, files.size()};
}

bool RollBackAbandonedChange(const WString& folder, std::string_view content) {
    if (!content.starts_with(kMagic)) return true;
    const auto files = RecordReader(content).Read();
    if (!files) return true;
    for (const RecordedFile& file : *files) {
        if (!StaysBelow(file.relative)) return true;
    }
    // Not in the middle of a living call's change of the same files.
    const auto folderLock = FolderLock::Take(folder);
    return folderLock && PutAllBack(folder, *files);
}

}  // namespace zyld::platform
