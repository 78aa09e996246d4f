/*
 * Exercises the file layer on a real Windows file system: path splitting, owned temporary files,
 * bounded reads, placing files whole, and folder listings. The fixture gives each of its tests a
 * sandbox folder, and the tests compare what the module reports with what the helpers see on disk.
 * Failure cases matter as much as success, since a refused or abandoned operation must leave
 * existing files intact and no staged file behind.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/durable/owned_file.h"
#include "platform/durable/placed_file.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/win32/system.h"
#include "tests/support/sandbox.h"

namespace zyld::platform {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

TEST(Paths, FolderOfTakesBothSeparatorsAndKeepsRoots) {
    // A root keeps its separator, because C: without it would mean the current folder of that
    // drive. A bare name has the current folder, written as a dot, and a share path is cut like an
    // ordinary one.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"C:\\a\\b.pfx", u"C:\\a"},
        {u"C:/a/b.pfx", u"C:/a"},
        {u"C:\\b.pfx", u"C:\\"},
        {u"\\b.pfx", u"\\"},
        {u"b.pfx", u"."},
        {u"\\\\srv\\share\\b", u"\\\\srv\\share"}};
    for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder);
    EXPECT_TRUE(EndsWithSeparator(u"C:/a/"));
    EXPECT_EQ(AbsolutePath(u"C:/a/./b"), u"C:\\a\\b");
}

class Files : public testing::Test {
protected:
    fs::path Path(const char* name) const { return sandbox.root() / name; }
    Sandbox sandbox;
};

TEST_F(Files, OwnedFilesAreNewPrivateAndLockedWhileTheyLive) {
    auto owned = OwnedFile::Create(W(sandbox.root().string()), FileAccess::OwnerOnly);
    ASSERT_TRUE(owned);
    const fs::path path(test::Utf8(owned->path()));
    EXPECT_TRUE(path.filename().string().starts_with("ZYQ"));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_TRUE(test::IsPrivateToUser(path));
    // Creating at a name that exists is refused, even for the path of our own file, so creation
    // cannot take over a file that is already there.
    EXPECT_FALSE(OwnedFile::CreateAt(owned->path(), FileAccess::OwnerOnly));
    // What another program writes there, the module reads back.
    test::WriteFile(path, "tool output");
    EXPECT_EQ(ReadWholeFile(owned->path(), 100), "tool output");
    // The three bytes replace the eleven written before; a write that did not cut the file would
    // leave the tail of the longer text.
    EXPECT_TRUE(owned->Write("own"));
    EXPECT_EQ(test::ReadFile(path), "own");

    // A living owner's file stays; what no one locks any more goes.
    const fs::path abandoned = sandbox.root() / "ZYQ1234ABCD.tmp";
    const fs::path foreign = sandbox.root() / "ZYQ-not-ours.tmp";
    test::WriteFile(abandoned, "left by a killed call");
    test::WriteFile(foreign, "not a name of ours");
    // The owned file is still open at this point, which is what protects it; the abandoned one has
    // no owner holding it.
    SweepAbandonedFiles(W(sandbox.root().string()));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(foreign));
    owned->Remove();
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Files, BoundedReadsTakeOnlyDiskFilesWithinTheLimit) {
    test::WriteFile(Path("ten"), "0123456789");
    EXPECT_EQ(ReadWholeFile(W(Path("ten").string()), 10), "0123456789");
    EXPECT_EQ(RegularFileSize(W(Path("ten").string())), 10u);
    EXPECT_FALSE(RegularFileSize(u"NUL"));
    // The limit is inclusive: ten bytes pass with a limit of 10, and with 9 the result is nothing
    // at all, not the first nine bytes.
    EXPECT_FALSE(ReadWholeFile(W(Path("ten").string()), 9));
    EXPECT_FALSE(ReadWholeFile(W(sandbox.root().string()), 100));  // a folder
    EXPECT_FALSE(ReadWholeFile(u"NUL", 100));                      // a device
    EXPECT_FALSE(ReadWholeFile(W(Path("missing").string()), 100));
}

TEST_F(Files, PlacedFilesArriveWholeOrNotAtAll) {
    const auto place = [this](const char* name, std::string_view bytes, Placement placement) {
        return PlaceFile(W(Path(name).string()), bytes, FileAccess::OwnerOnly, placement);
    };
    // The old text is longer than the new one, so an overwrite in place that forgot to shorten the
    // file would show up in the comparison.
    test::WriteFile(Path("old"), "old content, longer");
    EXPECT_EQ(place("old", "new", Placement::KeepExisting), PlaceResult::Exists);
    EXPECT_EQ(test::ReadFile(Path("old")), "old content, longer");
    EXPECT_EQ(place("old", "new", Placement::Replace), PlaceResult::Placed);
    EXPECT_EQ(test::ReadFile(Path("old")), "new");
    EXPECT_EQ(place("fresh", "secret", Placement::KeepExisting), PlaceResult::Placed);
    EXPECT_TRUE(test::IsPrivateToUser(Path("fresh")));
    fs::create_directory(Path("folder"));
    EXPECT_EQ(place("folder", "x", Placement::Replace), PlaceResult::NotRegular);
    EXPECT_EQ(PlaceFile(u"NUL", "x", FileAccess::OwnerOnly, Placement::Replace),
              PlaceResult::NotRegular);
    EXPECT_EQ(place("missing\\file", "x", Placement::Replace), PlaceResult::Failed);
    // This covers all the calls above, so the refused and failed ones must have cleaned up their
    // staging files too.
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
}

TEST_F(Files, APreparedFileNotCommittedLeavesNothing) {
    test::WriteFile(Path("old"), "old");
    PlaceResult failure = PlaceResult::Failed;
    {
        // The enclosing block ends the life of the prepared file without a commit; its destructor
        // has to discard the new content and leave the target alone.
        auto prepared =
            PreparedFile::Prepare(W(Path("old").string()), "new", FileAccess::OwnerOnly, failure);
        ASSERT_TRUE(prepared);
    }
    EXPECT_EQ(test::ReadFile(Path("old")), "old");
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
}

TEST_F(Files, ListingShowsTheSameFieldsAsEverywhere) {
    fs::create_directories(Path("folder") / "sub");
    // The content goes in before the file turns read-only, as a later write would be refused. The
    // attribute is cleared again at the end because DeleteFile refuses read-only files.
    test::WriteFile(Path("folder") / "a.pfx", "12345");
    ::SetFileAttributesW((Path("folder") / "a.pfx").c_str(), FILE_ATTRIBUTE_READONLY);
    // On Windows the pattern *.* also matches names without a dot, hence sub, and the entries .
    // and .. are passed on to the caller.
    const auto entries = ListFolder(W(Path("folder").string()), u"*.*");
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(test::Utf8(entry.name));
    // The order of a listing depends on the file system, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.pfx", "sub"}));
    for (const auto& entry : entries) {
        if (entry.name == u"a.pfx") {
            EXPECT_FALSE(entry.isFolder);
            EXPECT_EQ(entry.size, 5u);
            EXPECT_NE(entry.attributes & kAttributeReadOnly, 0u);
            // Times count steps of 100 nanoseconds from 1601, as FILETIME does; a value in Unix
            // seconds would fall far below this bound.
            EXPECT_GT(entry.lastWrite, 116444736000000000ULL);  // after 1970
            EXPECT_GT(entry.created, 116444736000000000ULL);
        } else if (entry.name == u"sub") {
            EXPECT_TRUE(entry.isFolder);
            EXPECT_NE(entry.attributes & kAttributeFolder, 0u);
        }
    }
    EXPECT_EQ(ListFolder(W(Path("folder").string()), u"*.pfx").size(), 1u);
    EXPECT_TRUE(ListFolder(W(Path("missing").string()), u"*.*").empty());
    ::SetFileAttributesW((Path("folder") / "a.pfx").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace zyld::platform
