#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "platform/wide_string.h"

namespace zyld {

// A tool run's argument vector in the form that reaches the tool whole, and how the tool is to
// read it.
struct ToolArguments {
    std::vector<WString> argv;
    platform::ChildArguments reading = platform::ChildArguments::Narrow;
};

// Whether a tool that printed this for "version" takes its arguments as UTF-8 from the wide
// command line when told so: OpenSSL's programs since 1.1.0.
bool VersionReadsUtf8(std::string_view versionText);

// Whether the program does so, from what it prints for "version" (run in the folder given);
// asked once per program in a process. False when it cannot be asked.
bool ToolReadsUtf8(const WString& program, const WString& runFolder);

// The arguments (the program first) in the form that reaches the tool whole: each as it stands
// when it reaches a narrow command line; else its short form when that does (a path); else as
// UTF-8 from the wide command line, when the tool reads that. Short names come first because
// they reach every file call of the tool, while its UTF-8 mode serves only some: OpenSSL writes
// private keys and PKCS#12 files through the narrow file calls of its run-time. Nothing when
// an argument reaches the tool in no form, so that no run gets a changed path.
std::optional<ToolArguments> ArgumentsReachingTool(std::vector<WString> argv,
                                                   const WString& runFolder);

}  // namespace zyld
