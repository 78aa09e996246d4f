#pragma once

#include "platform/wide_string.h"

namespace zyld {

// Sets storeFolder to the user's digital ID store (application data, the maker's folder, then
// the store), making both folders when missing; no trailing separator. 1 when the path was
// computed, 0 when there is no application-data folder (storeFolder is then left unchanged).
// A folder that cannot be made is not reported here; it shows when files cannot be written.
int PrepareStoreFolder(WString& storeFolder);

}  // namespace zyld
