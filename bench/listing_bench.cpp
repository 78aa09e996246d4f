// Times the listing of stores of 1, 10, 100 and 1,000 digital IDs: the first listing (no cache
// of certificate details yet), the second (cache warm) and an empty store's, each as the host
// program runs it (a fresh "zyldsign list" process) and inside one process, against bare runs
// of the tool's x509 command, the run a certificate once cost. The bare time for N IDs is N
// times the median of single bare runs made in the same rounds. Every round runs every case.
// Usage: listing_bench [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/timing.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/text.h"
#include "store/id_store.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace {

using zyld::WString;
using zyld::bench::Median;
using zyld::bench::Seconds;
using zyld::test::W;
namespace fs = zyld::test::fs;

constexpr int kStoreSizes[] = {1, 10, 100, 1000};
constexpr int kBareRunsPerRound = 10;

// The store of the sandbox holding count digital IDs, copies of one ID and its certificate.
void FillStore(const fs::path& store, int count, const fs::path& id, const fs::path& cert) {
    fs::remove_all(store);
    fs::create_directories(store / "Certs");
    for (int i = 0; i < count; ++i) {
        const std::string base = "ID" + std::to_string(i);
        fs::copy_file(id, store / (base + ".pfx"));
        fs::copy_file(cert, store / "Certs" / (base + ".cer"));
    }
}

// One bare run of what a certificate once cost.
void BareRun(const fs::path& cert, const fs::path& out, const fs::path& folder) {
    const std::vector<WString> argv{
        W(zyld::test::RealToolPath()),
        u"x509",
        u"-out",
        W(out.string()),
        u"-in",
        W(cert.string()),
        u"-text",
        u"-nameopt",
        u"oneline,utf8",
        u"-certopt",
        u"no_header,no_serial,no_sigdump,no_signame,no_extensions,no_version,no_pubkey",
        u"-noout",
        u"-inform",
        u"DER"};
    const zyld::platform::ChildRequest request{argv, W(folder.string()), 30000, std::nullopt,
                                               zyld::platform::SystemChildEnvironment()};
    if (!zyld::platform::IsSuccess(zyld::platform::RunChild(request))) std::abort();
}

// The system's base and this process's variables that point the host program at the sandbox
// and its tool.
zyld::platform::ChildEnvironment HostEnvironment() {
    zyld::platform::ChildEnvironment environment = zyld::platform::SystemChildEnvironment();
    for (const char* name : {"PATH", "HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR",
                             "ZYLDSIGN_REGISTRY", "TEMP", "TMP"}) {
        const auto value = zyld::platform::GetEnvironmentVariable(name);
        if (!value) continue;
        std::erase_if(environment, [&](const auto& entry) { return entry.name == name; });
        environment.push_back({name, zyld::platform::FromUtf8(*value)});
    }
    return environment;
}

// "zyldsign list" as a user runs it.
void HostList(const fs::path& folder) {
    const std::vector<WString> argv{W(ZYLD_BENCH_HOST), u"list", u"--format", u"json"};
    const zyld::platform::ChildRequest request{argv, W(folder.string()), 60000, std::nullopt,
                                               HostEnvironment()};
    if (!zyld::platform::IsSuccess(zyld::platform::RunChild(request))) std::abort();
}

void InProcessList(const WString& store, int count) {
    const zyld::COpenSsl openSsl;
    if (zyld::ListDigitalIds(openSsl, store).size() != static_cast<std::size_t>(count)) {
        std::abort();
    }
}

struct Figures {
    std::vector<double> cold, warm, empty;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    zyld::test::Sandbox sandbox;
    sandbox.InstallRealTool();
    const fs::path scratch = sandbox.root() / "scratch";
    fs::create_directories(scratch);
    const fs::path id = scratch / "id.pfx";
    const fs::path cert = scratch / "id.cer";
    {
        zyld::COpenSsl openSsl;
        if (openSsl.CreateSelfSignedID(W(id.string()), zyld::test::Secret(u"bench password"),
                                       u"Bench Holder", u"US", u"", u"", u"", false, 0) != 0 ||
            openSsl.ExtractCertificate(W(cert.string()), W(id.string()),
                                       zyld::test::Secret(u"bench password")) != 1) {
            std::fprintf(stderr, "listing_bench: could not make the digital ID\n");
            return 1;
        }
    }
    const fs::path store = sandbox.StoreFolder();
    const WString storeFolder = W(store.string());
    const fs::path cache = sandbox.CacheFolder();

    std::printf("%u processors; medians of %d rounds, every case in every round\n",
                std::thread::hardware_concurrency(), rounds);
    std::printf("%6s %9s | %10s %10s %10s | %10s %10s %10s | %8s %8s\n", "IDs", "bare ms",
                "host cold", "host warm", "host empty", "proc cold", "proc warm", "proc empty",
                "cold/bare", "warm/empty");
    for (const int count : kStoreSizes) {
        Figures host;
        Figures inProcess;
        std::vector<double> bare;
        for (int round = 0; round < rounds; ++round) {
            FillStore(store, count, id, cert);
            fs::remove_all(cache);
            host.cold.push_back(Seconds([&] { HostList(scratch); }));
            host.warm.push_back(Seconds([&] { HostList(scratch); }));
            fs::remove_all(cache);
            inProcess.cold.push_back(Seconds([&] { InProcessList(storeFolder, count); }));
            inProcess.warm.push_back(Seconds([&] { InProcessList(storeFolder, count); }));
            for (int i = 0; i < kBareRunsPerRound; ++i) {
                bare.push_back(Seconds([&] { BareRun(cert, scratch / "bare.txt", scratch); }));
            }
            FillStore(store, 0, id, cert);
            host.empty.push_back(Seconds([&] { HostList(scratch); }));
            inProcess.empty.push_back(Seconds([&] { InProcessList(storeFolder, 0); }));
        }
        const double bareMs = Median(bare) * 1000 * count;
        const auto ms = [](const std::vector<double>& values) { return Median(values) * 1000; };
        std::printf("%6d %9.0f | %10.1f %10.1f %10.1f | %10.1f %10.1f %10.2f | %8.4f %8.2f\n",
                    count, bareMs, ms(host.cold), ms(host.warm), ms(host.empty), ms(inProcess.cold),
                    ms(inProcess.warm), ms(inProcess.empty), ms(host.cold) / bareMs,
                    ms(host.warm) / ms(host.empty));
    }
    return 0;
}
