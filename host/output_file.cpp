#include "host/output_file.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tool/temp_file.h"

namespace zyld::host {
namespace {

bool CopyToStandardOutput(const WString& path, std::uint64_t maxBytes) {
    const auto bytes = platform::ReadWholeFile(path, maxBytes);
    return bytes && platform::WriteStandardOutput(*bytes);
}

}  // namespace

std::optional<std::string> DestinationProblem(const std::string& path) {
    const WString file = platform::AbsolutePath(platform::FromUtf8(path));
    if (platform::IsWritableFile(file)) return std::nullopt;
    const WString folder = platform::FolderOf(file);
    const std::string shown = platform::ToUtf8(folder);
    if (platform::IsFile(folder)) return shown + " is not a folder";
    if (!platform::IsFolder(folder)) return "the folder " + shown + " does not exist";
    if (!platform::IsWritableFolder(folder))
        return "the folder " + shown + " cannot be written by you";
    return std::nullopt;
}

bool WriteOutput(const std::string& operand, std::uint64_t maxBytes,
                 const std::function<bool(const WString& path)>& write) {
    if (!IsStandardOutput(operand)) return write(platform::FromUtf8(operand));
    const auto folder = PrepareTempFolder();
    auto staged = folder ? TempFile::MakeIn(*folder) : std::nullopt;
    if (!staged) return false;
    return write(staged->path()) && CopyToStandardOutput(staged->path(), maxBytes);
}

}  // namespace zyld::host
