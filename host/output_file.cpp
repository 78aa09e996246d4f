/*
 * Checks whether an output path can be written and hands a command's output to its destination.
 * WriteOutput lets the callback write straight to the target when it can, and otherwise stages the
 * bytes in a temporary file.
 */
#include "host/output_file.h"

#include "platform/console.h"
#include "platform/durable/placed_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tool/temp_file.h"

namespace zyld::host {

std::optional<std::string> DestinationProblem(const WString& file) {
    if (platform::IsWritableFile(file)) return std::nullopt;
    const WString folder = platform::FolderOf(file);
    const std::string shown = platform::ToUtf8(folder);
    // Tested before IsFolder, so a file in the folder's place gets its own message instead of
    // "does not exist".
    if (platform::IsFile(folder)) return shown + " is not a folder";
    if (!platform::IsFolder(folder)) return "the folder " + shown + " does not exist";
    if (!platform::IsWritableFolder(folder))
        return "the folder " + shown + " cannot be written by you";
    return std::nullopt;
}

bool WriteOutput(const std::string& operand, const WString& target, std::uint64_t maxBytes,
                 const std::function<bool(const WString& path)>& write,
                 const OutputConversion& convert, platform::FileAccess access) {
    if (!IsStandardOutput(operand) && !convert) return write(target);
    const auto folder = PrepareTempFolder();
    auto staged = folder ? TempFile::MakeIn(*folder) : std::nullopt;
    if (!staged) return false;
    if (!write(staged->path())) return false;
    auto bytes = platform::ReadWholeFile(staged->path(), maxBytes);
    if (bytes && convert) bytes = convert(*bytes);
    if (!bytes) return false;
    // The target is touched only after writing, reading and converting have succeeded, so a
    // failure in those steps leaves an existing file there as it was.
    if (IsStandardOutput(operand)) return platform::WriteStandardOutput(*bytes);
    return platform::PlaceFile(target, *bytes, access, platform::Placement::Replace) ==
           platform::PlaceResult::Placed;
}

}  // namespace zyld::host
