// Times each headless export against the bare tool runs it performs (the same commands, run
// directly one after another) and prints the ratio of the medians: the module's own overhead.
// Every round runs every case, so that a slow spell of the machine hits all of them alike.
// Usage: exports_bench [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "platform/process.h"
#include "tests/support/host_text.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"
#include "zyldsign/exports.h"

namespace {

using zyld::WString;
using zyld::bench::Median;
using zyld::bench::Seconds;
using zyld::test::H;
using zyld::test::HostString;
using zyld::test::W;
namespace fs = zyld::test::fs;

constexpr const char* kPassword = "bench password";
#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// Runs the real tool as the module does: in its folder, the password lines (or a text) on stdin.
void Tool(const fs::path& workFolder, std::vector<std::string> args, int passwordLines = 0,
          std::optional<std::string> text = std::nullopt) {
    std::vector<WString> argv{W(zyld::test::RealToolPath())};
    for (const auto& arg : args) argv.push_back(W(arg));
    zyld::platform::ChildRequest request{argv, W(workFolder.string()), 30000, std::nullopt,
                                         zyld::platform::SystemChildEnvironment()};
    if (text) request.input = zyld::platform::SecretBytes(*text);
    if (passwordLines > 0) {
        request.input.emplace();
        for (int i = 0; i < passwordLines; ++i)
            request.input->append(std::string(kPassword) + "\n");
    }
    if (!zyld::platform::IsSuccess(zyld::platform::RunChild(request))) std::abort();
}

struct Comparison {
    const char* name;
    std::function<void()> module;
    std::function<void()> bare;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    zyld::test::Sandbox sandbox;
    // The module's temporary files and the outputs of the bare runs go to one folder alike.
    const fs::path work = sandbox.UseSessionTempFolder();
    sandbox.InstallRealTool();
    fs::create_directories(work);
    const fs::path scratch = work / "bare";
    fs::create_directories(scratch);
    const auto file = [&](const char* name) { return (scratch / name).string(); };
    const HostString id = H(file("id.pfx"));
    const HostString password = H(kPassword);
    if (ZYLDCREATE(id.c_str(), password.c_str(), ZYLD_TEXT("Bench"), ZYLD_TEXT("US"), ZYLD_TEXT(""),
                   ZYLD_TEXT(""), ZYLD_TEXT(""), 0, 0) != 0) {
        std::fprintf(stderr, "exports_bench: could not create the digital ID\n");
        return 1;
    }
    // The bare runs get the very configuration the module writes.
    zyld::COpenSsl().WriteRequestConfig(W(file("req.cnf")), u"Bench", u"US", u"", u"", u"", 0);

    // Validation opens the key and writes it nowhere; export prints the certificate, which the
    // module turns into DER itself.
    const std::vector<Comparison> comparisons{
        {"ZYLDCREATE",
         [&] {
             const HostString out = H(file("new.pfx"));
             ZYLDCREATE(out.c_str(), password.c_str(), ZYLD_TEXT("Bench"), ZYLD_TEXT("US"),
                        ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""), 0, 0);
         },
         [&] {
             Tool(work,
                  {"req",      "-x509", "-set_serial", "1",          "-days",   "3650",
                   "-sha1",    "-new",  "-newkey",     "rsa:1024",   "-keyout", file("k.pem"),
                   "-passout", "stdin", "-batch",      "-utf8",      "-config", file("req.cnf"),
                   "-outform", "pem",   "-out",        file("c.pem")},
                  1);
             Tool(work,
                  {"pkcs12", "-export", "-out", file("bare.pfx"), "-in", file("c.pem"), "-inkey",
                   file("k.pem"), "-passin", "stdin", "-passout", "stdin"},
                  2);
             Tool(work,
                  {"pkcs12", "-in", file("bare.pfx"), "-passin", "stdin", "-noenc", "-out",
                   kNullDevice},
                  1);
         }},
        {"ZYLDVALIDATE", [&] { ZYLDVALIDATE(id.c_str(), password.c_str()); },
         [&] {
             Tool(work,
                  {"pkcs12", "-in", file("id.pfx"), "-passin", "stdin", "-noenc", "-out",
                   kNullDevice},
                  1);
         }},
        {"ZYLDEXPORT",
         [&] {
             const HostString out = H(file("out.cer"));
             ZYLDEXPORT(out.c_str(), id.c_str(), password.c_str());
         },
         [&] {
             Tool(work,
                  {"pkcs12", "-in", file("id.pfx"), "-out", file("t.pem"), "-nokeys", "-passin",
                   "stdin"},
                  1);
         }},
    };

    std::vector<std::vector<double>> module(comparisons.size());
    std::vector<std::vector<double>> bare(comparisons.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < comparisons.size(); ++i) {
            // Which of the two goes first alternates, so that neither always finds the caches
            // as the other left them.
            if (round % 2 == 0) {
                module[i].push_back(Seconds(comparisons[i].module));
                bare[i].push_back(Seconds(comparisons[i].bare));
            } else {
                bare[i].push_back(Seconds(comparisons[i].bare));
                module[i].push_back(Seconds(comparisons[i].module));
            }
        }
    }
    std::printf("%-14s %12s %12s %8s   (medians of %d rounds, every case in every round)\n",
                "export", "module ms", "bare ms", "ratio", rounds);
    for (std::size_t i = 0; i < comparisons.size(); ++i) {
        const double moduleMs = Median(module[i]) * 1000;
        const double bareMs = Median(bare[i]) * 1000;
        std::printf("%-14s %12.1f %12.1f %8.3f\n", comparisons[i].name, moduleMs, bareMs,
                    moduleMs / bareMs);
    }
    return 0;
}
