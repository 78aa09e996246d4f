#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "host/commands.h"
#include "host/list_command.h"
#include "host/sign_command.h"
#include "host/store_commands.h"
#include "host/version_command.h"
#include "platform/console.h"
#include "platform/running_program.h"

namespace {

const char* kHelp =
    "usage: zyldsign COMMAND [options] ...\n"
    "       zyldsign --version | --help\n"
    "A small host of the zyldsign digital-signature module.\n"
    "Commands:\n"
    "  new        add a new self-signed digital ID to the user's store\n"
    "  create     create a self-signed digital ID file anywhere\n"
    "  validate   tell whether a password opens a digital ID\n"
    "  export     write a digital ID's certificate to a DER file\n"
    "  list       list the digital IDs of the user's store (Name, Issuer, Expires, file)\n"
    "  import     copy a digital ID into the user's store once its password opens it\n"
    "  delete     remove a digital ID of the user's store and its certificate\n"
    "  export-id  copy a digital ID of the user's store, or its certificate, elsewhere\n"
    "  sign       show the signature settings dialog over a settings file\n"
    "Run 'zyldsign COMMAND --help' for a command's options. Passwords are asked for at the\n"
    "terminal, or read from standard input with --password-stdin; never from the command line.\n"
    "An output file given as - is standard output.\n"
    "Exit codes: 0 done, 1 refused (wrong password, creation failed, a file in the way),\n"
    "2 usage error, 3 module not loadable, a tool that crashed or ran out of time, or\n"
    "unexpected error.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace zyld::host;
    const std::map<std::string, int (*)(const Arguments&)> commands{
        {"new", RunNew},       {"create", RunCreate}, {"validate", RunValidate},
        {"export", RunExport}, {"list", RunList},     {"sign", RunSign},
        {"import", RunImport}, {"delete", RunDelete}, {"export-id", RunExportId}};
    zyld::platform::PrepareStandardStreams();
    const Arguments args = zyld::platform::ProgramArguments(argc, argv);
    if (args.empty()) {
        std::cerr << kHelp;
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args[0] == "--version") return RunVersion();
    const auto command = commands.find(args[0]);
    if (command == commands.end()) {
        std::cerr << "zyldsign: unknown command '" << args[0] << "'\n" << kHelp;
        return kExitUsage;
    }
    try {
        return command->second(Arguments(args.begin() + 1, args.end()));
    } catch (const std::exception& error) {
        std::cerr << "zyldsign: " << error.what() << "\n";
        return kExitInternal;
    }
}
