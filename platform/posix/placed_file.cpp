#include "platform/placed_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/owned_names.h"
#include "platform/paths.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/native_path.h"
#include "platform/posix/unnamed_file.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

using posix::Descriptor;

// As many links as the system itself follows before it gives up.
constexpr int kMostLinksFollowed = 40;
constexpr WStringView kStagePrefix = u"ZYQ";
constexpr std::string_view kNarrowStagePrefix = "ZYQ";
constexpr int kUniqueNameAttempts = 64;

mode_t ModeFor(FileAccess access) { return access == FileAccess::OwnerOnly ? 0600 : 0666; }

// The path the destination's links lead to; the destination itself when it is no link. A link
// to nothing yields the path it names, where the file is then created.
std::optional<std::string> FollowLinks(std::string path) {
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<std::size_t>(info.st_size) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/')
            target = posix::NativePath(FolderOf(FromNarrow(path))) + "/" + target;
        path = target;
    }
    return std::nullopt;
}

std::string FolderOfNative(const std::string& path) {
    return path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
}

// Makes a rename or link in the folder survive a crash. Some file systems cannot flush a
// folder; the file is in place all the same, so that is not reported.
void FlushFolder(const std::string& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

bool MovesOverNothing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename still refuse a link over an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Gives the unnamed file a free name of the module's own in the folder.
std::optional<std::string> GiveOwnedName(int fd, const std::string& folder) {
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const std::string name = folder + "/" + RandomOwnedName(kNarrowStagePrefix);
        if (posix::GiveName(fd, name)) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

PlaceResult NamedResult(bool done) {
    if (done) return PlaceResult::Placed;
    return errno == EEXIST ? PlaceResult::Exists : PlaceResult::Failed;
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
    const auto target = FollowLinks(posix::NativePath(destination));
    if (!target) return std::nullopt;
    struct stat info {};
    const bool exists = ::lstat(target->c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        failure = PlaceResult::NotRegular;
        return std::nullopt;
    }
    const std::string folder = FolderOfNative(*target);
    const WString wideTarget = FromNarrow(*target);

    Descriptor unnamed = posix::OpenUnnamedFile(folder, ModeFor(access));
    if (unnamed.valid()) {
        // Marked, so that the moment it has a name on its way into place it is not taken for
        // something a dead process left.
        if (::flock(unnamed.get(), LOCK_EX | LOCK_NB) != 0 ||
            !posix::RewriteAndFlush(unnamed.get(), bytes)) {
            return std::nullopt;
        }
        return PreparedFile(Stage::Unnamed, wideTarget, access, unnamed.release(), std::nullopt,
                            bytes);
    }
    if (posix::UnnamedFilesUnsupported(errno)) {
        auto owned = OwnedFile::Create(FromNarrow(folder), kStagePrefix, access);
        if (!owned || !owned->Write(bytes)) return std::nullopt;
        return PreparedFile(Stage::Owned, wideTarget, access, -1, std::move(owned), bytes);
    }
    // A folder that takes no new file: a file that stands there and may be written is written in
    // place, once the content is known to be whole.
    if (exists && (errno == EACCES || errno == EPERM)) {
        Descriptor inPlace(::open(target->c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (inPlace.valid()) {
            return PreparedFile(Stage::InPlace, wideTarget, access, inPlace.release(), std::nullopt,
                                bytes);
        }
    }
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
            result = NamedResult(::rename(stage->c_str(), target.c_str()) == 0);
            if (result != PlaceResult::Placed) ::unlink(stage->c_str());
            break;
        }
        case Stage::Owned: {
            const std::string stage = posix::NativePath(m_owned->path());
            const bool moved = placement == Placement::KeepExisting
                                   ? MovesOverNothing(stage, target)
                                   : ::rename(stage.c_str(), target.c_str()) == 0;
            result = NamedResult(moved);
            if (moved) m_owned.reset();
            break;
        }
        case Stage::InPlace:
            if (placement == Placement::KeepExisting) return PlaceResult::Exists;
            return posix::RewriteAndFlush(static_cast<int>(m_handle), m_pending)
                       ? PlaceResult::Placed
                       : PlaceResult::Failed;
    }
    if (result == PlaceResult::Placed) FlushFolder(folder);
    return result;
}

// Where unnamed files cannot be given names, the content goes into a named file of the module's
// own after all.
PlaceResult PreparedFile::CommitAsOwned(Placement placement) {
    const std::string folder = FolderOfNative(posix::NativePath(m_target));
    m_owned = OwnedFile::Create(FromNarrow(folder), kStagePrefix, m_access);
    if (!m_owned || !m_owned->Write(m_pending)) return PlaceResult::Failed;
    ::close(static_cast<int>(m_handle));
    m_handle = -1;
    m_stage = Stage::Owned;
    return Commit(placement);
}

}  // namespace zyld::platform
