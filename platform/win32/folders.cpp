#include "platform/folders.h"

#include <string>

#include "platform/paths.h"
#include "platform/win32/known_folder.h"
#include "platform/win32/security.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

// Rights with which others could put files into a folder or take them away.
constexpr ACCESS_MASK kChangesEntries = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD |
                                        DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                        GENERIC_ALL;

WString WithoutTrailingSeparators(WString path) {
    while (path.size() > RootLength(path) && EndsWithSeparator(path)) path.pop_back();
    return path;
}

// A real folder (not a junction or a link that could point anywhere) of the user's, into which
// no one else can put files or from which no one else can take them. The files the module
// makes there are the user's alone whatever the folder lets others read.
bool IsPrivateFolder(const WString& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return false;
    }
    const auto access =
        win32::AccessOfOthers(std::wstring(reinterpret_cast<const wchar_t*>(path.c_str())));
    return access && !access->ownedByOthers && (access->rights & kChangesEntries) == 0;
}

std::optional<WString> SystemTempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    return WithoutTrailingSeparators(win32::FromWide(buffer, length));
}

}  // namespace

const char* const kAppDataFolderHint = "the shell names no roaming application-data folder";
const char* const kPrivateFolderRule =
    "a real folder of yours, no junction or link, into which no one else may put files or "
    "from which no one else may take them";

std::optional<WString> AppDataFolder() {
    return win32::KnownFolder(FOLDERID_RoamingAppData, KF_FLAG_CREATE);
}

std::optional<WString> UserCacheFolder() {
    const auto local = win32::KnownFolder(FOLDERID_LocalAppData, KF_FLAG_CREATE);
    if (!local) return std::nullopt;
    WString folder = *local;
    AppendSeparator(folder);
    folder += u"zyldsign";
    win32::OwnerOnlyAttributes ownerOnly;
    ::CreateDirectoryW(win32::Wide(folder), ownerOnly.get());
    if (!IsPrivateFolder(folder)) return std::nullopt;
    return folder;
}

// The temporary folder that TMP, TEMP or the profile name; where that one is shared (such as
// the Windows folder's), a folder of the user's own under the local application data.
TempFolderChoice ChooseUserTempFolder() {
    TempFolderChoice choice;
    if (const auto temp = SystemTempFolder()) {
        if (IsPrivateFolder(*temp)) {
            choice.folder = temp;
            return choice;
        }
        choice.refused.push_back(*temp);
    }
    if (const auto local = win32::KnownFolder(FOLDERID_LocalAppData, KF_FLAG_CREATE)) {
        WString own = *local;
        AppendSeparator(own);
        own += u"zyldsign-temp";
        win32::OwnerOnlyAttributes ownerOnly;
        ::CreateDirectoryW(win32::Wide(own), ownerOnly.get());
        if (IsPrivateFolder(own)) {
            choice.folder = own;
        } else {
            choice.refused.push_back(own);
        }
    }
    return choice;
}

}  // namespace zyld::platform
