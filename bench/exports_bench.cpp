// Times each headless export against the bare tool runs it performs (the same commands, run
// directly one after another) and prints the ratio: the module's own overhead.
// Usage: exports_bench [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "platform/process.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"
#include "zyldsign/exports.h"

namespace {

using zyld::WString;
using zyld::bench::Median;
using zyld::bench::Seconds;
using zyld::test::W;
namespace fs = zyld::test::fs;

constexpr const char* kPassword = "bench password";

// Runs the real tool as the module does: in the store folder, the password on stdin.
void Tool(const fs::path& workFolder, std::vector<std::string> args, bool withPassword = false) {
    std::vector<WString> argv{W(zyld::test::RealToolPath())};
    for (const auto& arg : args) argv.push_back(W(arg));
    zyld::platform::ChildRequest request{argv, W(workFolder.string()), 30000, std::nullopt};
    if (withPassword) request.input = std::string(kPassword) + "\n";
    if (zyld::platform::RunChild(request) != zyld::platform::ChildOutcome::Succeeded) std::abort();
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
    sandbox.InstallRealTool();
    const fs::path work = sandbox.StoreFolder();
    fs::create_directories(work);
    const fs::path scratch = sandbox.root() / "scratch";
    fs::create_directories(scratch);
    const auto file = [&](const char* name) { return (scratch / name).string(); };
    const WString id = W(file("id.pfx"));
    const WString password = W(kPassword);
    if (ZYLDCREATE(id.c_str(), password.c_str(), u"Bench", u"US", u"", u"", u"", 0, 0) != 0) {
        std::fprintf(stderr, "exports_bench: could not create the digital ID\n");
        return 1;
    }
    // The bare runs get the very configuration the module writes.
    zyld::COpenSsl().WriteRequestConfig(W(file("req.cnf")), u"Bench", u"US", u"", u"", u"", 0);

    // What validation and export both run: the certificate out of the ID, then into DER.
    const auto bareExtract = [&](const char* der) {
        Tool(
            work,
            {"pkcs12", "-in", file("id.pfx"), "-out", file("t.pem"), "-nokeys", "-passin", "stdin"},
            true);
        Tool(work, {"asn1parse", "-inform", "PEM", "-in", file("t.pem"), "-out", file(der)});
    };
    const std::vector<Comparison> comparisons{
        {"ZYLDCREATE",
         [&] {
             const WString out = W(file("new.pfx"));
             ZYLDCREATE(out.c_str(), password.c_str(), u"Bench", u"US", u"", u"", u"", 0, 0);
         },
         [&] {
             Tool(work, {"genrsa", "-out", file("k.pem"), "1024"});
             Tool(work, {"req", "-x509", "-set_serial", "1", "-days", "3650", "-sha1", "-new",
                         "-key", file("k.pem"), "-batch", "-utf8", "-config", file("req.cnf"),
                         "-outform", "pem", "-out", file("c.pem")});
             Tool(work,
                  {"pkcs12", "-export", "-out", file("bare.pfx"), "-in", file("c.pem"), "-inkey",
                   file("k.pem"), "-passout", "stdin"},
                  true);
         }},
        {"ZYLDVALIDATE", [&] { ZYLDVALIDATE(id.c_str(), password.c_str()); },
         [&] { bareExtract("t.der"); }},
        {"ZYLDEXPORT",
         [&] {
             const WString out = W(file("out.cer"));
             ZYLDEXPORT(out.c_str(), id.c_str(), password.c_str());
         },
         [&] { bareExtract("out.cer"); }},
    };

    std::printf("%-14s %12s %12s %8s   (median of %d rounds, module and bare runs interleaved)\n",
                "export", "module ms", "bare ms", "ratio", rounds);
    for (const Comparison& comparison : comparisons) {
        std::vector<double> module;
        std::vector<double> bare;
        for (int round = 0; round < rounds; ++round) {
            module.push_back(Seconds(comparison.module));
            bare.push_back(Seconds(comparison.bare));
        }
        const double moduleMs = Median(module) * 1000;
        const double bareMs = Median(bare) * 1000;
        std::printf("%-14s %12.1f %12.1f %8.3f\n", comparison.name, moduleMs, bareMs,
                    moduleMs / bareMs);
    }
    return 0;
}
