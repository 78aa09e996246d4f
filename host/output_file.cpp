#include "host/output_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tool/temp_file.h"

namespace zyld::host {
namespace {

bool CopyToStandardOutput(const WString& path, std::uint64_t maxBytes) {
    const auto bytes = platform::ReadWholeFile(path, maxBytes);
    if (!bytes) return false;
    return std::fwrite(bytes->data(), 1, bytes->size(), stdout) == bytes->size() &&
           std::fflush(stdout) == 0;
}

}  // namespace

std::optional<std::string> DestinationProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_regular_file(path, error) && ::access(path.c_str(), W_OK) == 0) return std::nullopt;
    const std::string folder =
        platform::ToNarrow(platform::FolderOf(platform::AbsolutePath(platform::FromNarrow(path))));
    if (!fs::exists(folder, error)) return "the folder " + folder + " does not exist";
    if (!fs::is_directory(folder, error)) return folder + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the folder " + folder + " cannot be written by you";
    }
    return std::nullopt;
}

bool WriteOutput(const std::string& operand, std::uint64_t maxBytes,
                 const std::function<bool(const WString& path)>& write) {
    if (!IsStandardOutput(operand)) return write(platform::FromNarrow(operand));
    const auto folder = PrepareTempFolder();
    const auto staged = folder ? TempFile::MakeIn(*folder) : std::nullopt;
    return staged && write(staged->path()) && CopyToStandardOutput(staged->path(), maxBytes);
}

}  // namespace zyld::host
