#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/command_table.h"
#include "host/options.h"
#include "platform/secret.h"

namespace zyld::host {

// The options of every command that reads the password of a digital ID: from the terminal
// unless one of them is given.
const std::vector<Option>& PasswordOptions();

// passwd's options for the new password; without them it comes from the line after the old one
// (or, at a terminal, is asked for twice).
const std::vector<Option>& NewPasswordOptions();

// Reads passwords where the options say: the terminal with echo off, or the first line (then
// the next) of standard input, a file or an inherited descriptor; never the command line or the
// environment. Before the first is read the program is kept out of core dumps. A password is
// refused, after saying why, when none is given, or it holds a NUL character, is no UTF-8 text,
// or is not one the tool can take whole. The passwords, in UTF-8, are wiped when they go.
class PasswordInput {
public:
    // Nothing, with the reason in error, when the options name two sources for one password or
    // a source that cannot be read.
    static std::optional<PasswordInput> FromOptions(const ParsedOptions& parsed,
                                                    std::string& error);

    // The password of a digital ID that exists, for a tool run that reads toolLines passwords
    // from one input (it is then the first of them).
    std::optional<platform::SecretBytes> Existing(int toolLines, const char* prompt = "Password: ");

    // A password chosen for a new digital ID (asked twice at a terminal), for a run that reads
    // it twice from one input.
    std::optional<platform::SecretBytes> Chosen(const char* prompt = "Password: ",
                                                const char* again = "Password again: ");

    PasswordInput(PasswordInput&&) noexcept;
    PasswordInput& operator=(PasswordInput&&) noexcept;
    ~PasswordInput();

private:
    struct Sources;
    explicit PasswordInput(std::unique_ptr<Sources> sources);
    std::unique_ptr<Sources> m_sources;
};

}  // namespace zyld::host
