/*
 * Checks ListFolder against the real file system: which names a mask picks, in what order they
 * come, and how each entry is described. The expected values come from std::filesystem, from stat,
 * or from names chosen to tell what the entry should look like. The fixture serves the tests on
 * one small mixed folder, and the edge tests build their own.
 */
#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/sandbox.h"

namespace zyld::platform {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

// Keeps the order of the entries, which the order tests rely on.
std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) names.push_back(Utf8(entry.name));
    return names;
}

// The pointer leads into the vector passed in, so that vector has to stay alive and unchanged
// while the result is used. Gives nullptr when no entry has the name.
const FolderEntry* Find(const std::vector<FolderEntry>& entries, const std::string& name) {
    for (const FolderEntry& entry : entries) {
        if (Utf8(entry.name) == name) return &entry;
    }
    return nullptr;
}

class FolderListing : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_folder / "sub");
        for (const char* name : {"a.pfx", "b.p12", "noext", ".hidden", "Jürgen.pfx", "c.cer"}) {
            // The content is the file's own name, so the size follows from it: "a.pfx" holds 5
            // bytes.
            test::WriteFile(m_folder / name, std::string(name));
        }
    }
    std::vector<FolderEntry> List(WStringView mask) const {
        return ListFolder(W(m_folder.string()), mask);
    }

    Sandbox m_sandbox;
    // Declared after m_sandbox because its initializer uses it, and members are initialized in the
    // order of declaration.
    fs::path m_folder = m_sandbox.root() / "folder";
};

TEST_F(FolderListing, GivesEveryNameInTheFileSystemsOrder) {
    std::vector<std::string> enumerated;
    // directory_iterator leaves out "." and "..", so both are counted and then erased from the
    // listing before the two are compared in order.
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        enumerated.push_back(entry.path().filename().string());
    }
    std::vector<std::string> listed = Names(List(u"*.*"));
    // The file system hands out "." and ".." as well; the rest comes in its own order.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "."), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ".."), 1);
    std::erase_if(listed, [](const std::string& n) { return n == "." || n == ".."; });
    EXPECT_EQ(listed, enumerated);
}

TEST_F(FolderListing, MasksMatchStarsAndSingleCharacters) {
    // Case counts, so "*.PFX" finds nothing. The dot in "*.*x" has to be matched, which leaves
    // "noext" out, although the plain "*.*" of the test above does list it.
    const std::pair<const char16_t*, std::vector<std::string>> cases[] = {
        {u"*.pfx", {"a.pfx", "Jürgen.pfx"}},
        {u"?.p12", {"b.p12"}},
        {u"noext", {"noext"}},
        {u"*ext", {"noext"}},
        {u"*.PFX", {}},
        {u"*.*x", {"a.pfx", "Jürgen.pfx"}},
    };
    for (const auto& [mask, names] : cases) {
        auto listed = Names(List(mask));
        // Both sides are sorted because the folder's own order is not fixed; this test is about
        // the choice of names.
        std::sort(listed.begin(), listed.end());
        auto expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << Utf8(mask);
    }
}

TEST_F(FolderListing, DescribesFoldersFilesAndLinks) {
    fs::create_directory_symlink(m_folder / "sub", m_folder / "link");
    // Replacing the permissions with owner-read alone removes every write bit, which is what the
    // read-only check below needs. It has to happen before the folder is listed.
    fs::permissions(m_folder / "c.cer", fs::perms::owner_read, fs::perm_options::replace);
    const auto entries = List(u"*.*");

    const FolderEntry* sub = Find(entries, "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isFolder);
    EXPECT_EQ(sub->attributes & kAttributeFolder, kAttributeFolder);
    EXPECT_EQ(sub->size, 0u);

    const FolderEntry* file = Find(entries, "a.pfx");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->isFolder);
    EXPECT_EQ(file->attributes, kAttributeNormal);
    EXPECT_EQ(file->size, 5u);

    EXPECT_EQ(Find(entries, ".hidden")->attributes, kAttributeHidden);
    EXPECT_EQ(Find(entries, "c.cer")->attributes, kAttributeReadOnly);

    const FolderEntry* link = Find(entries, "link");
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isFolder);
    // Masking with both flags and expecting just the link flag also proves that the folder flag is
    // clear, although the link leads to a folder.
    EXPECT_EQ(link->attributes & (kAttributeLink | kAttributeFolder), kAttributeLink);
}

TEST_F(FolderListing, TimesCountFrom1601InHundredNanoseconds) {
    constexpr std::uint64_t kTicksPerSecond = 10000000;
    // From 1601 to 1970 there are 369 years with 89 leap days, so 134774 days of 86400 seconds, or
    // 11644473600 seconds.
    constexpr std::uint64_t k1970 = 11644473600ULL * kTicksPerSecond;
    struct stat info {};
    ASSERT_EQ(::stat((m_folder / "a.pfx").c_str(), &info), 0);
    // Nanoseconds are cut down to whole ticks of 100: a time 1 second and 250 ns after 1970
    // becomes k1970 + 10000002.
    const std::uint64_t modified =
        k1970 + static_cast<std::uint64_t>(info.st_mtim.tv_sec) * kTicksPerSecond +
        static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100;
    const auto entries = List(u"a.pfx");
    const FolderEntry* file = Find(entries, "a.pfx");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->lastWrite, modified);
    EXPECT_GE(file->created, k1970);
    // The creation time is only bounded, with one second of slack past the last write.
    EXPECT_LE(file->created, modified + kTicksPerSecond);
}

// A folder of many entries is looked at on several threads; each entry keeps its own description
// and its place.
TEST(FolderListingEdges, ALargeFolderKeepsEachEntrysOrderAndDescription) {
    Sandbox sandbox;
    const fs::path folder = sandbox.root() / "large";
    fs::create_directories(folder);
    for (int i = 0; i < 700; ++i) {
        const std::string name = "f" + std::to_string(i);
        // The number in the name tells what the entry must be: f14 is a folder, f15 a file of 15
        // bytes. A description that ended up at the wrong entry would therefore show.
        if (i % 7 == 0) {
            fs::create_directory(folder / name);
        } else {
            test::WriteFile(folder / name, std::string(static_cast<std::size_t>(i), 'x'));
        }
    }
    std::vector<std::string> enumerated;
    for (const auto& entry : fs::directory_iterator(folder)) {
        enumerated.push_back(entry.path().filename().string());
    }
    // The mask "f*" leaves out "." and "..", so the names can be compared without erasing
    // anything.
    std::vector<FolderEntry> listed = ListFolder(W(folder.string()), u"f*");
    EXPECT_EQ(Names(listed), enumerated);
    for (const FolderEntry& entry : listed) {
        const int i = std::stoi(Utf8(entry.name).substr(1));
        EXPECT_EQ(entry.isFolder, i % 7 == 0) << Utf8(entry.name);
        EXPECT_EQ(entry.size, i % 7 == 0 ? 0u : static_cast<std::uint64_t>(i)) << Utf8(entry.name);
    }
}

TEST(FolderListingEdges, MissingOrEmptyFolderGivesNothing) {
    Sandbox sandbox;
    EXPECT_TRUE(ListFolder(W((sandbox.root() / "missing").string()), u"*.*").empty());
    // An empty path gives an empty list, not the content of the current folder.
    EXPECT_TRUE(ListFolder(u"", u"*.*").empty());
}

}  // namespace
}  // namespace zyld::platform
