/*
 * Checks how CSADirRead walks a folder tree and lists what is in it, against real folders made in
 * a sandbox. ScanFolders puts the folders into m_folders and the trimmed start into m_base;
 * ScanFiles then goes through m_folders and fills m_files, so it has to be called second. Most
 * expectations are rules about order, checked by the fixture's helpers against one fixed tree. The
 * tests after the fixture's cover starts that are empty, missing, null or the root, and the
 * trimming of separators.
 */
#include "store/dir_read.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

std::vector<std::string> Paths(const std::vector<WString>& folders) {
    std::vector<std::string> out;
    for (const WString& folder : folders) out.push_back(Utf8(folder));
    return out;
}

// Keeps the order of the entries and drops all but their paths.
std::vector<std::string> Paths(const std::vector<FileEntry>& files) {
    std::vector<std::string> out;
    for (const FileEntry& file : files) out.push_back(Utf8(file.path));
    return out;
}

// The tree below the start folder S, relative to it ("" is S itself): its folders and the files
// of each. Siblings come in whatever order the file system hands them out, so a walk is checked
// against the rule it must follow rather than against one order.
const std::map<std::string, std::set<std::string>> kTree = {
    {"X/X1/X11", {}},
    {"X/X1", {"X/X1/deep.pfx"}},
    {"X/X2", {}},
    {"X", {"X/x.pfx"}},
    {"Y", {"Y/y1", "Y/y2", "Y/y3"}},
    {"Certs", {"Certs/a.cer", "Certs/b.cer"}},
    {"Z", {}},
    {"", {"a.pfx", "b.p12", "notes"}},
};

// A folder is not below itself, and everything else is below the start, which is "". The added
// slash keeps a sibling such as "X/X10" from counting as below "X/X1".
bool IsBelow(const std::string& folder, const std::string& ancestor) {
    return folder != ancestor && (ancestor.empty() || folder.starts_with(ancestor + "/"));
}

class FolderWalk : public testing::Test {
protected:
    // Each file holds its own relative path as content, which fixes its size: "Y/y2" has 4 bytes,
    // and the test of sizes counts on that.
    void SetUp() override {
        for (const auto& [folder, files] : kTree) {
            fs::create_directories(m_start / folder);
            for (const std::string& file : files) test::WriteFile(m_start / file, file);
        }
    }

    std::string Relative(const std::string& path) const {
        // fs::relative would give "." for the start itself, while kTree knows it as "".
        return path == m_start.string() ? "" : fs::relative(path, m_start).string();
    }

    // Every folder of the tree once, each right after the folders below it (post-order), the
    // start last.
    void ExpectPostOrder(const std::vector<std::string>& folders) const {
        std::vector<std::string> walked;
        for (const std::string& folder : folders) walked.push_back(Relative(folder));
        std::vector<std::string> all;
        for (const auto& entry : kTree) all.push_back(entry.first);
        // Finds folders that are missing, foreign or listed twice; the loop below then needs to
        // look at order only.
        EXPECT_THAT(walked, testing::UnorderedElementsAreArray(all));
        for (std::size_t i = 0; i < walked.size(); ++i) {
            // The number of folders below this one says how many places directly before it must
            // hold them. X has three (X/X1, X/X1/X11 and X/X2), so the three entries before X have
            // to be these, in whatever order passes their own check.
            std::size_t below = 0;
            for (const std::string& other : all) below += IsBelow(other, walked[i]) ? 1 : 0;
            // Without this, i - below would wrap around for a folder that comes too early.
            ASSERT_LE(below, i) << walked[i];
            for (std::size_t k = i - below; k < i; ++k) {
                EXPECT_TRUE(IsBelow(walked[k], walked[i])) << walked[k] << " before " << walked[i];
            }
        }
        // back() needs an entry. A failed ASSERT here leaves only this helper, not the test that
        // called it.
        ASSERT_FALSE(walked.empty());
        EXPECT_EQ(walked.back(), "");
    }

    // The files of each folder as one block, the blocks in the order of the folders.
    void ExpectFilesFolderByFolder(const CSADirRead& reader) const {
        const std::vector<std::string> files = Paths(reader.m_files);
        // Runs through all files once. Each folder takes as many entries as kTree gives it, so Y
        // takes three and Z none, and a file listed under the wrong folder spoils the block.
        std::size_t at = 0;
        for (const std::string& folder : Paths(reader.m_folders)) {
            // A folder that is not in the tree makes at() throw.
            const std::set<std::string>& expected = kTree.at(Relative(folder));
            // A set, because the order within one folder is up to the file system; a file listed
            // twice leaves the set too small.
            std::set<std::string> block;
            for (std::size_t k = 0; k < expected.size() && at < files.size(); ++k) {
                block.insert(Relative(files[at++]));
            }
            EXPECT_EQ(block, expected) << "in " << folder;
        }
        // Entries left over after the last folder would otherwise go unnoticed.
        EXPECT_EQ(at, files.size());
    }

