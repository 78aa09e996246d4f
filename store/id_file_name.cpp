/*
 * Turns a proposed name into a free file name: the base is cleaned once, then numbered candidates
 * are tried in order until one does not exist.
 */
#include "store/id_file_name.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths.h"
#include "store/file_exists.h"

namespace zyld {
namespace {

constexpr WStringView kForbiddenCharacters = u"\\/:,;*?\"<>|";

WString CleanBase(WString base) {
    for (const WChar forbidden : kForbiddenCharacters) std::erase(base, forbidden);
    // Spaces go before the dot is looked for, so " .my id" becomes "myid"; of two leading dots one
    // stays.
    std::erase(base, u' ');
    if (!base.empty() && base.front() == u'.') base.erase(0, 1);
    return base;
}

}  // namespace

WString IdFileNameCandidate(const WString& base, int number) {
    if (number == 0) return base;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    // Takes exactly two digits, so number must stay below 100: 7 gives "07".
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
            base = candidate;
            return true;
        }
    }
    // All names are taken: path holds the last one tried, and base is unchanged.
    return false;
}

}  // namespace zyld
