/*
 * Looks up the name of the process's real user in the account database.
 */
#include "platform/user_account.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "platform/text.h"

namespace zyld::platform {

std::optional<WString> LoginName() {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The entry's strings lie in buffer, and a missing account returns 0 with found left null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_name == nullptr || *found->pw_name == '\0') {
        return std::nullopt;
    }
    return FromNarrow(found->pw_name);
}

}  // namespace zyld::platform
