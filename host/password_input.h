#pragma once

#include <optional>
#include <string>

namespace zyld::host {

// Reads a password: from standard input (its first line) when fromStdin, else at a prompt on
// the terminal with echo off. Nothing when there is no input or no terminal.
std::optional<std::string> ReadPassword(const std::string& prompt, bool fromStdin);

}  // namespace zyld::host
