// The durable-file layer when the system fails it: every call it makes fails in turn with each
// error a disk or a file system gives, on every way a file is placed (an unnamed file; a named
// stage where the file system has no unnamed files; an unnamed file that cannot be given a
// name without /proc). Whatever fails, the destination holds its old content byte for byte or
// the whole new one, as the result says, and nothing is left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

#include "platform/durable/file_change.h"
#include "platform/durable/owned_file.h"
#include "platform/durable/placed_file.h"
#include "tests/support/file_faults.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif
#include "tests/support/sandbox.h"

namespace zyld::platform {
namespace {

using test::FileCall;
using test::FileCallPlan;
using test::FileError;
using test::Sandbox;
using test::W;
namespace fs = test::fs;

const std::string kOld = "what stood there, " + std::string(3000, 'o');
const std::string kNew =
    "the new content, longer than any write takes at once " + std::string(70000, 'n');
constexpr const char* kRacer = "another process's file";

enum class Way { Unnamed, NoUnnamedFiles, NoProc };

// What the destination holds afterwards.
enum class Outcome { Kept, Placed, Either };

struct FaultCase {
    std::string name;
    Way way;
    Placement placement;
    std::optional<FileCall> failing;  // fails with each error in turn
    bool shortWrites = false;
    bool racer = false;  // another process places the destination just before it is named
    Outcome outcome = Outcome::Placed;
    bool sweeper = false;  // another process sweeps the folder just before the file is named
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PlacingUnderFaults : public testing::TestWithParam<FaultCase> {
protected:
    fs::path Folder() const { return sandbox.root() / "out"; }
    fs::path Destination() const { return Folder() / "file"; }

    // Places the new content under the case's faults: the call fails from its letThrough + 1st
    // time on. The result, and how many calls of the failing kind were made.
    PlaceResult Place(std::optional<FileError> error, int letThrough, int& made) {
        const FaultCase& c = GetParam();
        FileCallPlan plan;
        if (c.way == Way::NoUnnamedFiles) plan.RefuseUnnamedFiles();
        if (c.way == Way::NoProc) plan.HideProc();
        if (c.shortWrites) plan.ShortenWrites();
        if (c.failing && error) plan.Fail(*c.failing, *error, letThrough);
        for (const FileCall naming : {FileCall::Link, FileCall::Rename}) {
            if (c.racer) {
                plan.Before(naming, [this] {
                    if (!fs::exists(Destination())) test::WriteFile(Destination(), kRacer);
                });
            }
            // The stage has an owned name by now: locked, it is no dead call's leftover.
            if (c.sweeper)
                plan.Before(naming, [this] { SweepAbandonedFiles(W(Folder().string())); });
        }
        const PlaceResult result =
            PlaceFile(W(Destination().string()), kNew, FileAccess::OwnerOnly, c.placement);
        made = c.failing ? plan.Count(*c.failing) : 0;
        return result;
    }

    Sandbox sandbox;
};

TEST_P(PlacingUnderFaults, LeavesTheOldFileOrTheWholeNewOneAndNothingBeside) {
    const FaultCase& c = GetParam();
    const bool replacing = c.placement == Placement::Replace;
    // How often the call is made when nothing fails: each of those calls fails in its turn.
    int calls = 0;
    const auto arrange = [&] {
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        // A file that is kept stays as it was; where nothing is replaced, nothing stands.
        if (replacing) test::WriteFile(Destination(), kOld);
    };
    arrange();
    Place(std::nullopt, 0, calls);
    std::vector<std::optional<FileError>> errors{std::nullopt};
    if (c.failing)
        errors.assign(std::begin(test::kEveryFileError), std::end(test::kEveryFileError));
    for (const auto& error : errors) {
        for (int letThrough = 0; letThrough < std::max(calls, 1); ++letThrough) {
            const std::string label = std::string(error ? test::NameOf(*error) : "no error") +
                                      " from call " + std::to_string(letThrough + 1);
            arrange();
            int made = 0;
            const PlaceResult result = Place(error, letThrough, made);
            const bool placed = result == PlaceResult::Placed;
            if (c.racer) {
                EXPECT_EQ(result, replacing ? PlaceResult::Placed : PlaceResult::Exists) << label;
                EXPECT_EQ(test::ReadFile(Destination()), replacing ? kNew : kRacer) << label;
            } else if (placed) {
                EXPECT_EQ(test::ReadFile(Destination()), kNew) << label;
            } else if (replacing) {
                EXPECT_EQ(test::ReadFile(Destination()), kOld) << label;
            } else {
                EXPECT_FALSE(fs::exists(Destination())) << label;
            }
            // The first failure decides; a later one may meet a way around the first.
            if (c.outcome != Outcome::Either && letThrough == 0 && (calls > 0 || !c.failing)) {
                EXPECT_EQ(placed, c.outcome == Outcome::Placed) << label;
            }
            // A name that could not be taken away again is left to the next sweep.
            if (c.failing == FileCall::Remove) SweepAbandonedFiles(W(Folder().string()));
            EXPECT_TRUE(test::StagedFilesIn(Folder()).empty()) << label;
        }
    }
}

// What a fault of each call does to a placement that replaces, and to one that keeps: the
// content and its flush are the placement; the folder's flush comes after it; a name that
// cannot be given or taken away may be given another way.
Outcome ExpectedOutcome(FileCall call, Placement placement) {
    switch (call) {
        case FileCall::FolderSync:
            return Outcome::Placed;
        case FileCall::Link:
        case FileCall::Remove:
            return Outcome::Either;
        case FileCall::Rename:
            return placement == Placement::Replace ? Outcome::Kept : Outcome::Either;
        default:
            return Outcome::Kept;
    }
}

std::vector<FaultCase> EveryFault() {
    std::vector<std::pair<const char*, Way>> ways{{"", Way::Unnamed}};
    if (FileCallPlan::MakesCall(FileCall::Link)) {
        ways.insert(ways.end(), {{"NoUnnamedFiles", Way::NoUnnamedFiles}, {"NoProc", Way::NoProc}});
    }
    const std::pair<const char*, Placement> placements[] = {{"Replacing", Placement::Replace},
                                                            {"Keeping", Placement::KeepExisting}};
    const FileCall calls[] = {FileCall::Open,   FileCall::Link,  FileCall::Rename,
                              FileCall::Remove, FileCall::Sync,  FileCall::FolderSync,
                              FileCall::Lock,   FileCall::Write, FileCall::Resize};
    std::vector<FaultCase> cases;
    for (const auto& [wayName, way] : ways) {
        for (const auto& [placementName, placement] : placements) {
            const std::string prefix = std::string(wayName) + placementName;
            cases.push_back({prefix + "WithoutFault", way, placement, std::nullopt});
            cases.push_back({prefix + "WithShortWrites", way, placement, std::nullopt, true});
            cases.push_back({prefix + "LosingTheRace", way, placement, std::nullopt, false, true,
                             Outcome::Either});
            cases.push_back({prefix + "BesideASweep", way, placement, std::nullopt, false, false,
                             Outcome::Placed, true});
            for (const FileCall call : calls) {
                if (!FileCallPlan::MakesCall(call)) continue;
                cases.push_back({prefix + test::NameOf(call) + "Fails", way, placement, call, false,
                                 false, ExpectedOutcome(call, placement)});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Calls, PlacingUnderFaults, testing::ValuesIn(EveryFault()),
                         [](const auto& test) { return test.param.name; });

struct FlushCase {
    const char* name;
    Way way;
    Placement placement;
};

void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

class PlacingFlushes : public testing::TestWithParam<FlushCase> {};

// A power cut loses nothing: the content reaches the disk before it gets its name, and the
// folder's new entry after.
TEST_P(PlacingFlushes, TheContentBeforeItIsNamedAndTheFolderAfter) {
    Sandbox sandbox;
    const fs::path destination = sandbox.root() / "file";
    if (GetParam().placement == Placement::Replace) test::WriteFile(destination, kOld);
    FileCallPlan plan;
    if (GetParam().way == Way::NoUnnamedFiles) plan.RefuseUnnamedFiles();
    if (GetParam().way == Way::NoProc) plan.HideProc();
    ASSERT_EQ(PlaceFile(W(destination.string()), kNew, FileAccess::OwnerOnly, GetParam().placement),
              PlaceResult::Placed);

    const auto& calls = plan.CallsMade();
    const auto naming = [](FileCall call) {
        return call == FileCall::Link || call == FileCall::Rename;
    };
    // Just after the call that gave the file its place.
    const auto lastName = std::find_if(calls.rbegin(), calls.rend(), naming).base();
    ASSERT_NE(lastName, calls.begin());
    // Without /proc the unnamed file is flushed, then the named stage it falls back on.
    EXPECT_EQ(plan.Count(FileCall::Sync), GetParam().way == Way::NoProc ? 2 : 1);
    EXPECT_EQ(std::find(lastName, calls.end(), FileCall::Sync), calls.end());
    if (FileCallPlan::MakesCall(FileCall::FolderSync)) {
        EXPECT_EQ(plan.Count(FileCall::FolderSync), 1);
        EXPECT_NE(std::find(lastName, calls.end(), FileCall::FolderSync), calls.end());
    }
}

std::vector<FlushCase> EveryWayOfPlacing() {
    std::vector<FlushCase> cases{{"Replacing", Way::Unnamed, Placement::Replace},
                                 {"Keeping", Way::Unnamed, Placement::KeepExisting}};
    if (FileCallPlan::MakesCall(FileCall::Link)) {
        cases.insert(cases.end(),
                     {{"NoUnnamedFilesReplacing", Way::NoUnnamedFiles, Placement::Replace},
                      {"NoUnnamedFilesKeeping", Way::NoUnnamedFiles, Placement::KeepExisting},
                      {"NoProcReplacing", Way::NoProc, Placement::Replace},
                      {"NoProcKeeping", Way::NoProc, Placement::KeepExisting}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, PlacingFlushes, testing::ValuesIn(EveryWayOfPlacing()),
                         [](const auto& test) { return std::string(test.param.name); });

class Sweeping : public testing::Test {
protected:
    void SetUp() override {
        if (!FileCallPlan::MakesCall(FileCall::Lock)) {
            GTEST_SKIP() << "a file's lock is its handle's sharing here: nothing to race";
        }
    }
    WString Folder() const { return W(sandbox.root().string()); }
    Sandbox sandbox;
};

// A sweep that locks a file another sweep has just removed (and a living call has made anew
// under the same name) takes nothing: the name no longer leads to the file it locked.
TEST_F(Sweeping, TakesNoFileThatTookTheNameWhileItLocked) {
    const fs::path abandoned = sandbox.root() / "ZYQ1A2B.tmp";
    test::WriteFile(abandoned, "left by a dead call");
    std::optional<OwnedFile> successor;
    {
        FileCallPlan plan;
        plan.Before(FileCall::Lock, [&] {
            fs::remove(abandoned);
            successor = OwnedFile::CreateAt(W(abandoned.string()), FileAccess::OwnerOnly);
        });
        SweepAbandonedFiles(Folder());
    }
    ASSERT_TRUE(successor);
    EXPECT_TRUE(fs::exists(abandoned));
}

// A new file that a sweep takes between its making and its lock is given up for another name.
TEST_F(Sweeping, ANewFileTakenBeforeItIsLockedIsMadeAgainUnderAnotherName) {
    std::optional<OwnedFile> file;
    {
        FileCallPlan plan;
        plan.Before(FileCall::Lock, [&] {
            for (const auto& entry : fs::directory_iterator(sandbox.root())) fs::remove(entry);
        });
        file = OwnedFile::Create(Folder(), FileAccess::OwnerOnly);
    }
    ASSERT_TRUE(file);
    EXPECT_TRUE(fs::exists(test::Utf8(file->path())));
}

// Files of an owned name that belong to another user are that user's, locked or not.
TEST_F(Sweeping, LeavesOtherUsersFilesAlone) {
#ifndef _WIN32
    if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can give a file to another user";
    const fs::path foreign = sandbox.root() / "ZYQ1A2B.tmp";
    test::WriteFile(foreign, "another user's");
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    SweepAbandonedFiles(Folder());
    EXPECT_TRUE(fs::exists(foreign));
#endif
}

struct ChangeCase {
    const char* name;
    bool oldPair;  // an ID and its certificate stand there before
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class PairChange : public testing::TestWithParam<ChangeCase> {
protected:
    fs::path Id() const { return sandbox.root() / "K.pfx"; }
    fs::path Certificate() const { return sandbox.root() / "Certs" / "K.cer"; }
    std::pair<std::string, std::string> Pair() const {
        return {fs::exists(Id()) ? test::ReadFile(Id()) : "none",
                fs::exists(Certificate()) ? test::ReadFile(Certificate()) : "none"};
    }
    void Arrange() {
        fs::create_directories(sandbox.root() / "Certs");
        fs::remove(Id());
        fs::remove(Certificate());
        if (GetParam().oldPair) {
            test::WriteFile(Id(), "old id");
            test::WriteFile(Certificate(), "old certificate");
        }
    }
    bool PlaceNewPair() {
        return PlaceTogether(
                   W(sandbox.root().string()),
                   {{W(Id().string()), "new id", FileAccess::OwnerOnly, Placement::Replace},
                    {W(Certificate().string()), "new certificate", FileAccess::UserDefault,
                     Placement::Replace}},
                   1 << 20)
                   .result == PlaceResult::Placed;
    }
    // What the next call finds, once it has swept the folders: the old pair or the new one, and
    // nothing of the change's own.
    void ExpectOldPairOrNew(const std::pair<std::string, std::string>& before, int call) {
        SweepAbandonedFiles(W(sandbox.root().string()));
        SweepAbandonedFiles(W((sandbox.root() / "Certs").string()));
        const auto pair = Pair();
        const std::pair<std::string, std::string> after{"new id", "new certificate"};
        EXPECT_TRUE(pair == before || pair == after)
            << call << ": " << pair.first << ", " << pair.second;
        EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty()) << call;
        EXPECT_TRUE(test::StagedFilesIn(sandbox.root() / "Certs").empty()) << call;
    }
    // The number of calls a change makes when nothing fails.
    int CallsOfAChange() {
        Arrange();
        FileCallPlan plan;
        EXPECT_TRUE(PlaceNewPair());
        return static_cast<int>(plan.CallsMade().size());
    }
    Sandbox sandbox;
};

// The disk stops working at any call of the change: neither the change nor its taking back can
// go on. The next call, on a disk that works again, finds the old pair or the new one.
TEST_P(PairChange, ThatTheDiskStoppedLeavesTheOldPairOrTheNewOne) {
    const int calls = CallsOfAChange();
    ASSERT_GT(calls, 0);
    for (int failFrom = 1; failFrom <= calls; ++failFrom) {
        Arrange();
        const auto before = Pair();
        {
            FileCallPlan plan;
            plan.FailFromCall(failFrom, FileError::Io);
            PlaceNewPair();
        }
        ExpectOldPairOrNew(before, failFrom);
    }
}

#ifndef _WIN32
// Killed at any call, the change leaves the old pair or the new one, once the next call has
// swept the folder; never an ID with another's certificate, never a file of its own.
TEST_P(PairChange, KilledLeavesTheOldPairOrTheNewOne) {
    const int calls = CallsOfAChange();
    ASSERT_GT(calls, 0);
    for (int killAt = 1; killAt <= calls; ++killAt) {
        Arrange();
        const auto before = Pair();
        const int result = test::RunInChild([&] {
            FileCallPlan plan;
            plan.KillAtCall(killAt);
            PlaceNewPair();
            return 0;
        });
        EXPECT_EQ(result, -SIGKILL) << killAt;
        ExpectOldPairOrNew(before, killAt);
    }
}

// Two changes of one pair at once: while the first is half done (its ID placed, not yet its
// certificate), the second waits for it, and gives up after a while; it never places its pair
// in between, which would leave the first's certificate beside the second's ID.
TEST_P(PairChange, OfOnePairNeverInterleave) {
    Arrange();
    int toParent[2];
    int toFirst[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toFirst), 0);
    const auto change = [&](const std::string& which) {
        return PlaceTogether(
                   W(sandbox.root().string()),
                   {{W(Id().string()), which + " id", FileAccess::OwnerOnly, Placement::Replace},
                    {W(Certificate().string()), which + " certificate", FileAccess::UserDefault,
                     Placement::Replace}},
                   1 << 20)
                           .result == PlaceResult::Placed
                   ? 0
                   : 1;
    };
    const pid_t first = test::StartChild([&] {
        FileCallPlan plan;
        // Its folder flushed after the record's, then after its ID's.
        plan.Before(
            FileCall::FolderSync,
            [&] {
                char go = 0;
                if (::write(toParent[1], "x", 1) != 1 || ::read(toFirst[0], &go, 1) != 1) {
                    std::_Exit(98);
                }
            },
            1);
        return change("first");
    });
    char signal = 0;
    ASSERT_EQ(::read(toParent[0], &signal, 1), 1);
    EXPECT_EQ(test::RunInChild([&] { return change("second"); }), 1);
    ASSERT_EQ(::write(toFirst[1], "x", 1), 1);
    EXPECT_EQ(test::WaitForChild(first), 0);
    EXPECT_EQ(Pair(), (std::pair<std::string, std::string>{"first id", "first certificate"}));
    for (const int fd : {toParent[0], toParent[1], toFirst[0], toFirst[1]}) ::close(fd);
}
#endif

INSTANTIATE_TEST_SUITE_P(Pairs, PairChange,
                         testing::Values(ChangeCase{"OverAnOldPair", true},
                                         ChangeCase{"WhereNoneStood", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zyld::platform
