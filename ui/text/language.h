#pragma once

#include "resources/language.h"

namespace zyld::text {

// The language every resource is looked up in: the platform's user-interface language when the
// resources have it, else English. It is asked for at each lookup, as the platform's resource
// loader does, so a dialog and the strings it loads come in the same language.
resources::Language CurrentLanguage();

}  // namespace zyld::text
