#include "platform/durable/placed_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/durable/owned_names.h"
#include "platform/durable/posix/descriptor.h"
#include "platform/durable/posix/unnamed_file.h"
#include "platform/paths.h"
#include "platform/posix/native_path.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

using durable::Calls;
using posix::Descriptor;

// As many links as the system itself follows before it gives up.
constexpr int kMostLinksFollowed = 40;
constexpr int kUniqueNameAttempts = 64;

mode_t ModeFor(FileAccess access) { return access == FileAccess::OwnerOnly ? 0600 : 0666; }

std::string FolderOfNative(const std::string& path) {
    return path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
}

std::string NameOfNative(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// In a sticky folder that others may write, a link is followed only when it belongs to the
// user or to the folder's owner: another user's link there could lead anywhere the user may
// write. The system keeps the same rule for the paths it opens (protected_symlinks), but the
// links of a destination are followed here.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

enum class Followed { Path, Refused, Failed };

// The path the destination's links lead to; the destination itself when it is no link. A link
// to nothing yields the path it names, where the file is then created.
Followed FollowLinks(std::string& path) {
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return Followed::Path;
        const std::string folder = FolderOfNative(path);
        if (!MayFollow(info, folder)) return Followed::Refused;
        std::string target(static_cast<std::size_t>(info.st_size) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return Followed::Failed;
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/') target = folder + "/" + target;
        path = target;
    }
    return Followed::Failed;
}

bool Rename(const std::string& from, const std::string& to, unsigned flags = 0) {
    return Calls().rename(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0;
}

void Unlink(const std::string& path) { Calls().remove(AT_FDCWD, path.c_str(), 0); }

bool MovesOverNothing(const std::string& from, const std::string& to) {
    if (Rename(from, to, RENAME_NOREPLACE)) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename still refuse a link over an existing name.
    if (Calls().link(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) return false;
    Unlink(from);
    return true;
}

// Gives the unnamed file a free owned name in the folder.
std::optional<std::string> GiveOwnedName(int fd, const std::string& folder) {
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const std::string name = folder + "/" + RandomOwnedName();
        if (posix::GiveName(fd, name)) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

PlaceResult NamedResult(bool done) {
    if (done) return PlaceResult::Placed;
    return errno == EEXIST ? PlaceResult::Exists : PlaceResult::Failed;
}

Descriptor OpenInPlace(const std::string& target) {
    return Descriptor(
        Calls().open(AT_FDCWD, target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
}

void FlushNativeFolder(const std::string& folder) {
    const Descriptor fd(
        Calls().open(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (fd.valid()) Calls().sync(fd.get());
}

}  // namespace

PreparedFile::~PreparedFile() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
    if (m_owned) m_owned->Remove();
}

std::optional<PreparedFile> PreparedFile::Prepare(const WString& destination,
                                                  std::string_view bytes, FileAccess access,
                                                  PlaceResult& failure) {
    failure = PlaceResult::Failed;
    std::string target = posix::NativePath(destination);
    const Followed followed = FollowLinks(target);
    if (followed != Followed::Path) {
        if (followed == Followed::Refused) failure = PlaceResult::NotRegular;
        return std::nullopt;
    }
    struct stat info {};
    const bool exists = ::lstat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        failure = PlaceResult::NotRegular;
        return std::nullopt;
    }
    const std::string folder = FolderOfNative(target);
    const WString wideTarget = FromNarrow(target);
    const auto inPlace = [&]() -> std::optional<PreparedFile> {
        Descriptor file = OpenInPlace(target);
        if (!file.valid()) return std::nullopt;
        return PreparedFile(Stage::InPlace, wideTarget, access, file.release(), std::nullopt,
                            bytes);
    };
    // A temporary file of the module's own keeps its lock only when it keeps its inode.
    if (exists && IsOwnedName(NameOfNative(target))) return inPlace();

    Descriptor unnamed = posix::OpenUnnamedFile(folder, ModeFor(access));
    if (unnamed.valid()) {
        // Locked, so that the moment it has a name on its way into place it is not taken for
        // something a dead process left.
        if (Calls().lock(unnamed.get(), LOCK_EX | LOCK_NB) != 0 ||
            !posix::RewriteAndFlush(unnamed.get(), bytes)) {
            return std::nullopt;
        }
        return PreparedFile(Stage::Unnamed, wideTarget, access, unnamed.release(), std::nullopt,
                            bytes);
    }
    if (posix::UnnamedFilesUnsupported(errno)) {
        auto owned = OwnedFile::Create(FromNarrow(folder), access);
        if (!owned) return std::nullopt;
        if (!owned->Write(bytes)) {
            owned->Remove();
            return std::nullopt;
        }
        return PreparedFile(Stage::Owned, wideTarget, access, -1, std::move(owned), bytes);
    }
    // A folder that takes no new file: a file that stands there and may be written is written in
    // place.
    if (exists && (errno == EACCES || errno == EPERM)) return inPlace();
    return std::nullopt;
}

PlaceResult PreparedFile::Commit(Placement placement) {
    const std::string target = posix::NativePath(m_target);
    const std::string folder = FolderOfNative(target);
    PlaceResult result = PlaceResult::Failed;
    switch (m_stage) {
        case Stage::Unnamed: {
            const int fd = static_cast<int>(m_handle);
            if (placement == Placement::KeepExisting) {
                if (posix::GiveName(fd, target)) {
                    result = PlaceResult::Placed;
                    break;
                }
                if (posix::NamingUnsupported(errno)) return CommitAsOwned(placement);
                return NamedResult(false);
            }
            // A name of our own first, then one rename over whatever stands at the target.
            const auto stage = GiveOwnedName(fd, folder);
            if (!stage) {
                if (posix::NamingUnsupported(errno)) return CommitAsOwned(placement);
                return PlaceResult::Failed;
            }
            result = NamedResult(Rename(*stage, target));
            if (result != PlaceResult::Placed) Unlink(*stage);
            break;
        }
        case Stage::Owned: {
            const std::string stage = posix::NativePath(m_owned->path());
            const bool moved = placement == Placement::KeepExisting
                                   ? MovesOverNothing(stage, target)
                                   : Rename(stage, target);
            result = NamedResult(moved);
            if (moved) m_owned.reset();
            break;
        }
        case Stage::InPlace:
            if (placement == Placement::KeepExisting) return PlaceResult::Exists;
            return posix::RewriteInPlaceAndFlush(static_cast<int>(m_handle), m_pending)
                       ? PlaceResult::Placed
                       : PlaceResult::Failed;
    }
    // Some file systems cannot flush a folder; the file is in place all the same.
    if (result == PlaceResult::Placed) FlushNativeFolder(folder);
    return result;
}

// Where unnamed files cannot be given names, the content goes into a named file of the module's
// own after all.
PlaceResult PreparedFile::CommitAsOwned(Placement placement) {
    const std::string folder = FolderOfNative(posix::NativePath(m_target));
    m_owned = OwnedFile::Create(FromNarrow(folder), m_access);
    if (!m_owned || !m_owned->Write(m_pending)) return PlaceResult::Failed;
    ::close(static_cast<int>(m_handle));
    m_handle = -1;
    m_stage = Stage::Owned;
    return Commit(placement);
}

bool RewriteFile(const WString& path, std::string_view bytes) {
    const Descriptor file(Calls().open(AT_FDCWD, posix::NativePath(path).c_str(),
                                       O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0));
    struct stat info {};
    return file.valid() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
           posix::RewriteInPlaceAndFlush(file.get(), bytes);
}

void FlushFolder(const WString& folder) { FlushNativeFolder(posix::NativePath(folder)); }

}  // namespace zyld::platform
