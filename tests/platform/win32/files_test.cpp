#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(Files, UniqueFilesAreNewEmptyAndPrivateWhenAsked) {
    WString path;
    const auto number = CreateUniqueFile(W(sandbox.root().string()), u"ZYQ", path);
    ASSERT_TRUE(number);
    char expected[32];
    std::snprintf(expected, sizeof expected, "ZYQ%X.tmp", *number);
    EXPECT_EQ(fs::path(test::Utf8(path)).filename(), expected);
    EXPECT_EQ(fs::file_size(test::Utf8(path)), 0u);
    EXPECT_TRUE(test::IsPrivateToUser(test::Utf8(path)));
    WString second;
    ASSERT_TRUE(
        CreateUniqueFile(W(sandbox.root().string()), u"ZYQ", second, FileAccess::UserDefault));
    EXPECT_NE(second, path);
    EXPECT_FALSE(test::IsPrivateToUser(test::Utf8(second)));
}

TEST_F(Files, BoundedReadsTakeOnlyDiskFilesWithinTheLimit) {
    test::WriteFile(Path("ten"), "0123456789");
    EXPECT_EQ(ReadWholeFile(W(Path("ten").string()), 10), "0123456789");
    EXPECT_FALSE(ReadWholeFile(W(Path("ten").string()), 9));
    EXPECT_FALSE(ReadWholeFile(W(sandbox.root().string()), 100));  // a folder
    EXPECT_FALSE(ReadWholeFile(u"NUL", 100));                      // a device
    EXPECT_FALSE(ReadWholeFile(W(Path("missing").string()), 100));
}

TEST_F(Files, ReplaceAndCopyAndWriteLeaveWholeFiles) {
    test::WriteFile(Path("old"), "old content, longer");
    test::WriteFile(Path("new"), "new");
    EXPECT_TRUE(ReplaceFile(W(Path("new").string()), W(Path("old").string())));
    EXPECT_EQ(test::ReadFile(Path("old")), "new");
    EXPECT_FALSE(fs::exists(Path("new")));
    EXPECT_TRUE(WriteWholeFile(W(Path("old").string()), "x"));
    EXPECT_EQ(test::ReadFile(Path("old")), "x");
    test::WriteFile(Path("copy"), "a longer file than the source");
    EXPECT_TRUE(CopyFileContents(W(Path("old").string()), W(Path("copy").string())));
    EXPECT_EQ(test::ReadFile(Path("copy")), "x");
    EXPECT_TRUE(WriteWholeFile(W(Path("fresh").string()), "secret"));
    EXPECT_TRUE(test::IsPrivateToUser(Path("fresh")));
}

TEST_F(Files, ListingShowsTheSameFieldsAsEverywhere) {
    fs::create_directories(Path("folder") / "sub");
    test::WriteFile(Path("folder") / "a.pfx", "12345");
    ::SetFileAttributesW((Path("folder") / "a.pfx").c_str(), FILE_ATTRIBUTE_READONLY);
    const auto entries = ListFolder(W(Path("folder").string()), u"*.*");
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(test::Utf8(entry.name));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.pfx", "sub"}));
    for (const auto& entry : entries) {
        if (entry.name == u"a.pfx") {
            EXPECT_FALSE(entry.isFolder);
            EXPECT_EQ(entry.size, 5u);
            EXPECT_NE(entry.attributes & kAttributeReadOnly, 0u);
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
