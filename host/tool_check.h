#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/wide_string.h"

namespace zyld::host {

// Why the certificate tool cannot do the module's work here, said for a person: no private
// temporary folder (naming the folders refused), no application-data folder, or the tool
// missing or refused (naming what others may change), or the temporary folder or one of these
// paths one that cannot reach the tool whole. Nothing when the work can be done. A registered
// installation folder that is ignored, being no absolute path, is noted on standard error
// either way.
std::optional<std::string> ToolWorkProblem(std::initializer_list<WStringView> paths = {});

// Says on standard error why the tool cannot work here, or on these paths; true when it cannot.
bool SayToolUnusable(std::initializer_list<WStringView> paths = {});

}  // namespace zyld::host