    void ExpectWholeWalk(const CSADirRead& reader) const {
        ExpectPostOrder(Paths(reader.m_folders));
        ExpectFilesFolderByFolder(reader);
    }

    Sandbox m_sandbox;
    // Uses m_sandbox, which therefore has to be declared first.
    fs::path m_start = m_sandbox.root() / "S";
};

TEST_F(FolderWalk, FoldersComeAfterTheirSubfoldersAndEntriesFolderByFolder) {
    CSADirRead reader;
    ASSERT_TRUE(reader.ScanFolders(W(m_start.string()).c_str(), true));
    EXPECT_EQ(Utf8(reader.m_base), m_start.string());
    // The two flags ask for files and for folders, in that order. The mask "*.*" has to match
    // names without a dot as well, such as "notes" and "Y/y1".
    ASSERT_TRUE(reader.ScanFiles(u"*.*", true, false));
    ExpectWholeWalk(reader);
    // A chain of single folders has one order only.
    const fs::path chain = m_sandbox.root() / "chain";
    fs::create_directories(chain / "a" / "b" / "c");
    test::WriteFile(chain / "a" / "b" / "file", "");
    CSADirRead single;
    single.ScanFolders(W(chain.string()).c_str(), true);
    single.ScanFiles(u"*.*", true, false);
    EXPECT_EQ(Paths(single.m_folders),
              (std::vector<std::string>{(chain / "a/b/c").string(), (chain / "a/b").string(),
                                        (chain / "a").string(), chain.string()}));
    EXPECT_EQ(Paths(single.m_files), std::vector<std::string>{(chain / "a/b/file").string()});
}

TEST_F(FolderWalk, TrailingSeparatorsMakeNoDifference) {
    for (const std::string suffix : {"/", "///", "/ ", "/\t/ "}) {
        CSADirRead reader;
        reader.ScanFolders(W(m_start.string() + suffix).c_str(), true);
        // Relative compares with the start as written here, so separators left on the walked paths
        // would also fail the whole walk.
        EXPECT_EQ(Utf8(reader.m_base), m_start.string()) << '"' << suffix << '"';
        reader.ScanFiles(u"*.*", true, false);
        ExpectWholeWalk(reader);
    }
}

TEST_F(FolderWalk, WithoutRecursionOnlyTheStartIsListed) {
    CSADirRead reader;
    reader.ScanFolders(W(m_start.string()).c_str(), false);
    EXPECT_EQ(Paths(reader.m_folders), std::vector<std::string>{m_start.string()});
}

TEST_F(FolderWalk, FoldersAreEntriesOnlyWhenAskedForAndDotsNever) {
    CSADirRead reader;
    reader.ScanFolders(W(m_start.string()).c_str(), true);
    reader.ScanFiles(u"*.*", false, true);
    ASSERT_FALSE(reader.m_files.empty());
    for (const FileEntry& entry : reader.m_files) {
        EXPECT_TRUE(entry.isFolder) << Utf8(entry.path);
        EXPECT_TRUE(fs::is_directory(Utf8(entry.path))) << Utf8(entry.path);
        const std::string name = fs::path(Utf8(entry.path)).filename().string();
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
    }
    EXPECT_EQ(reader.m_files.size(), kTree.size() - 1);  // every folder but the start
    // Drops the entries but keeps the folders walked, so the next scan needs no new ScanFolders.
    reader.ClearFiles();
    reader.ScanFiles(u"*.*", true, false);
    for (const FileEntry& entry : reader.m_files) EXPECT_FALSE(entry.isFolder);
    // The files of kTree: one each in X/X1 and X, three in Y, two in Certs and three in the start.
    EXPECT_EQ(reader.m_files.size(), 10u);
}

TEST_F(FolderWalk, EntriesCarryTheirSizeAndTimes) {
    CSADirRead reader;
    reader.ScanFolders(W((m_start / "Y").string()).c_str(), false);
    // A mask without wildcards picks the one file of that name; y1 and y3 stay out.
    reader.ScanFiles(u"y2", true, true);
    ASSERT_EQ(reader.m_files.size(), 1u);
    const FileEntry& entry = reader.m_files.front();
    EXPECT_EQ(Utf8(entry.path), (m_start / "Y" / "y2").string());
    EXPECT_EQ(entry.size, 4u);
    // The times depend on when the test runs, so it only checks that they are filled in.
    EXPECT_NE(entry.lastWrite, 0u);
    EXPECT_NE(entry.created, 0u);
}

