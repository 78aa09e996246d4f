#include "platform/child_arguments.h"

#include "platform/text.h"

namespace zyld::platform {

// Arguments are handed over in the narrow encoding of file names, which on POSIX keeps every
// character (tests may narrow it).
bool ReachesNarrowChild(WStringView argument) { return FromNarrow(ToNarrow(argument)) == argument; }

bool ReachesUtf8Child(WStringView argument) { return ReachesNarrowChild(argument); }

std::optional<WString> ShortPathOf(const WString&) { return std::nullopt; }

bool SetShortPathsKept(bool) { return false; }

}  // namespace zyld::platform
