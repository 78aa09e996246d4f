#pragma once

#include <span>

#include "platform/wide_string.h"

namespace zyld::resources {

// A list whose items are only this marker is filled from the string table when its dialog opens.
inline constexpr WStringView kStringTableMarker = u"load_from_string_table";

// The initial items of the drop-down lists in one language, in display order (the lists are not
// sorted).
struct ListTexts {
    std::span<const WStringView> reasons;    // dialog 102, list 1013
    std::span<const WStringView> usages;     // dialog 129, list 1015
    std::span<const WStringView> countries;  // dialog 129, list 1012
};

}  // namespace zyld::resources
