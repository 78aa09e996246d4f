/*
 * Gives the program its arguments as UTF-8 and the folder of its executable. The arguments come
 * from the process's UTF-16 command line, because argv is in a code page that may lack some
 * characters.
 */
#include "platform/running_program.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Only when the split fails does argv serve instead.
    if (wide == nullptr) {
        for (int i = 1; i < argc; ++i) arguments.push_back(ToUtf8(FromNarrow(argv[i])));
        return arguments;
    }
    for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(win32::FromWide(wide[i])));
    ::LocalFree(wide);
    return arguments;
}

WString FromArgument(std::string_view argument) { return FromUtf8(argument); }

std::string ToArgument(WStringView text) { return ToUtf8(text); }

std::optional<WString> ProgramFolder() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    // A full buffer means the path was cut off.
    if (length == 0 || length >= MAX_PATH * 4) return std::nullopt;
    return FolderOf(win32::FromWide(path, length));
}

}  // namespace zyld::platform
