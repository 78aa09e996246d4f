/*
 * Finds the user's store folder and does the name work for the files in it. Pairing and
 * recognising IDs is done on the path's text, while the search for a new name also asks the file
 * system. That search cleans the base once, then tries the candidates in number order until one
 * has no file.
 */
#include "store/store_paths.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "store/id_files.h"

namespace zyld {
namespace {

constexpr WStringView kForbiddenCharacters = u"\\/:,;*?\"<>|";

std::size_t NameStart(const WString& path) {
    const auto last = path.rfind(platform::kPathSeparator);
    return last == WString::npos ? 0 : last + 1;
}

WString CleanBase(WString base) {
    for (const WChar forbidden : kForbiddenCharacters) std::erase(base, forbidden);
    std::erase(base, u' ');
    // Spaces are gone by now, so " .x" loses its dot too; "..x" keeps one of its two.
    if (!base.empty() && base.front() == u'.') base.erase(0, 1);
    return base;
}

}  // namespace

int PrepareStoreFolder(WString& storeFolder) {
    const auto appData = platform::AppDataFolder();
    if (!appData || appData->size() >= platform::kMaxPath) return 0;
    WString folder = *appData;
    for (const WStringView level : {kMakerFolderName, kStoreFolderName}) {
        platform::AppendSeparator(folder);
        folder += level;
        platform::CreateFolder(folder);
    }
    storeFolder = folder;
    return 1;
}

WString GetCertPath(const WString& idPath) {
    const std::size_t nameStart = NameStart(idPath);
    const WStringView name = WStringView(idPath).substr(nameStart);
    const WStringView title = name.substr(0, name.rfind(u'.'));
    WString certPath = idPath.substr(0, nameStart);
    certPath += kCertsFolderName;
    certPath += platform::kPathSeparator;
    certPath += title;
    certPath += u".cer";
    return certPath;
}

bool IsDigitalIdFile(const WString& path) {
    // Folders are cut off first, so a folder named a.pfx does not turn the files inside it into
    // IDs.
    const WStringView name = WStringView(path).substr(NameStart(path));
    return name.find(u".pfx") != WStringView::npos || name.find(u".p12") != WStringView::npos;
}

WString IdFileNameCandidate(const WString& base, int number) {
    if (number == 0) return base;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    // Exactly two digits are copied, so number must stay below 100: 7 gives "07".
    return base + WString(digits, digits + 2);
}

bool MakeUniqueIdFileName(WString& path, WString& base, const WString& folder,
                          const WString& extension) {
    const WString cleaned = CleanBase(base);
    if (cleaned.empty()) return false;
    WString prefix = folder;
    platform::AppendSeparator(prefix);
    path.clear();
    for (int number = 0; number < kNamesPerBase; ++number) {
        const WString candidate = IdFileNameCandidate(cleaned, number);
        path = prefix + candidate + extension;
        if (!FileExists(path)) {
            // With ab.pfx taken, the base "a b" comes back as "ab01"; AddNewDigitalId names the
            // certificate from it. When all names are taken, base keeps its old value.
            base = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace zyld
