#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/wide_string.h"

namespace zyld::host {

// The operand "-" as an output: standard output.
inline bool IsStandardOutput(const std::string& operand) { return operand == "-"; }

// Why nothing could be written at the output path, said for a person, or nothing when it can
// be: the folder it would stand in is missing, is no folder, or cannot be written (a file that
// exists and can be written is fine even so: it is written in place).
std::optional<std::string> DestinationProblem(const WString& file);

// Turns the bytes write() made into the ones to hand out; nothing when it cannot.
using OutputConversion = std::function<std::optional<std::string>(const std::string& bytes)>;

// Has write() make the output: at the target path itself, or for the operand "-" in a private
// temporary file that is then copied to standard output (at most maxBytes of it) and removed.
// With a conversion the output is always made in a temporary file first, and what the
// conversion makes of it goes to standard output, or is placed whole at the target (readable
// as access says). False when write() failed or the output could not be handed out.
bool WriteOutput(const std::string& operand, const WString& target, std::uint64_t maxBytes,
                 const std::function<bool(const WString& path)>& write,
                 const OutputConversion& convert = {},
                 platform::FileAccess access = platform::FileAccess::UserDefault);

}  // namespace zyld::host
