/*
 * Takes the program's arguments from argv and its own folder from the /proc/self/exe link.
 */
#include "platform/running_program.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/native_text.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zyld::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    // With argc 0 both ends are argv itself, so the result is empty.
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

WString FromArgument(std::string_view argument) { return FromUtf8KeepingBytes(argument); }

std::string ToArgument(WStringView text) { return ToUtf8KeepingBytes(text); }

std::optional<WString> ProgramFolder() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    // readlink cuts a long path silently, so a result that fills the buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self) return std::nullopt;
    return FolderOf(FromNarrow(std::string_view(self, static_cast<std::size_t>(length))));
}

}  // namespace zyld::platform
