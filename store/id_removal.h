#pragma once

#include "platform/wide_string.h"

namespace zyld {

// Removes a digital ID file and then its certificate. True when the ID file was removed; the
// certificate's removal is not reported (it may never have been made).
bool RemoveDigitalId(const WString& idPath);

}  // namespace zyld
