#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/wide_string.h"

namespace zyld::host {

// The operand "-" as an output: standard output.
inline bool IsStandardOutput(const std::string& operand) { return operand == "-"; }

// Why nothing could be written at the output path, said for a person, or nothing when it can
// be: the folder it would stand in is missing, is no folder, or cannot be written (a file that
// exists and can be written is fine even so: it is written in place).
std::optional<std::string> DestinationProblem(const std::string& path);

// Has write() make the output: at the path itself, or for "-" in a private temporary file that
// is then copied to standard output (at most maxBytes of it) and removed. False when write()
// failed or the copy could not be made.
bool WriteOutput(const std::string& operand, std::uint64_t maxBytes,
                 const std::function<bool(const WString& path)>& write);

}  // namespace zyld::host
