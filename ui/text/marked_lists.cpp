/*
 * Fills combo boxes from ranges of string ids, but only those whose single item is the marker
 * text. The marker is removed first, then the strings are added in id order; a list with other
 * contents stays as it is.
 */
#include "ui/text/marked_lists.h"

#include "resources/list_texts.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::text {
namespace {

void FillMarkedList(kit::ComboBox& list, std::uint32_t firstId, std::uint32_t lastId) {
    if (!IsStringTableMarker(list)) return;
    for (std::uint32_t id = firstId; id <= lastId; ++id) AddStringTableItem(list, id);
}

}  // namespace

// This is more than a test: when it returns true, the marker has been deleted.
bool IsStringTableMarker(kit::ComboBox& list) {
    if (list.GetCount() != 1) return false;
    if (list.GetLBText(0) != resources::kStringTableMarker) return false;
    while (list.GetCount() > 0) {
        // Without this exit a failing delete would keep the loop running forever.
        if (list.DeleteString(0) == kit::ComboBox::kError) break;
    }
    return true;
}

bool AddStringTableItem(kit::ComboBox& list, std::uint32_t id) {
    const auto text = LoadString(id);
    // An id without text adds no item, so an item's index need not equal its id minus the first
    // id.
    if (!text) return false;
    return list.AddString(*text) >= 0;
}

void FillReasonList(kit::ComboBox& list) { FillMarkedList(list, kIdsFirstReason, kIdsLastReason); }

void FillUsageList(kit::ComboBox& list) { FillMarkedList(list, kIdsFirstUsage, kIdsLastUsage); }

void FillCountryList(kit::ComboBox& list) {
    FillMarkedList(list, kIdsFirstCountry, kIdsLastCountry);
}

}  // namespace zyld::text
