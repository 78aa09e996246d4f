#pragma once

#include <optional>
#include <string>

namespace zyld::host {

// Why the certificate tool cannot do the module's work here, said for a person: no private
// temporary folder (naming the folders refused), no application-data folder, or the tool
// missing or refused (naming what others may change). Nothing when the work can be done.
// A registered installation folder that is ignored, being no absolute path, is noted on
// standard error either way.
std::optional<std::string> ToolWorkProblem();

// Says on standard error why the tool cannot work here; true when it cannot.
bool SayToolUnusable();

}  // namespace zyld::host
