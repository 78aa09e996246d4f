#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/durable/owned_file.h"
#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld::platform {

// Whether a file that stands at the destination may be replaced.
enum class Placement { Replace, KeepExisting };

enum class PlaceResult {
    Placed,
    Exists,      // KeepExisting, and a file stands there
    NotRegular,  // something other than a regular file stands there, or a link that is not
                 // followed (see PreparedFile), and is left alone
    Failed,      // nothing could be written; whatever stood there is as it was
};

// New content for a file, made complete and flushed to disk before the file itself is touched.
// A symbolic link at the destination is followed: its target gets the content, the link stays;
// but in a sticky folder that others may write, only a link of the user's own or of the
// folder's owner is followed, as the system follows links there. The content waits in an
// unnamed file beside the destination where the file system has them (so that a killed process
// leaves nothing behind), else in a locked file of an owned name. It is written in place into
// a file that stands there when that is a file of an owned name (a temporary file keeps its
// lock so), or when the folder takes no new file but the file may be written: then never
// before the content is whole, nor cutting what stood there before the new bytes are written.
class PreparedFile {
public:
    static std::optional<PreparedFile> Prepare(const WString& destination, std::string_view bytes,
                                               FileAccess access, PlaceResult& failure);

    PreparedFile(PreparedFile&& other) noexcept;
    PreparedFile& operator=(PreparedFile&&) = delete;
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;
    ~PreparedFile();

    // Where the content lands: the destination, or the target of the link standing there.
    const WString& target() const { return m_target; }

    // Puts the content at the target in one step, and flushes the folder. Once only.
    PlaceResult Commit(Placement placement);

private:
    enum class Stage { Unnamed, Owned, InPlace };
    PreparedFile(Stage stage, WString target, FileAccess access, std::intptr_t handle,
                 std::optional<OwnedFile> owned, std::string_view pending);
    PlaceResult CommitAsOwned(Placement placement);

    Stage m_stage;
    WString m_target;
    FileAccess m_access;
    std::intptr_t m_handle;            // the unnamed file, or the file written in place
    std::optional<OwnedFile> m_owned;  // the named stage where there are no unnamed files
    std::string m_pending;             // the content, kept for the stage that needs it again
};

// Prepares and commits in one go.
PlaceResult PlaceFile(const WString& destination, std::string_view bytes, FileAccess access,
                      Placement placement);

// Writes the bytes into the regular file that stands at the path (links followed), in place,
// never cutting its old content before the new is written: for putting back what a file held
// where no file can be placed.
bool RewriteFile(const WString& path, std::string_view bytes);

// Makes the names given and taken in the folder survive a crash, where the system needs that
// asked for.
void FlushFolder(const WString& folder);

}  // namespace zyld::platform
