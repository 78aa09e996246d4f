/*
 * Finds, for a tool run, a form of each argument that arrives unchanged, and decides whether the
 * tool must be told to read UTF-8. ArgumentsReachingTool works through the vector first and asks
 * the program itself only when some argument has no narrow form. That answer comes from running
 * the program with "version" and is kept in a map shared by the whole process under a lock.
 */
#include "tool/tool_arguments.h"

#include <charconv>
#include <map>
#include <mutex>

#include "platform/child_arguments.h"

namespace zyld {
namespace {

constexpr std::size_t kMaxVersionBytes = 4096;
constexpr std::int32_t kVersionTimeLimitMs = 10000;

// The version's numbers, read up to the first character that belongs to none.
int ReadNumber(std::string_view& text) {
    int number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Text that starts with no number, or with one too large for int, gives -1 and stays
    // unconsumed.
    if (error != std::errc()) return -1;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

}  // namespace

bool VersionReadsUtf8(std::string_view versionText) {
    constexpr std::string_view kName = "OpenSSL ";
    if (versionText.substr(0, kName.size()) != kName) return false;
    std::string_view rest = versionText.substr(kName.size());
    const int major = ReadNumber(rest);
    if (major < 0 || rest.empty() || rest.front() != '.') return major > 1;
    rest.remove_prefix(1);
    const int minor = ReadNumber(rest);
    // "1.0.2" stops here with minor 0 and gives false, "1.1.0" gives true, and "3.0" passes on its
    // major number alone. A minor that cannot be read is -1 and fails for major 1.
    return major > 1 || (major == 1 && minor >= 1);
}

bool ToolReadsUtf8(const WString& program, const WString& runFolder) {
    static std::mutex lock;
    static std::map<WString, bool> known;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (const auto found = known.find(program); found != known.end()) return found->second;
    }
    // Told to read UTF-8, a tool that can does; one that cannot still reads "version" from
    // its narrow command line, whatever its own path turns into there.
    platform::ChildRequest request;
    request.argv = {program, u"version"};
    request.workFolder = runFolder;
    request.timeLimitMs = kVersionTimeLimitMs;
    request.arguments = platform::ChildArguments::OpenSslUtf8;
    request.environment = platform::SystemChildEnvironment();
    const auto output = platform::ReadChildOutput(request, kMaxVersionBytes);
    // Returned without being remembered, so a program that could not be started is asked again
    // next time.
    if (output.outcome.end == platform::ChildEnd::NotStarted) return false;
    const bool readsUtf8 = VersionReadsUtf8(output.text);
    // The lock is not held while the child runs. Two threads may therefore ask the same program at
    // once; emplace then keeps the first entry.
    const std::lock_guard<std::mutex> guard(lock);
    known.emplace(program, readsUtf8);
    return readsUtf8;
}

std::optional<ToolArguments> ArgumentsReachingTool(std::vector<WString> argv,
                                                   const WString& runFolder) {
    bool needsUtf8 = false;
    for (WString& argument : argv) {
        if (platform::ReachesNarrowChild(argument)) continue;
        if (const auto shortPath = platform::ShortPathOf(argument);
            shortPath && platform::ReachesNarrowChild(*shortPath)) {
            argument = *shortPath;
        } else if (platform::ReachesUtf8Child(argument)) {
            // One such argument switches the reading of the whole command line; the others keep
            // the form already found for them.
            needsUtf8 = true;
        } else {
            return std::nullopt;
        }
    }
    // The loop may have replaced the program's own path, so the program is asked and remembered
    // under the form that will be run.
    if (needsUtf8 && (argv.empty() || !ToolReadsUtf8(argv.front(), runFolder))) return std::nullopt;
    return ToolArguments{std::move(argv), needsUtf8 ? platform::ChildArguments::OpenSslUtf8
                                                    : platform::ChildArguments::Narrow};
}

}  // namespace zyld
