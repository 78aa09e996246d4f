/*
 * Runs the module's signature dialog over a record loaded from a settings file and stores the
 * record again afterwards. RunSign takes the options and the file first, so errors in them end the
 * command before the module is involved. It then calls the module, wipes the password buffer,
 * prints the result and the record, and replaces the file unless the module returned -1 or -2.
 * Those two results leave the settings on disk as they were.
 */
#include <charconv>
#include <iostream>
#include <optional>

#include "host/command_table.h"
#include "host/commands.h"
#include "host/host_text.h"
#include "host/module.h"
#include "host/options.h"
#include "host/settings_file.h"
#include "platform/core_dumps.h"
#include "platform/durable/placed_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/running_program.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace zyld::host {
namespace {

// The module's buffer for the password it hands back; the prompt takes at most 32 characters.
constexpr std::uint32_t kPasswordBuffer = 64;

// A settings file is a few hundred bytes; comments may make it longer, never this long.
constexpr std::uint64_t kMaxSettingsFileBytes = 1 << 20;

bool ParseInt(const std::string& text, int32_t& value) {
    // The number must fill the whole text: "2 " and "2a" are refused, and so is a value beyond 32
    // bits, which from_chars reports as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParsePage(const std::string& text, int32_t& width, int32_t& height) {
    // Splits at the first 'x': "2100x2970" gives 2100 and 2970, while "2100x29x7" leaves "29x7"
    // for the height and is refused.
    const auto x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), width) &&
           ParseInt(text.substr(x + 1), height);
}

// The settings file's text; empty for a file still to be made, nothing when what stands at the
// path cannot be read as one.
std::optional<std::string> ReadSettingsText(const WString& path) {
    // A folder is not treated as a missing file: it goes on to the read, so the command can refuse
    // it now instead of showing a dialog whose result could not be stored. The empty text of a
    // missing file parses to an all-zero record.
    if (!platform::IsFile(path) && !platform::IsFolder(path)) return std::string();
    return platform::ReadWholeFile(path, kMaxSettingsFileBytes);
}

int RunSign(const Command& command, const ParsedOptions& parsed) {
    // These three defaults are repeated as text in the calls below, and the parsed text is what
    // takes effect. A changed default has to be changed there, and in the help.
    int32_t mode = 2;
    int32_t width = 2100;
    int32_t height = 2970;
    if (!ParseInt(parsed.Value("--mode").value_or("2"), mode)) {
        return UsageError(command, "--mode takes a whole number");
    }
    if (!ParsePage(parsed.Value("--page").value_or("2100x2970"), width, height)) {
        return UsageError(command, "--page takes WIDTHxHEIGHT, for example 2100x2970");
    }
    // Kept in a variable because the module gets a pointer into it, which must stay valid for the
    // whole call.
    const HostString title =
        ToHost(platform::FromUtf8(parsed.Value("--title").value_or("zyldsign")));

    const std::string& file = parsed.positionals[0];
    // Made absolute once, so the read and the later write mean the same file even if the working
    // directory changes while the dialog is open.
    const WString path = platform::AbsolutePath(platform::FromArgument(file));
    const auto text = ReadSettingsText(path);
    if (!text) {
        std::cerr << "zyldsign: " << file << " cannot be read as a settings file (it must be a "
                  << "regular file of at most " << kMaxSettingsFileBytes << " bytes).\n";
        return kExitUsage;
    }
    // Holds no defined values until ParseSettings has zeroed and filled it.
    SignatureSettings record;
    std::string error;
    if (!ParseSettings(*text, record, error)) {
        std::cerr << "zyldsign: " << file << ": " << Sentence(error) << "\n";
        return kExitUsage;
    }

    // The dialog asks for passwords in this process, and may hand one back.
    platform::KeepOutOfCoreDumps();
    Module module;
    // Starts as zeros, so the length below is 0 when the module writes no password.
    ZYLD_WCHAR password[kPasswordBuffer] = {};
    const int32_t result =
        module.sign(mode, width, height, title.c_str(), &record, password, kPasswordBuffer);
    // Must come before the wipe, which destroys the text. The length is all that is kept, and
    // nothing returns between the call and the wipe.
    const std::size_t length = std::char_traits<ZYLD_WCHAR>::length(password);
    platform::WipeMemory(password, sizeof password);

    // Printed for every result, before the failures are sorted out, so the record can be inspected
    // even when it is not stored.
    std::cout << "result " << result << "\n" << FormatSettings(record);
    // Needs both sign mode and a confirmed dialog; in other modes the length is not reported.
    if (result == 0 && mode == 1) {
        std::cout << "password verified (" << length << " characters)\n";
    }
    // This result and -1 return before the file is placed. Any other value goes on to the write.
    if (result == -2) {
        std::cerr << "zyldsign: the module refused the call or failed unexpectedly.\n";
        return kExitInternal;
    }
    if (result == -1) {
        std::cerr << "zyldsign: the dialog was closed without OK, or no window could be shown "
                     "(is there a display?).\n";
        return kExitRefused;
    }
    // The old settings stay until the new ones are whole on disk.
    if (platform::PlaceFile(path, FormatSettings(record), platform::FileAccess::UserDefault,
                            platform::Placement::Replace) != platform::PlaceResult::Placed) {
        // The dialog's changes are not lost to the user here, since the record was already printed
        // in the format of the file.
        std::cerr << "zyldsign: " << file << " cannot be written.\n";
        return kExitInternal;
    }
    return kExitOk;
}

}  // namespace

const Command& SignCommand() {
    // RunSign looks the options up by the same spellings, so renaming one here means renaming it
    // there as well.
    static const Command command{
        "sign",
        "SETTINGS_FILE",
        1,
        "show the signature settings dialog over a settings file",
        "Shows the signature settings dialog over the record in SETTINGS_FILE (made when\n"
        "missing) and writes the record back to it. Prints the result code and the record\n"
        "afterwards; in sign mode the password handed back is reported only as verified, with\n"
        "its length.\n"
        "The settings file has one 'key = value' line per field:\n"
        "  flags image-size image-x image-y digital-id contact location reason image-file\n"
        "Exit codes: 0 confirmed with OK, 1 closed otherwise or no window could be shown,\n"
        "2 usage error, 3 module not loadable or unexpected error.\n",
        {{"--mode", "N",
          "1 sign, 2 settings (default), 3 and up: settings needing an ID,\n"
          "0 or less: view only"},
         {"--page", "WxH", "page size in tenths of a millimetre (default 2100x2970, A4)"},
         {"--title", "TITLE", "the host's title (default \"zyldsign\")"}},
        RunSign};
    return command;
}

}  // namespace zyld::host
