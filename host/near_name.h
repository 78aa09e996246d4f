#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zyld::host {

// The one name a mistyped word most likely meant: the nearest by edits (a letter added, left
// out, changed, or two neighbours swapped), at most one edit away for a word of up to four
// letters and two for a longer one. Nothing when none is that near, or two are equally near.
std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& names);

}  // namespace zyld::host
