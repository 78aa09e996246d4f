/*
 * Checks that removing a digital ID deletes its certificate too and that the answer follows the ID
 * file alone, including in a folder that refuses deletion.
 */
#include "store/id_removal.h"

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// The removal reports the ID file's fate: removed (whether or not its certificate was there), or
// not, when the folder keeps it.
TEST(RemoveDigitalId, ReportsWhetherTheIdFileWent) {
    Sandbox sandbox;
    const fs::path store = sandbox.root() / "store";
    fs::create_directories(store / "Certs");
    test::WriteFile(store / "a.pfx", "an ID");
    test::WriteFile(store / "Certs" / "a.cer", "its certificate");
    test::WriteFile(store / "b.pfx", "an ID without its certificate");
    EXPECT_TRUE(RemoveDigitalId(W((store / "a.pfx").string())));
    EXPECT_FALSE(fs::exists(store / "Certs" / "a.cer"));
    EXPECT_TRUE(RemoveDigitalId(W((store / "b.pfx").string())));
    // A second removal finds no file and answers false.
    EXPECT_FALSE(RemoveDigitalId(W((store / "b.pfx").string())));

    test::WriteFile(store / "c.pfx", "an ID in a folder that keeps its files");
    const int result = test::RunUnprivileged(sandbox.root(), [&] {
        // Unlinking needs write permission on the folder, which is taken away here inside the
        // unprivileged child; root would pass regardless.
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
        return RemoveDigitalId(W((store / "c.pfx").string())) ? 1 : 0;
    });
    // Comes before the comparison, as the skip value is no answer from the removal.
    if (result == test::kChildSkipped) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists(store / "c.pfx"));
}

}  // namespace
}  // namespace zyld
