#pragma once

#include <optional>

#include "platform/wide_string.h"

namespace zyld::platform {

// The absolute path of a program found on the search path (PATH), or nothing. Relative entries of
// the search path are passed over: they would name other folders wherever a program runs.
std::optional<WString> FindOnSearchPath(WStringView name);

// Why a program may not be run with the user's secrets, when it may not.
struct ProgramDistrust {
    enum class Reason {
        Missing,           // no runnable program stands there
        WritableByOthers,  // others may write the program or a folder on its way
        OwnedByOthers,     // it belongs to someone other than the user or the administrator
    };
    Reason reason;
    WString where;  // the file or folder concerned
};

// Nothing when only the user and the system's administrator can change the program: the file,
// every folder on its path, and the same for where its links lead.
std::optional<ProgramDistrust> DistrustOfProgram(const WString& program);

}  // namespace zyld::platform
