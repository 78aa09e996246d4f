/*
 * Declares the entry point through which signing runs from given arguments.
 */
#pragma once

#include "host/commands.h"

namespace zyld::host {

int RunSign(const Arguments& args);

}  // namespace zyld::host
