/*
 * Checks copying a file into place and removing a digital ID together with its certificate. The
 * copy tests compare the destination's content before and after, since a refused copy must leave
 * the old file whole and no staged file behind. Sources that are not ordinary files, or are too
 * large, come from a table of functions that build them inside the sandbox. The removal test ends
 * in an unprivileged child process, because folder permissions do not hold back root.
 */
#include "store/id_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/child_process.h"
#include "tests/support/device_node.h"
#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// A source is made by a function and not given as a path, because the sandbox folder exists only
// once the test runs.
struct SourceCase {
    const char* name;
    // Makes the source; returns its path.
    fs::path (*arrange)(const fs::path& folder);
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class HostileSource : public testing::TestWithParam<SourceCase> {};

// A copy taken of a digital ID or certificate refuses, at once, what is no such file: the copy
// of a device filled the disk, and a FIFO blocked for ever.
TEST_P(HostileSource, IsNotCopied) {
    Sandbox sandbox;
    const fs::path destination = sandbox.root() / "copy";
    // The destination exists beforehand, so a copy that truncates it first and fails later is
    // caught.
    test::WriteFile(destination, "what the user had");
    const fs::path source = GetParam().arrange(sandbox.root());
    // An empty path is the arranging function's sign that the device node could not be made; the
    // test is then skipped, not failed.
    if (source.empty()) GTEST_SKIP() << test::kNoDeviceNodes;
    EXPECT_FALSE(CopyIntoPlace(W(source.string()), W(destination.string()),
                               platform::FileAccess::OwnerOnly));
    EXPECT_EQ(test::ReadFile(destination), "what the user had");
    // A half-written staged file left beside the destination would also count as a failure.
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HostileSource,
    testing::Values(SourceCase{"Fifo",
                               [](const fs::path& folder) {
                                   ::mkfifo((folder / "fifo").c_str(), 0600);
                                   // No process writes to this FIFO, so a plain blocking open for
                                   // reading would hang the test instead of failing it.
                                   return folder / "fifo";
                               }},
                    SourceCase{"EndlessDevice",
                               [](const fs::path& folder) {
                                   const bool made =
                                       test::MakeDeviceNode(folder / "zero", test::Device::Zero);
                                   // Making a device node usually takes privileges, so failure
                                   // here is expected on some machines.
                                   return made ? folder / "zero" : fs::path();
                               }},
                    SourceCase{"Folder", [](const fs::path& folder) { return folder; }},
                    SourceCase{"LargerThanAnyDigitalId",
                               [](const fs::path& folder) {
                                   // 1048577 bytes, one more than 1 MiB, so the size limit is hit
                                   // at its exact edge.
                                   test::WriteFile(folder / "large",
                                                   std::string((1 << 20) + 1, 'x'));
                                   return folder / "large";
                               }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FileCopy, CopiesAWholeFileOverTheDestination) {
    Sandbox sandbox;
    test::WriteFile(sandbox.root() / "source", "a digital ID");
    // The older content is shorter than the new, and the result must be the new content alone.
    test::WriteFile(sandbox.root() / "copy", "older");
    EXPECT_TRUE(CopyIntoPlace(W((sandbox.root() / "source").string()),
                              W((sandbox.root() / "copy").string()),
                              platform::FileAccess::OwnerOnly));
    EXPECT_EQ(test::ReadFile(sandbox.root() / "copy"), "a digital ID");
}

// A copy onto its own source, or onto a link to it, is refused and leaves the file as it was.
TEST(FileCopy, NeverWritesOverItsOwnSource) {
    Sandbox sandbox;
    const fs::path source = sandbox.root() / "a.pfx";
    test::WriteFile(source, "a digital ID");
    // The link has another name but leads to the same file, so comparing the two paths as text
    // would not notice it.
    fs::create_symlink(source, sandbox.root() / "link.pfx");
    for (const fs::path& destination : {source, sandbox.root() / "link.pfx"}) {
        EXPECT_FALSE(CopyIntoPlace(W(source.string()), W(destination.string()),
                                   platform::FileAccess::OwnerOnly));
        // Checked after each attempt: opening the destination for writing first would already have
        // emptied the source.
        EXPECT_EQ(test::ReadFile(source), "a digital ID");
    }
}

// The removal reports the ID file's fate: removed (whether or not its certificate was there), or
// not, when the folder keeps it.
TEST(RemoveDigitalId, ReportsWhetherTheIdFileWent) {
    Sandbox sandbox;
    const fs::path store = sandbox.root() / "store";
    fs::create_directories(store / "Certs");
    test::WriteFile(store / "a.pfx", "an ID");
    test::WriteFile(store / "Certs" / "a.cer", "its certificate");
    test::WriteFile(store / "b.pfx", "an ID without its certificate");
    // The certificate is found from the ID's path, in the Certs folder beside it; the caller never
    // names it.
    EXPECT_TRUE(RemoveDigitalId(W((store / "a.pfx").string())));
    EXPECT_FALSE(fs::exists(store / "Certs" / "a.cer"));
    EXPECT_TRUE(RemoveDigitalId(W((store / "b.pfx").string())));
    // The file went with the call before, so there is nothing left to remove and the answer is
    // false.
    EXPECT_FALSE(RemoveDigitalId(W((store / "b.pfx").string())));

    test::WriteFile(store / "c.pfx", "an ID in a folder that keeps its files");
    const int result = test::RunUnprivileged(sandbox.root(), [&] {
        // Without write permission on the folder its entries cannot be unlinked, whatever the mode
        // of the file itself. Read and execute stay, so the file can still be found.
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
        return RemoveDigitalId(W((store / "c.pfx").string())) ? 1 : 0;
    });
    // The skip value must be tested before the result is compared, or a machine without such a
    // user would fail the test.
    if (result == test::kChildSkipped) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists(store / "c.pfx"));
}

}  // namespace
}  // namespace zyld
