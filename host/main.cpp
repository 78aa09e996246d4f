/*
 * Runs the zyldsign program: main prepares the standard streams, hands the arguments to RunProgram
 * and turns the outcome into the exit code. RunProgram answers help and version requests first,
 * then looks the first argument up in the table from AllCommands, has the rest parsed for that
 * command and calls its run function. The same table feeds the help text and the suggestion for a
 * mistyped command, so an entry added there shows up in both.
 */
#include <iostream>
#include <stdexcept>
#include <string>

#include "host/command_table.h"
#include "host/commands.h"
#include "host/near_name.h"
#include "platform/console.h"
#include "platform/running_program.h"

namespace zyld::host {

const std::vector<const Command*>& AllCommands() {
    // The pointers are kept for the rest of the run, so each function named here must return an
    // object that lives as long, as PasswdCommand does with its static. Their order is the order
    // of the help text.
    static const std::vector<const Command*> commands{
        &NewCommand(),    &CreateCommand(),   &ValidateCommand(), &ExportCommand(),
        &ShowCommand(),   &PasswdCommand(),   &ListCommand(),     &ImportCommand(),
        &DeleteCommand(), &ExportIdCommand(), &SignCommand()};
    return commands;
}

namespace {

std::string ProgramHelp() {
    std::string help =
        "usage: zyldsign COMMAND [options] ...\n"
        "       zyldsign --version | --help\n"
        "A small host of the zyldsign digital-signature module.\n"
        "Commands:\n";
    for (const Command* command : AllCommands()) {
        // Pads the name to 11 columns: "passwd" has 6 letters and gets 5 spaces. A name longer
        // than 11 would wrap the unsigned subtraction around and make the string constructor
        // throw.
        help += "  " + command->name + std::string(11 - command->name.size(), ' ') +
                command->summary + "\n";
    }
    return help +
           "Run 'zyldsign COMMAND --help' for a command's options. Passwords are asked for at the\n"
           "terminal, or read from the first line of standard input (--password-stdin), a file\n"
           "(--password-file) or a descriptor (--password-fd); never from the command line or\n"
           "the environment. An output file given as - is standard output. An ID is a path, or\n"
           "a name of the user's store as 'zyldsign list' shows it.\n"
           "Exit codes: 0 done, 1 refused (wrong password, creation failed, a file in the way,\n"
           "output that could not be written), 2 usage error, 3 module not loadable, a tool\n"
           "that crashed or ran out of time, or unexpected error, 4 no such digital ID.\n";
}

int UnknownCommand(const std::string& name) {
    std::vector<std::string> names;
    for (const Command* command : AllCommands()) names.push_back(command->name);
    const auto meant = NearestName(name, names);
    std::cerr << "zyldsign: there is no command '" << name << "'"
              << (meant ? "; did you mean '" + *meant + "'?" : ".") << "\n"
              << ProgramHelp();
    return kExitUsage;
}

int RunProgram(const Arguments& args) {
    if (args.empty()) {
        std::cerr << ProgramHelp();
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << ProgramHelp();
        return kExitOk;
    }
    if (args[0] == "--version") return RunVersion();
    for (const Command* command : AllCommands()) {
        if (command->name != args[0]) continue;
        // Without a parse result the command does not run and this code is returned, a usage error
        // unless parsing sets another.
        int exitCode = kExitUsage;
        const auto parsed =
            ParseArguments(*command, Arguments(args.begin() + 1, args.end()), exitCode);
        return parsed ? command->run(*command, *parsed) : exitCode;
    }
    return UnknownCommand(args[0]);
}

}  // namespace
}  // namespace zyld::host

int main(int argc, char** argv) {
    using namespace zyld::host;
    zyld::platform::PrepareStandardStreams();
    // Stays the result when RunProgram throws, since the handler below only prints the message.
    int exitCode = kExitInternal;
    try {
        exitCode = RunProgram(zyld::platform::ProgramArguments(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "zyldsign: " << error.what() << "\n";
    }
    // What was said on standard output counts as much as what was done.
    if (!zyld::platform::FlushStandardOutput() && exitCode == kExitOk) {
        // Only a success is turned into kExitRefused; an earlier failure keeps its own code.
        std::cerr << "zyldsign: standard output could not be written.\n";
        exitCode = kExitRefused;
    }
    return exitCode;
}
