// The durable-file layer when the system fails it: every call it makes fails in turn with each
// error a disk or a file system gives, on every way a file is placed (an unnamed file; a named
// stage where the file system has no unnamed files; an unnamed file that cannot be given a
// name without /proc). Whatever fails, the destination holds its old content byte for byte or
// the whole new one, as the result says, and nothing is left beside it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/durable/owned_file.h"
#include "platform/durable/placed_file.h"
#include "tests/support/file_faults.h"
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
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PlacingUnderFaults : public testing::TestWithParam<FaultCase> {
protected:
    fs::path Folder() const { return sandbox.root() / "out"; }
    fs::path Destination() const { return Folder() / "file"; }

    // Places the new content under the case's faults; the result.
    PlaceResult Place(std::optional<FileError> error) {
        const FaultCase& c = GetParam();
        FileCallPlan plan;
        if (c.way == Way::NoUnnamedFiles) plan.RefuseUnnamedFiles();
        if (c.way == Way::NoProc) plan.HideProc();
        if (c.shortWrites) plan.ShortenWrites();
        if (c.failing) plan.Fail(*c.failing, *error);
        if (c.racer) {
            for (const FileCall naming : {FileCall::Link, FileCall::Rename}) {
                plan.Before(naming, [this] {
                    if (!fs::exists(Destination())) test::WriteFile(Destination(), kRacer);
                });
            }
        }
        return PlaceFile(W(Destination().string()), kNew, FileAccess::OwnerOnly, c.placement);
    }

    Sandbox sandbox;
};

TEST_P(PlacingUnderFaults, LeavesTheOldFileOrTheWholeNewOneAndNothingBeside) {
    const FaultCase& c = GetParam();
    std::vector<std::optional<FileError>> errors{std::nullopt};
    if (c.failing)
        errors.assign(std::begin(test::kEveryFileError), std::end(test::kEveryFileError));
    for (const auto& error : errors) {
        const std::string label = error ? test::NameOf(*error) : "no error";
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        // A file that is kept stays as it was; where nothing is replaced, nothing stands.
        const bool replacing = c.placement == Placement::Replace;
        if (replacing) test::WriteFile(Destination(), kOld);

        const PlaceResult result = Place(error);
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
        if (c.outcome != Outcome::Either) {
            EXPECT_EQ(placed, c.outcome == Outcome::Placed) << label;
        }
        // A name that could not be taken away again is left to the next sweep of the folder.
        if (c.failing == FileCall::Remove) SweepAbandonedFiles(W(Folder().string()));
        EXPECT_TRUE(test::StagedFilesIn(Folder()).empty()) << label;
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

}  // namespace
}  // namespace zyld::platform
