#include "store/id_import.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// The store lists a digital ID by a name that holds .pfx or .p12, and sweeps its own files:
// an import of any other name would be never listed, or removed by the next call.
TEST(ImportNames, AreThoseTheStoreListsAndNeverSweeps) {
    for (const char16_t* name : {u"Jane.pfx", u"Jane.p12", u"a.pfx.bak", u"ZYQ1.pfx.tmp"}) {
        EXPECT_TRUE(IsImportableName(name)) << test::Utf8(name);
    }
    for (const char16_t* name : {u"backup.key", u"ZYQ1A2B.tmp", u"Jane.PFX", u"Jane"}) {
        EXPECT_FALSE(IsImportableName(name)) << test::Utf8(name);
    }
    Sandbox sandbox;
    EXPECT_FALSE(PlanImport(W(sandbox.StoreFolder().string()), u"/elsewhere/backup.key"));
}

// x.p12 would show the certificate of x.pfx: it takes the next free name of the sequence, up
// to the 99th.
TEST(ImportNames, TakeTheNextFreeNameUpToTheNinetyNinth) {
    Sandbox sandbox;
    const fs::path store = sandbox.StoreFolder();
    fs::create_directories(store);
    test::WriteFile(store / "x.pfx", "an ID");
    for (int number = 1; number <= 98; ++number) {
        test::WriteFile(
            store / ("x" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".p12"),
            "an ID");
    }
    const auto last = PlanImport(W(store.string()), u"/elsewhere/x.p12");
    ASSERT_TRUE(last);
    EXPECT_EQ(fs::path(test::Utf8(last->idPath)).filename(), "x99.p12");
    EXPECT_TRUE(last->renamed);
    test::WriteFile(store / "x99.p12", "an ID");
    EXPECT_FALSE(PlanImport(W(store.string()), u"/elsewhere/x.p12"));
}

// A digital ID of up to 1 MiB is taken into the store whole; a larger file is no digital ID and
// leaves nothing behind.
TEST(ImportLimits, TakeIdsOfUpToOneMebibyte) {
    Sandbox sandbox;
    const fs::path store = sandbox.StoreFolder();
    fs::create_directories(store);
    test::WriteFile(sandbox.root() / "certificate", "a certificate");
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
        const fs::path source = sandbox.root() / "Jane.pfx";
        test::WriteFile(source, std::string(size, 'i'));
        const auto target = PlanImport(W(store.string()), W(source.string()));
        ASSERT_TRUE(target);
        const bool fits = size <= (1u << 20);
        EXPECT_EQ(InstallDigitalId(*target, W(source.string()),
                                   W((sandbox.root() / "certificate").string())),
                  fits ? ImportResult::Installed : ImportResult::Failed)
            << size;
        EXPECT_EQ(fs::exists(store / "Jane.pfx"), fits) << size;
        fs::remove(store / "Jane.pfx");
    }
}

}  // namespace
}  // namespace zyld
