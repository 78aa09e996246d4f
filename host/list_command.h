#pragma once

#include "host/commands.h"

namespace zyld::host {

// zyldsign list: the user's digital ID store as the signature dialog's list shows it.
int RunList(const Arguments& args);

}  // namespace zyld::host
