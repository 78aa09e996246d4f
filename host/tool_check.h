#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/wide_string.h"
#include "tool/open_ssl.h"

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

// How the tool failed in the driver's last operation, said for a person: it was killed (a crash,
// or someone ended it), ran out of time, wrote too much or could not be started. Nothing when
// every run ended by itself: a refusal, such as a wrong password, is the operation's to tell.
std::optional<std::string> ToolRunFailure(const COpenSsl& openSsl);

// Says on standard error how the tool failed, after what, when it did; true then. A failure of
// the tool is no refusal of the work, and gets the program's exit code 3.
bool SayToolRunFailed(const COpenSsl& openSsl, const std::string& what);

}  // namespace zyld::host
