// Times the signature dialog from the call until its window is shown, over a store of 1,000
// digital IDs and over an empty one, in one process: the first opening with no cache of
// certificate details, a second one with the cache warm, and the empty store's; beside them the
// store's first listing alone. Every round runs every case. Qt's offscreen platform unless
// QT_QPA_PLATFORM names another (xcb under Xvfb, say).
// Usage: dialog_bench [ROUNDS]
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/timing.h"
#include "store/id_store.h"
#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"
#include "ui/kit/qt/application.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace {

using Clock = std::chrono::steady_clock;
using zyld::WString;
using zyld::bench::Median;
using zyld::bench::Seconds;
using zyld::test::W;
namespace fs = zyld::test::fs;

constexpr int kIds = 1000;

void FillStore(const fs::path& store, int count, const fs::path& id, const fs::path& cert) {
    fs::remove_all(store);
    fs::create_directories(store / "Certs");
    for (int i = 0; i < count; ++i) {
        const std::string base = "ID" + std::to_string(i);
        fs::copy_file(id, store / (base + ".pfx"));
        fs::copy_file(cert, store / "Certs" / (base + ".cer"));
    }
}

// Seconds from the call until the dialog's window is shown and its modal loop runs; the
// dialog is then cancelled.
double OpenDialog() {
    const auto start = Clock::now();
    Clock::time_point shown;
    QTimer::singleShot(0, [&shown] {
        shown = Clock::now();
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);
    ZYLDSIGN(2, 2100, 2970, u"Bench", &record, nullptr, 0);  // cancelled
    return std::chrono::duration<double>(shown - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    zyld::test::Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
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
            std::fprintf(stderr, "dialog_bench: could not make the digital ID\n");
            return 1;
        }
    }
    if (!zyld::kit::qt::EnsureApplication()) {
        std::fprintf(stderr, "dialog_bench: no display\n");
        return 1;
    }
    const fs::path full = scratch / "full";
    FillStore(full, kIds, id, cert);
    const fs::path store = sandbox.StoreFolder();
    const fs::path cache = sandbox.CacheFolder();
    const auto useStore = [&](const fs::path& from) {
        fs::remove_all(store);
        if (!from.empty()) fs::copy(from, store, fs::copy_options::recursive);
        fs::create_directories(store);
    };
    OpenDialog();  // the first window of the process, which no later opening pays again

    std::vector<double> cold, warm, empty, listing;
    for (int round = 0; round < rounds; ++round) {
        useStore(full);
        fs::remove_all(cache);
        cold.push_back(OpenDialog());
        warm.push_back(OpenDialog());
        fs::remove_all(cache);
        listing.push_back(Seconds([&] {
            const zyld::COpenSsl openSsl;
            if (zyld::ListDigitalIds(openSsl, W(store.string())).size() != kIds) std::abort();
        }));
        useStore({});
        empty.push_back(OpenDialog());
    }
    const auto ms = [](const std::vector<double>& values) { return Median(values) * 1000; };
    std::printf("medians of %d rounds, %s platform, %d IDs\n", rounds,
                std::getenv("QT_QPA_PLATFORM"), kIds);
    std::printf("first opening %.1f ms, cold listing alone %.1f ms: %.3f\n", ms(cold), ms(listing),
                ms(cold) / ms(listing));
    std::printf("second opening %.1f ms, empty store's opening %.1f ms: %.3f\n", ms(warm),
                ms(empty), ms(warm) / ms(empty));
    return 0;
}
