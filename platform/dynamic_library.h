#pragma once

#include <optional>

#include "platform/wide_string.h"

namespace zyld::platform {

// The folder of the module file (shared library or program) that holds this code, without a
// trailing separator; nothing when the loader cannot tell.
std::optional<WString> OwnModuleFolder();

// Loads the module file and returns the address of one of its symbols; nothing when either
// cannot be had (the file or a library it needs is missing, or it lacks the symbol). A module
// loaded here stays loaded for the life of the process.
void* LoadModuleSymbol(const WString& path, const char* symbol);

}  // namespace zyld::platform
