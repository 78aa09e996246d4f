#include "platform/programs.h"

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/security.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using Reason = ProgramDistrust::Reason;

// Rights with which someone could change a program: its content, its security, or the file
// itself.
constexpr ACCESS_MASK kChangesFile = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | DELETE |
                                     WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
// Rights with which someone could replace what a folder holds: delete or rename its entries, or
// change the folder's security or the folder itself.
constexpr ACCESS_MASK kReplacesEntries =
    FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL;
// In the program's own folder adding a file is enough: a library placed beside the program is
// loaded before the system's.
constexpr ACCESS_MASK kChangesProgramFolder =
    kReplacesEntries | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | GENERIC_WRITE;

std::optional<ProgramDistrust> Judge(const WString& path, ACCESS_MASK dangerous) {
    const auto access =
        win32::AccessOfOthers(std::wstring(reinterpret_cast<const wchar_t*>(path.c_str())));
    if (!access) return ProgramDistrust{Reason::Missing, path};
    if (access->ownedByOthers) return ProgramDistrust{Reason::OwnedByOthers, path};
    if ((access->rights & dangerous) != 0) return ProgramDistrust{Reason::WritableByOthers, path};
    return std::nullopt;
}

// The program, its folder and every folder above it, as written: "C:\", "C:\a", "C:\a\b" for
// "C:\a\b\openssl.exe".
std::optional<ProgramDistrust> DistrustOfPath(const WString& program) {
    if (auto distrust = Judge(program, kChangesFile)) return distrust;
    const WString folder = FolderOf(program);
    if (auto distrust = Judge(folder, kChangesProgramFolder)) return distrust;
    for (WString above = folder;;) {
        const WString next = FolderOf(above);
        if (next == above || next == u".") return std::nullopt;
        above = next;
        if (auto distrust = Judge(above, kReplacesEntries)) return distrust;
    }
}

}  // namespace

std::optional<WString> FindOnSearchPath(WStringView name) {
    const auto searchPath = GetEnvironmentVariable("PATH");
    if (!searchPath) return std::nullopt;
    const WString folders = FromUtf8(*searchPath);
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(u';', start), folders.size());
        WString folder = folders.substr(start, end - start);
        start = end + 1;
        if (!IsAbsolutePath(folder)) continue;
        AppendSeparator(folder);
        const WString candidate = folder + WString(name);
        if (IsFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<ProgramDistrust> DistrustOfProgram(const WString& program) {
    if (!IsFile(program)) return ProgramDistrust{Reason::Missing, program};
    if (auto distrust = DistrustOfPath(program)) return distrust;
    // Where its links lead: the file the system opens when it runs the program.
    const auto final = win32::FinalPathOf(program);
    if (!final) return ProgramDistrust{Reason::Missing, program};
    if (*final != program) return DistrustOfPath(*final);
    return std::nullopt;
}

}  // namespace zyld::platform
