#pragma once

#include <cstdint>

#include "ui/kit/controls.h"

namespace zyld::text {

// A drop-down list whose resource data holds only the marker "load_from_string_table" is filled
// from a range of the string table instead.

// True when the list holds exactly one item, the marker (whole text, case-sensitive); the list
// is then emptied. Any other list is left as it is.
bool IsStringTableMarker(kit::ComboBox& list);

// Appends the text of a string-table entry; false, adding nothing, when the string does not
// exist, else whether the list took the item.
bool AddStringTableItem(kit::ComboBox& list, std::uint32_t id);

// Each refills a marked list from its range (reasons 521-524, usages 531-533, countries
// 141-387, in ascending order), skipping ids that do not exist; an unmarked list is left alone.
void FillReasonList(kit::ComboBox& list);
void FillUsageList(kit::ComboBox& list);
void FillCountryList(kit::ComboBox& list);

}  // namespace zyld::text
