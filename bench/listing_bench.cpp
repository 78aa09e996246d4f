// Times the listing of stores of 1, 10 and 100 digital IDs against as many bare runs of the
// tool's x509 command made one after another, and prints the ratio. The listing overlaps its
// tool runs, so on a machine with several processors the ratio falls below 1.
// Usage: listing_bench [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/timing.h"
#include "platform/process.h"
#include "store/id_store.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace {

using zyld::WString;
using zyld::bench::Median;
using zyld::bench::Seconds;
using zyld::test::W;
namespace fs = zyld::test::fs;

constexpr int kStoreSizes[] = {1, 10, 100};

// A store of count digital IDs, all copies of one ID and its certificate.
fs::path MakeStore(const fs::path& parent, int count, const fs::path& id, const fs::path& cert) {
    const fs::path store = parent / ("store" + std::to_string(count));
    fs::create_directories(store / "Certs");
    for (int i = 0; i < count; ++i) {
        const std::string base = "ID" + std::to_string(i);
        fs::copy_file(id, store / (base + ".pfx"));
        fs::copy_file(cert, store / "Certs" / (base + ".cer"));
    }
    return store;
}

// The listing's tool runs, bare: the same x509 command for each certificate, one after another.
void BareRuns(const fs::path& store, int count, const fs::path& out) {
    for (int i = 0; i < count; ++i) {
        const fs::path cert = store / "Certs" / ("ID" + std::to_string(i) + ".cer");
        std::vector<WString> argv{W(zyld::test::RealToolPath()),
                                  u"x509",
                                  u"-out",
                                  W(out.string()),
                                  u"-in",
                                  W(cert.string()),
                                  u"-text",
                                  u"-nameopt",
                                  u"oneline,utf8",
                                  u"-certopt",
                                  u"no_header,no_serial,no_sigdump,no_signame,no_extensions,"
                                  u"no_version,no_pubkey",
                                  u"-noout",
                                  u"-inform",
                                  u"DER"};
        const zyld::platform::ChildRequest request{argv, W(store.string()), 30000, std::nullopt,
                                                   zyld::platform::SystemChildEnvironment()};
        if (!zyld::platform::IsSuccess(zyld::platform::RunChild(request))) std::abort();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    zyld::test::Sandbox sandbox;
    sandbox.InstallRealTool();
    zyld::COpenSsl openSsl;
    const fs::path scratch = sandbox.root() / "scratch";
    fs::create_directories(scratch);
    const fs::path id = scratch / "id.pfx";
    const fs::path cert = scratch / "id.cer";
    if (openSsl.CreateSelfSignedID(W(id.string()), zyld::test::Secret(u"bench password"),
                                   u"Bench Holder", u"US", u"", u"", u"", false, 0) != 0 ||
        openSsl.ExtractCertificate(W(cert.string()), W(id.string()),
                                   zyld::test::Secret(u"bench password")) != 1) {
        std::fprintf(stderr, "listing_bench: could not make the digital ID\n");
        return 1;
    }

    std::printf("%u processors; median of %d rounds, listing and bare runs interleaved\n",
                std::thread::hardware_concurrency(), rounds);
    std::printf("%6s %12s %12s %8s\n", "IDs", "listing ms", "bare ms", "ratio");
    for (const int count : kStoreSizes) {
        const fs::path store = MakeStore(sandbox.root() / "stores", count, id, cert);
        const WString folder = W(store.string());
        std::vector<double> listing;
        std::vector<double> bare;
        for (int round = 0; round < rounds; ++round) {
            listing.push_back(Seconds([&] {
                if (zyld::ListDigitalIds(openSsl, folder).size() !=
                    static_cast<std::size_t>(count)) {
                    std::abort();
                }
            }));
            bare.push_back(Seconds([&] { BareRuns(store, count, scratch / "bare.txt"); }));
        }
        const double listingMs = Median(listing) * 1000;
        const double bareMs = Median(bare) * 1000;
        std::printf("%6d %12.1f %12.1f %8.3f\n", count, listingMs, bareMs, listingMs / bareMs);
    }
    return 0;
}