TEST_F(FolderWalk, ScanningTwiceListsTwice) {
    CSADirRead reader;
    reader.ScanFolders(W(m_start.string()).c_str(), true);
    reader.ScanFolders(W(m_start.string()).c_str(), true);
    const std::vector<std::string> folders = Paths(reader.m_folders);
    // A second scan adds to the list instead of replacing it: 16 entries for the 8 folders. Each
    // half must be a full walk, and an unchanged tree gives the same order twice.
    ASSERT_EQ(folders.size(), 2 * kTree.size());
    const std::vector<std::string> first(folders.begin(), folders.begin() + kTree.size());
    const std::vector<std::string> second(folders.begin() + kTree.size(), folders.end());
    ExpectPostOrder(first);
    EXPECT_EQ(second, first);
    reader.ClearFolders();
    EXPECT_TRUE(reader.m_folders.empty());
}

TEST_F(FolderWalk, ALinkToAFolderAboveIsNotFollowed) {
    // The link points back to the start, so a walk that followed it would go round in circles. The
    // check also fails if the link itself is listed as a folder.
    fs::create_directory_symlink(m_start, m_start / "X" / "loop");
    CSADirRead reader;
    reader.ScanFolders(W(m_start.string()).c_str(), true);
    ExpectPostOrder(Paths(reader.m_folders));
}

TEST(FolderWalkEdges, EmptyOrMissingStartGivesTheStartAloneAndNoEntries) {
    Sandbox sandbox;
    fs::create_directories(sandbox.root() / "empty");
    for (const fs::path& start : {sandbox.root() / "empty", sandbox.root() / "missing"}) {
        CSADirRead reader;
        // A missing start is no error: the scan returns true and lists the start, just as for an
        // empty folder, so callers cannot tell the two apart by the result.
        EXPECT_TRUE(reader.ScanFolders(W(start.string()).c_str(), true));
        EXPECT_EQ(Paths(reader.m_folders), std::vector<std::string>{start.string()});
        EXPECT_TRUE(reader.ScanFiles(u"*.*", true, true));
        EXPECT_TRUE(reader.m_files.empty());
    }
}

TEST(FolderWalkEdges, NullOrEmptyStartWalksNothing) {
    CSADirRead reader;
    EXPECT_TRUE(reader.ScanFolders(nullptr, true));
    EXPECT_TRUE(reader.ScanFolders(u"", true));
    // Each call adds one empty path. ScanFiles must find nothing for these, and in particular not
    // list the current folder or the root.
    EXPECT_EQ(reader.m_folders, (std::vector<WString>{u"", u""}));
    EXPECT_TRUE(reader.ScanFiles(u"*.*", true, true));
    EXPECT_TRUE(reader.m_files.empty());
}

TEST(TrimTrailingSeparators, RemovesSeparatorsAndTheWhiteSpaceAfterThem) {
    // White space goes only when a separator stands before it: "/a/b/ /" loses all three trailing
    // characters, while "/a/b " keeps its space. A backslash is no separator here, and a path of
    // separators alone keeps one, so the root stays the root.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b", "/a/b"},    {"/a/b/", "/a/b"},  {"/a/b///", "/a/b"}, {"/a/b/ \t", "/a/b"},
        {"/a/b/ /", "/a/b"}, {"/a/b ", "/a/b "}, {"a/", "a"},         {"a\\", "a\\"},
        {"/", "/"},          {"///", "/"},       {"/ ", "/"},         {"", ""},
    };
    for (const auto& [given, trimmed] : cases) {
        WString path = W(given);
        CSADirRead::TrimTrailingSeparators(path);
        EXPECT_EQ(Utf8(path), trimmed) << '"' << given << '"';
    }
}

TEST(FolderWalkEdges, TheRootIsWalkedWithSingleSeparators) {
    CSADirRead reader;
    // Without recursion, as the walk would otherwise take in the whole file system.
    reader.ScanFolders(u"/", false);
    reader.ScanFiles(u"*.*", false, true);
    ASSERT_FALSE(reader.m_files.empty());
    for (const FileEntry& entry : reader.m_files) {
        // The last slash must be the first character, as in "/etc"; joining the root and a name
        // with another slash would give "//etc", where it stands at 1.
        EXPECT_EQ(entry.path.rfind(u'/'), 0u) << Utf8(entry.path);
    }
}

}  // namespace
}  // namespace zyld
