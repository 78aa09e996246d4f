#include "store/dir_read.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

// Names of a folder's entries in the order the file system hands them out.
std::vector<fs::path> Enumerated(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
    return entries;
}

// Folders below folder, each after the folders below it, siblings in enumeration order.
void PostOrder(const fs::path& folder, std::vector<std::string>& out) {
    for (const fs::path& entry : Enumerated(folder)) {
        if (!fs::is_directory(fs::symlink_status(entry))) continue;
        PostOrder(entry, out);
        out.push_back(entry.string());
    }
}

std::vector<std::string> Paths(const std::vector<WString>& folders) {
    std::vector<std::string> out;
    for (const WString& folder : folders) out.push_back(Utf8(folder));
    return out;
}

std::vector<std::string> Paths(const std::vector<FileEntry>& files) {
    std::vector<std::string> out;
    for (const FileEntry& file : files) out.push_back(Utf8(file.path));
    return out;
}

class FolderWalk : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"X/X1/X11", "X/X2", "Y", "Certs", "Z"}) {
            fs::create_directories(m_start / folder);
        }
        for (const char* file : {"a.pfx", "b.p12", "notes", "X/x.pfx", "X/X1/deep.pfx",
                                 "Certs/a.cer", "Certs/b.cer", "Y/y1", "Y/y2", "Y/y3"}) {
            test::WriteFile(m_start / file, file);
        }
    }

    // What a walk must give: the folders in post-order, then each folder's files in turn.
    std::vector<std::string> ExpectedFolders() const {
        std::vector<std::string> folders;
        PostOrder(m_start, folders);
        folders.push_back(m_start.string());
        return folders;
    }
    std::vector<std::string> ExpectedFiles() const {
        std::vector<std::string> files;
        for (const std::string& folder : ExpectedFolders()) {
            for (const fs::path& entry : Enumerated(folder)) {
                if (!fs::is_directory(entry)) files.push_back(entry.string());
            }
        }
        return files;
    }

    Sandbox m_sandbox;
    fs::path m_start = m_sandbox.root() / "S";
};

TEST_F(FolderWalk, FoldersComeAfterTheirSubfoldersAndEntriesInEnumerationOrder) {
    CSADirRead reader;
    ASSERT_TRUE(reader.ScanFolders(W(m_start.string()).c_str(), true));
    EXPECT_EQ(Utf8(reader.m_base), m_start.string());
    EXPECT_EQ(Paths(reader.m_folders), ExpectedFolders());
    ASSERT_TRUE(reader.ScanFiles(u"*.*", true, false));
    EXPECT_EQ(Paths(reader.m_files), ExpectedFiles());
    // Whatever order siblings come in, a folder never precedes one below it.
    const auto folders = Paths(reader.m_folders);
    const auto at = [&](const fs::path& p) {
        return std::find(folders.begin(), folders.end(), p.string()) - folders.begin();
    };
    EXPECT_LT(at(m_start / "X/X1/X11"), at(m_start / "X/X1"));
    EXPECT_LT(at(m_start / "X/X1"), at(m_start / "X"));
    EXPECT_EQ(at(m_start), static_cast<long>(folders.size()) - 1);
}

TEST_F(FolderWalk, TrailingSeparatorsMakeNoDifference) {
    for (const std::string suffix : {"/", "///", "/ ", "/\t/ "}) {
        CSADirRead reader;
        reader.ScanFolders(W(m_start.string() + suffix).c_str(), true);
        EXPECT_EQ(Utf8(reader.m_base), m_start.string()) << '"' << suffix << '"';
        EXPECT_EQ(Paths(reader.m_folders), ExpectedFolders()) << '"' << suffix << '"';
        reader.ScanFiles(u"*.*", true, false);
        EXPECT_EQ(Paths(reader.m_files), ExpectedFiles()) << '"' << suffix << '"';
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
    reader.ClearFiles();
    reader.ScanFiles(u"*.*", true, false);
    for (const FileEntry& entry : reader.m_files) EXPECT_FALSE(entry.isFolder);
    EXPECT_EQ(reader.m_files.size(), ExpectedFiles().size());
}

TEST_F(FolderWalk, EntriesCarryTheirSizeAndTimes) {
    CSADirRead reader;
    reader.ScanFolders(W((m_start / "Y").string()).c_str(), false);
    reader.ScanFiles(u"y2", true, true);
    ASSERT_EQ(reader.m_files.size(), 1u);
    const FileEntry& entry = reader.m_files.front();
    EXPECT_EQ(Utf8(entry.path), (m_start / "Y" / "y2").string());
    EXPECT_EQ(entry.size, 4u);
    EXPECT_NE(entry.lastWrite, 0u);
    EXPECT_NE(entry.created, 0u);
}

TEST_F(FolderWalk, ScanningTwiceListsTwice) {
    CSADirRead reader;
    reader.ScanFolders(W(m_start.string()).c_str(), true);
    reader.ScanFolders(W(m_start.string()).c_str(), true);
    auto twice = ExpectedFolders();
    const auto once = ExpectedFolders();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Paths(reader.m_folders), twice);
    reader.ClearFolders();
    EXPECT_TRUE(reader.m_folders.empty());
}

TEST_F(FolderWalk, ALinkToAFolderAboveIsNotFollowed) {
    fs::create_directory_symlink(m_start, m_start / "X" / "loop");
    CSADirRead reader;
    reader.ScanFolders(W(m_start.string()).c_str(), true);
    EXPECT_EQ(Paths(reader.m_folders), ExpectedFolders());
}

TEST(FolderWalkEdges, EmptyOrMissingStartGivesTheStartAloneAndNoEntries) {
    Sandbox sandbox;
    fs::create_directories(sandbox.root() / "empty");
    for (const fs::path& start : {sandbox.root() / "empty", sandbox.root() / "missing"}) {
        CSADirRead reader;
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
    EXPECT_EQ(reader.m_folders, (std::vector<WString>{u"", u""}));
    EXPECT_TRUE(reader.ScanFiles(u"*.*", true, true));
    EXPECT_TRUE(reader.m_files.empty());
}

TEST(TrimTrailingSeparators, RemovesSeparatorsAndTheWhiteSpaceAfterThem) {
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
    reader.ScanFolders(u"/", false);
    reader.ScanFiles(u"*.*", false, true);
    ASSERT_FALSE(reader.m_files.empty());
    for (const FileEntry& entry : reader.m_files) {
        EXPECT_EQ(entry.path.rfind(u'/'), 0u) << Utf8(entry.path);
    }
}

}  // namespace
}  // namespace zyld
