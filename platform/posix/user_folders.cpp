/*
 * Finds the user's home and documents folders. The home path comes from HOME or else the account
 * database; the documents folder comes from the desktop's list, whose entries may be relative to
 * that home, and falls back to the home folder itself.
 */
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

// The desktop's own list of the user's folders is a short file of shell assignments.
constexpr std::uint64_t kMaxUserDirsFileBytes = 64 * 1024;

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::optional<std::string> HomePath() {
    // An empty or relative HOME is passed over in favour of the account database.
    if (auto home = GetEnvironmentVariable("HOME"); home && IsAbsolute(*home)) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || !IsAbsolute(found->pw_dir)) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

// The value of XDG_DOCUMENTS_DIR="..." in the desktop's list of the user's folders: "$HOME/..."
// or an absolute path.
std::optional<std::string> ListedDocumentsFolder(const std::string& home) {
    const auto configHome = GetEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset, so the list is then sought below the home
    // folder.
    const std::string config =
        configHome && IsAbsolute(*configHome) ? *configHome : home + "/.config";
    const auto text = ReadWholeFile(FromNarrow(config + "/user-dirs.dirs"), kMaxUserDirsFileBytes);
    if (!text) return std::nullopt;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    for (std::string_view rest = *text; !rest.empty();) {
        const std::size_t feed = rest.find('\n');
        const std::string_view line = rest.substr(0, feed);
        // A last line without a line feed leaves rest empty, which ends the loop.
        rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
        if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
        // If the opening quote is also the line's last character, the length wraps round to npos
        // and the value is empty, so neither test below takes it.
        std::string_view value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        // With home "/home/u", "$HOME/Papers" becomes "/home/u/Papers": five characters are
        // dropped and the slash stays.
        if (value.starts_with("$HOME")) return home + std::string(value.substr(5));
        if (IsAbsolute(value)) return std::string(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<WString> HomeFolder() {
    const auto home = HomePath();
    if (!home || !IsFolder(FromNarrow(*home))) return std::nullopt;
    return FromNarrow(*home);
}

std::optional<WString> DocumentsFolder() {
    const auto home = HomePath();
    if (!home) return std::nullopt;
    // A list may name a folder that has since been removed, so it counts only while the folder is
    // there.
    if (const auto listed = ListedDocumentsFolder(*home); listed && IsFolder(FromNarrow(*listed))) {
        return FromNarrow(*listed);
    }
    return HomeFolder();
}

}  // namespace zyld::platform
