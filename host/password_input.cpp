/*
 * Turns the password options into sources and reads passwords from them one line at a time,
 * refusing a line the tool could not take as it stands. FromOptions opens the sources first and
 * hands errors back in a string; Existing and Chosen then run ReadFrom and Checked, which print
 * their refusals themselves. A source stays open between calls and remembers its place, so the
 * order of calls decides which line a password gets. With one shared source, Existing must come
 * before Chosen for the old password to be line one and the new one line two.
 */
#include "host/password_input.h"

#include <charconv>
#include <iostream>

#include "platform/console.h"
#include "platform/core_dumps.h"
#include "platform/running_program.h"
#include "platform/text.h"
#include "tool/password_rules.h"

namespace zyld::host {
namespace {

// More than the tool reads of a line: a longer one is refused as too long, not cut.
constexpr std::size_t kMaxPasswordLine = 4096;

const char* kNoTerminalHint =
    " (no terminal? give --password-stdin, --password-file FILE or --password-fd N)";

// Where one password comes from: an input read line by line, or the terminal when none.
struct Source {
    // Empty means the terminal. ReadFrom prompts in that case, and Chosen asks a second time.
    std::optional<platform::LineInput> input;
    std::string name;  // as the messages name it: "standard input", "FILE", "descriptor 3"
};

// The whole text must be the number: "3" passes, while "3x" stops early and fails the end test. A
// false return may still have changed value, as "3x" stores 3, so callers must go by the result.
bool IsInteger(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The source that one of the groups --X-stdin, --X-file FILE, --X-fd N names; the terminal when
// none of them is given.
std::optional<Source> SourceOf(const ParsedOptions& parsed, const std::string& prefix,
                               std::string& error) {
    const bool fromStdin = parsed.Has(prefix + "-stdin");
    const auto file = parsed.Value(prefix + "-file");
    const auto fd = parsed.Value(prefix + "-fd");
    // Counts the forms given, so two of them are an error rather than one silently winning. The
    // count can be zero, which leads to the terminal at the end.
    if (static_cast<int>(fromStdin) + static_cast<int>(file.has_value()) +
            static_cast<int>(fd.has_value()) >
        1) {
        error =
            "give " + prefix + "-stdin, " + prefix + "-file or " + prefix + "-fd, only one of them";
        return std::nullopt;
    }
    if (fromStdin) return Source{platform::LineInput::StandardInput(), "standard input"};
    if (file) {
        auto input = platform::LineInput::OpenFile(platform::FromArgument(*file));
        if (!input) {
            error = "the password file " + *file + " cannot be read";
            return std::nullopt;
        }
        return Source{std::move(input), *file};
    }
    if (fd) {
        // A text that is no integer ends up as an empty input, just like a number that cannot be
        // opened, so both share the message below.
        int number = -1;
        auto input =
            IsInteger(*fd, number) ? platform::LineInput::Descriptor(number) : std::nullopt;
        if (!input) {
            error = prefix + "-fd " + *fd + " names no descriptor open for reading";
            return std::nullopt;
        }
        return Source{std::move(input), "descriptor " + *fd};
    }
    // No input and no name: the name is not needed, because the terminal branch of ReadFrom
    // returns before any message uses it.
    return Source{};
}

// Why the tool could not take the password whole, or nothing when it can.
std::optional<std::string> PasswordProblem(const platform::SecretBytes& password, int toolLines) {
    // Tested on the raw bytes before any conversion, so a NUL gets its own message instead of the
    // general one about the tool.
    if (password.view().find('\0') != std::string_view::npos) {
        return "the password holds a NUL character";
    }
    const platform::SecretText text = platform::FromUtf8Secret(password.view());
    // The text is converted to the wide form and back. If the bytes differ afterwards, the
    // conversion lost or replaced something, and the tool would get another password than the one
    // given.
    if (platform::ToUtf8Secret(text.view()) != password) return "the password is no UTF-8 text";
    if (!ToolTakesPasswordWhole(text, toolLines)) {
        // The byte limit in the message shrinks by one for a second password line: with toolLines
        // 1 it is kToolPasswordLineBytes, with 2 it is one less.
        return "the tool cannot take this password whole: it holds a line break, a character "
               "the system's code page lacks, or more than " +
               std::to_string(kToolPasswordLineBytes + 1 - static_cast<std::size_t>(toolLines)) +
               " bytes";
    }
    return std::nullopt;
}

void Refuse(const std::string& why) { std::cerr << "zyldsign: " << Sentence(why) << "\n"; }

// One line of the source, or the terminal's answer to the prompt; nothing after saying why.
std::optional<platform::SecretBytes> ReadFrom(Source& source, const char* prompt) {
    // Stands before both branches, so neither a typed nor a read password is in memory before the
    // call is made.
    platform::KeepOutOfCoreDumps();
    if (!source.input) {
        auto typed = platform::ReadHiddenLine(prompt);
        // A failed read and an empty answer are treated alike, since both may mean that there was
        // no terminal to ask at. The hint therefore names the other ways.
        if (!typed || typed->empty()) {
            Refuse(std::string("no password given") + kNoTerminalHint);
            return std::nullopt;
        }
        return typed;
    }
    platform::InputLine line = source.input->Next(kMaxPasswordLine);
    switch (line.status) {
        case platform::InputLine::Status::Read:
            // An empty line falls through to the message for an ended input. A blank first line is
            // thus refused, not skipped in favour of the next.
            if (!line.text.empty()) return std::move(line.text);
            [[fallthrough]];
        case platform::InputLine::Status::Ended:
            Refuse("no password given on " + source.name);
            return std::nullopt;
        case platform::InputLine::Status::TooLong:
            Refuse("the password line of " + source.name + " is longer than " +
                   std::to_string(kMaxPasswordLine) + " bytes");
            return std::nullopt;
        // Leaves the switch for the message after it, which also serves a status that has no case
        // here.
        case platform::InputLine::Status::Failed:
            break;
    }
    Refuse(source.name + " cannot be read");
    return std::nullopt;
}

std::optional<platform::SecretBytes> Checked(std::optional<platform::SecretBytes> password,
                                             int toolLines) {
    // Silent, because ReadFrom has already said why; a message here would report one failure
    // twice.
    if (!password) return std::nullopt;
    if (const auto problem = PasswordProblem(*password, toolLines)) {
        Refuse(*problem);
        return std::nullopt;
    }
    return password;
}

const std::vector<Option> kPasswordOptions{
    {"--password-stdin", "", "read the password from the first line of standard input"},
    {"--password-file", "FILE", "read the password from the first line of FILE (a pipe too)"},
    {"--password-fd", "N", "read the password from the first line of descriptor N"},
};

const std::vector<Option> kNewPasswordOptions{
    {"--new-password-stdin", "", "read the new password from the first line of standard input"},
    {"--new-password-file", "FILE", "read the new password from the first line of FILE"},
    {"--new-password-fd", "N", "read the new password from the first line of descriptor N"},
};

}  // namespace

struct PasswordInput::Sources {
    Source current;
    std::optional<Source> chosen;  // the new password's own, when given apart
};

const std::vector<Option>& PasswordOptions() { return kPasswordOptions; }

const std::vector<Option>& NewPasswordOptions() { return kNewPasswordOptions; }

std::optional<PasswordInput> PasswordInput::FromOptions(const ParsedOptions& parsed,
                                                        std::string& error) {
    auto current = SourceOf(parsed, "--password", error);
    if (!current) return std::nullopt;
    // Held through a pointer, so moving a PasswordInput moves the open sources along with their
    // reading position.
    auto sources = std::make_unique<Sources>(Sources{std::move(*current), std::nullopt});
    const bool newApart = parsed.Has("--new-password-stdin") ||
                          parsed.Value("--new-password-file") || parsed.Value("--new-password-fd");
    // SourceOf answers with the terminal when no option is given. Without this test the new
    // password would be asked for at the terminal even when the old one comes from a file whose
    // second line holds the new one.
    if (newApart) {
        // Opened before any password is read, so a new password file that cannot be opened is
        // reported before the user types the old one.
        auto chosen = SourceOf(parsed, "--new-password", error);
        if (!chosen) return std::nullopt;
        sources->chosen.emplace(std::move(*chosen));
    }
    return PasswordInput(std::move(sources));
}

PasswordInput::PasswordInput(std::unique_ptr<Sources> sources) : m_sources(std::move(sources)) {}
// The moves and the destructor are defined here because unique_ptr needs the complete Sources type
// to delete it, and the header only declares it.
PasswordInput::PasswordInput(PasswordInput&&) noexcept = default;
PasswordInput& PasswordInput::operator=(PasswordInput&&) noexcept = default;
PasswordInput::~PasswordInput() = default;

std::optional<platform::SecretBytes> PasswordInput::Existing(int toolLines, const char* prompt) {
    return Checked(ReadFrom(m_sources->current, prompt), toolLines);
}

std::optional<platform::SecretBytes> PasswordInput::Chosen(const char* prompt, const char* again) {
    // A reference, so that reading advances the stored source. When the options name no separate
    // one, this is the source Existing read from, and the next line is taken.
    Source& source = m_sources->chosen ? *m_sources->chosen : m_sources->current;
    // The run reads the password twice from one input, so it is checked against the tighter limit
    // for two lines.
    auto password = Checked(ReadFrom(source, prompt), 2);
    // A line from a file or descriptor is not asked for again; repeating guards against typing
    // errors only.
    if (!password || source.input) return password;
    const auto repeated = platform::ReadHiddenLine(again);
    // A second answer that could not be read is an empty optional, which differs from any password
    // and so counts as a mismatch. The repeat needs no check of its own, since it must equal a
    // password that passed.
    if (repeated != password) {
        Refuse("the passwords do not match");
        return std::nullopt;
    }
    return password;
}

}  // namespace zyld::host
