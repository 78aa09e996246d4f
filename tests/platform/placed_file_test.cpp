/*
 * Drives PlaceFile against what can stand at a destination and checks the result it returns, what
 * is on disk afterwards and whether staged files remain. The parameterised suite covers
 * arrangements any user can make: a case's function sets up the destination, one call places the
 * content, and the type and text are then compared. The separate tests cover what needs more: a
 * device node, the process umask, an unprivileged run, or a link owned by someone else. Each test
 * builds its paths in its own Sandbox, so none depends on another's files.
 */
#include "platform/durable/placed_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/device_node.h"
#include "tests/support/file_faults.h"
#include "tests/support/sandbox.h"

namespace zyld::platform {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char* kNew = "the new content";
constexpr const char* kOld = "what stood there";

struct PlaceCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores, as GoogleTest demands.
    const char* name;
    // Makes what stands at the destination.
    void (*arrange)(const fs::path& destination, const fs::path& elsewhere);
    Placement placement;
    PlaceResult result;
    // Where the content is afterwards (the destination, or the file a link there names), and
    // what it is.
    bool atElsewhere;
    // Null for the FIFO and the folder, which have no text to compare; opening a FIFO to read it
    // would block without a writer.
    const char* content;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

void Nothing(const fs::path&, const fs::path&) {}
void AFile(const fs::path& d, const fs::path&) { test::WriteFile(d, kOld); }
void ALinkToAFile(const fs::path& d, const fs::path& e) {
    test::WriteFile(e, kOld);
    fs::create_symlink(e, d);
}
// The target is never created, so the placement has to make the file the link names while the link
// itself stays.
void ALinkToNothing(const fs::path& d, const fs::path& e) { fs::create_symlink(e, d); }
// Its owner may read and write it, so a refusal comes from its type and not from its mode.
void AFifo(const fs::path& d, const fs::path&) { ::mkfifo(d.c_str(), 0600); }
void AFolder(const fs::path& d, const fs::path&) { fs::create_directory(d); }

// Instantiated, these tests register as Destinations/Placing, so they do not clash with the plain
// TEST(Placing, ...) ones, which use another fixture class.
class Placing : public testing::TestWithParam<PlaceCase> {};

// Nothing is ever waited on, and no staged file is left beside the destination.
TEST_P(Placing, PutsTheContentWhereTheDestinationLeads) {
    Sandbox sandbox;
    const fs::path folder = sandbox.root() / "out";
    fs::create_directories(folder);
    const fs::path destination = folder / "file";
    const fs::path elsewhere = sandbox.root() / "target";
    GetParam().arrange(destination, elsewhere);
    // symlink_status does not follow links, so a dangling link counts as a symlink here and not as
    // not_found. It must be read before the placement changes the path.
    const auto typeBefore = fs::symlink_status(destination).type();

    EXPECT_EQ(PlaceFile(W(destination.string()), kNew, FileAccess::OwnerOnly, GetParam().placement),
              GetParam().result);
    // An empty path must turn into a regular file, and anything else must keep its type. For a
    // link this proves the content went through it: replacing the link by a rename would leave a
    // regular file here.
    EXPECT_EQ(fs::symlink_status(destination).type(),
              typeBefore == fs::file_type::not_found ? fs::file_type::regular : typeBefore);
    if (GetParam().content != nullptr) {
        EXPECT_EQ(test::ReadFile(GetParam().atElsewhere ? elsewhere : destination),
                  GetParam().content);
    }
    EXPECT_TRUE(test::StagedFilesIn(folder).empty());
}

// The same arrangement appears under both placements to show the difference. ALinkToAFile starts
// with kOld in the target: Replace gives Placed and the target reads kNew, while KeepExisting
// gives Exists and it still reads kOld. KeepExisting on an empty path places the content as
// Replace does.
INSTANTIATE_TEST_SUITE_P(
    Destinations, Placing,
    testing::Values(
        PlaceCase{"Nothing", Nothing, Placement::Replace, PlaceResult::Placed, false, kNew},
        PlaceCase{"AFile", AFile, Placement::Replace, PlaceResult::Placed, false, kNew},
        PlaceCase{"ALinkToAFile", ALinkToAFile, Placement::Replace, PlaceResult::Placed, true,
                  kNew},
        PlaceCase{"ALinkToNothing", ALinkToNothing, Placement::Replace, PlaceResult::Placed, true,
                  kNew},
        PlaceCase{"AFifo", AFifo, Placement::Replace, PlaceResult::NotRegular, false, nullptr},
        PlaceCase{"AFolder", AFolder, Placement::Replace, PlaceResult::NotRegular, false, nullptr},
        PlaceCase{"NothingToKeep", Nothing, Placement::KeepExisting, PlaceResult::Placed, false,
                  kNew},
        PlaceCase{"AFileToKeep", AFile, Placement::KeepExisting, PlaceResult::Exists, false, kOld},
        PlaceCase{"ALinkedFileToKeep", ALinkToAFile, Placement::KeepExisting, PlaceResult::Exists,
                  true, kOld}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Placing, ADeviceIsLeftAlone) {
    Sandbox sandbox;
    const fs::path device = sandbox.root() / "null";
    if (!test::MakeDeviceNode(device, test::Device::Null)) GTEST_SKIP() << test::kNoDeviceNodes;
    EXPECT_EQ(PlaceFile(W(device.string()), kNew, FileAccess::OwnerOnly, Placement::Replace),
              PlaceResult::NotRegular);
    // A rename over the path would have left a regular file, so the type shows that the node
    // itself survived.
    EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);
}

TEST(Placing, AMissingFolderFails) {
    Sandbox sandbox;
    EXPECT_EQ(PlaceFile(W((sandbox.root() / "none" / "file").string()), kNew, FileAccess::OwnerOnly,
                        Placement::Replace),
              PlaceResult::Failed);
}

TEST(Placing, GivesTheModeOfItsAccess) {
    Sandbox sandbox;
    // The umask belongs to the whole process and decides the UserDefault mode, so it is fixed for
    // the two calls and put back before the modes are checked.
    const mode_t before = ::umask(022);
    const fs::path secret = sandbox.root() / "secret";
    const fs::path shared = sandbox.root() / "shared";
    test::WriteFile(secret, kOld);
    // Starting from 0777 shows that the old file's mode is not carried over to the new content.
    fs::permissions(secret, fs::perms::all);
    EXPECT_EQ(PlaceFile(W(secret.string()), kNew, FileAccess::OwnerOnly, Placement::Replace),
              PlaceResult::Placed);
    EXPECT_EQ(PlaceFile(W(shared.string()), kNew, FileAccess::UserDefault, Placement::Replace),
              PlaceResult::Placed);
    ::umask(before);
    // OwnerOnly gives 0600 whatever stood there; UserDefault gives 0666 less the umask 022, which
    // is 0644.
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
}

// A folder the user may not write takes no staged file; a file in it that the user may write is
// rewritten in place once the new content is whole, and nothing else is made there.
TEST(Placing, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    Sandbox sandbox;
    const fs::path folder = sandbox.root() / "locked";
    fs::create_directories(folder);
    const fs::path file = folder / "file";
    test::WriteFile(file, kOld);
    // Root passes over permission bits, so the locked folder only has an effect for an ordinary
    // user. The lambda hands back a single int, which is why the checks are gathered as bools and
    // folded into 0 or 1.
    const int result = test::RunUnprivileged(sandbox.root(), [&] {
        // Without the write bit no entry can be created or renamed in the folder; the execute bit
        // is kept so that the file in it can still be reached.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
        // The order matters: this call must find the old content and leave it, the next one
        // replaces it, and the last one must fail without harming what the second wrote.
        const bool kept = PlaceFile(W(file.string()), kNew, FileAccess::OwnerOnly,
                                    Placement::KeepExisting) == PlaceResult::Exists;
        const bool placed = PlaceFile(W(file.string()), kNew, FileAccess::OwnerOnly,
                                      Placement::Replace) == PlaceResult::Placed;
        const bool noNewFile =
            PlaceFile(W((folder / "other").string()), kNew, FileAccess::OwnerOnly,
                      Placement::Replace) == PlaceResult::Failed;
        // A disk too full for the longer content fails before a byte of the old one is cut.
        const std::string longer = std::string(kNew) + " and more";
        bool full = false;
        {
            // The block ends the plan's life right after this one call. The file holds the 15
            // bytes of kNew by now and the longer text has 24, so it would have to grow.
            test::FileCallPlan plan;
            plan.Fail(test::FileCall::Reserve, test::FileError::NoSpace);
            full = PlaceFile(W(file.string()), longer, FileAccess::OwnerOnly, Placement::Replace) ==
                   PlaceResult::Failed;
        }
        return kept && placed && noNewFile && full ? 0 : 1;
    });
    if (result == test::kChildSkipped) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, 0);
    // Neither kOld nor the longer text: the second call took effect and the failed one left no
    // trace.
    EXPECT_EQ(test::ReadFile(file), kNew);
    // Only "file" may be left, which rules out both "other" and a forgotten staged file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// In a sticky folder that others may write, as /tmp, another user's link is not followed: it
// could lead to any file the user may write. The user's own links, and the folder owner's, are.
TEST(Placing, FollowsOnlyTrustedLinksInASharedStickyFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can give a link to another user";
    Sandbox sandbox;
    const fs::path shared = sandbox.root() / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path notes = sandbox.root() / "notes.txt";
    const fs::path mine = sandbox.root() / "mine.txt";
    test::WriteFile(notes, kOld);
    test::WriteFile(mine, kOld);
    fs::create_symlink(notes, shared / "report.cer");
    // lchown changes the link and not notes.txt. It is asserted because a link still owned by root
    // would be followed, and the refusal below would not be tested.
    ASSERT_EQ(::lchown((shared / "report.cer").c_str(), 65534, 65534), 0);
    // Root made both this link and the folder, so the link belongs to the user and to the folder's
    // owner at once.
    fs::create_symlink(mine, shared / "own.cer");

    EXPECT_EQ(PlaceFile(W((shared / "report.cer").string()), kNew, FileAccess::UserDefault,
                        Placement::Replace),
              PlaceResult::NotRegular);
    EXPECT_EQ(test::ReadFile(notes), kOld);
    // The refusal must not replace the link either; with the check above, neither the target nor
    // the link has changed.
    EXPECT_TRUE(fs::is_symlink(shared / "report.cer"));
    EXPECT_EQ(PlaceFile(W((shared / "own.cer").string()), kNew, FileAccess::UserDefault,
                        Placement::Replace),
              PlaceResult::Placed);
    EXPECT_EQ(test::ReadFile(mine), kNew);
}

}  // namespace
}  // namespace zyld::platform
