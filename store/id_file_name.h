#pragma once

#include "platform/wide_string.h"

namespace zyld {

// At most this many digital ID files share one cleaned base name: B, B01 ... B99.
inline constexpr int kNamesPerBase = 100;

// The name the sequence gives a base at a number: the base itself for 0, else the base followed by
// the number in two digits (B01 ... B99).
WString IdFileNameCandidate(const WString& base, int number);

// Finds the first free file name folder/B.ext in the sequence B, B01 ... B99, where B is the
// base without the characters a file name cannot hold, without spaces and without one leading
// dot. On success sets path to it, replaces base by the name used and returns true. False for a
// base that cleans to nothing (path untouched) and when all names are taken.
bool MakeUniqueIdFileName(WString& path, WString& base, const WString& folder,
                          const WString& extension);

}  // namespace zyld
