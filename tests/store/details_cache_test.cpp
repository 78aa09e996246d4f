// The cache of certificate details: a listing that finds every certificate known runs no tool,
// a certificate that changed is read again, and a cache that cannot be trusted is made anew.
#include "store/details_cache.h"

#include <gtest/gtest.h>

#include "store/id_listing.h"
#include "store/store_paths.h"
#include "tests/store/test_certificates.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

// Each test works on a store of three IDs whose tool runs go into a log. List returns what the
// listing shows together with how many runs it took, so a count of zero means that the details
// came from the cache. A test usually calls List once to fill the cache, changes something, then
// calls it again.
class DetailsCacheTest : public testing::Test {
protected:
    // AddId writes below Store(), while List reads m_storeFolder, so the tests hold only while
    // both name the same folder. PrepareStoreFolder has to come before the first AddId.
    void SetUp() override {
        m_sandbox.InstallFakeTool();  // hands every run on to the real tool, and logs it
        m_sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", Log().string());
        ASSERT_EQ(PrepareStoreFolder(m_storeFolder), 1);
        for (const char* name : {"Anna", "Boris", "Chen"}) AddId(name, std::string("/CN=") + name);
    }

    fs::path Log() const { return m_sandbox.root() / "runs.log"; }
    fs::path Store() const { return m_sandbox.StoreFolder(); }

    // The listing pairs the two files by their base name. Calling this again with a known base
    // overwrites the certificate in place, which the test of replaced certificates relies on.
    void AddId(const std::string& base, const std::string& subject) {
        test::WriteFile(Store() / (base + ".pfx"), "not opened by the listing");
        m_maker.SelfSigned(Store() / "Certs" / (base + ".cer"), subject);
    }

    // The names listed, and how many tool runs the listing made.
    std::pair<std::vector<std::string>, std::size_t> List() {
        // The log goes first, so that the count covers this listing alone. Removing a log that
        // does not exist is no error, and after a listing without runs no log counts as zero.
        fs::remove(Log());
        std::vector<std::string> names;
        for (const DigitalIdRow& row : ListDigitalIds(COpenSsl(), m_storeFolder)) {
            // Only the presence of an expiry date is noted, since the date itself depends on when
            // the certificate was made.
            names.push_back(Utf8(row.name) + "|" + Utf8(row.issuer) + "|" +
                            (row.expires.empty() ? "" : "expires"));
        }
        // Sorted because the tests compare names, not the order of rows.
        std::sort(names.begin(), names.end());
        return {names, test::ReadToolLog(Log()).size()};
    }

    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        // With an error code a missing folder gives the end iterator and so an empty list; without
        // it the constructor would throw.
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(m_sandbox.CacheFolder(), missing)) {
            files.push_back(entry.path());
        }
        return files;
    }

    // Name and issuer are equal because the certificates are self-signed.
    const std::vector<std::string> kNames{"Anna|Anna|expires", "Boris|Boris|expires",
                                          "Chen|Chen|expires"};

    // Has to stand before m_maker, whose initializer calls m_sandbox.root().
    Sandbox m_sandbox;
    WString m_storeFolder;
    test::CertificateMaker m_maker{m_sandbox.root() / "maker"};
};

TEST_F(DetailsCacheTest, ASecondListingRunsNoTool) {
    const auto first = List();
    EXPECT_EQ(first.first, kNames);
    // At least one, not three: certificates may share a run.
    EXPECT_GE(first.second, 1u);
    EXPECT_EQ(List(), std::make_pair(kNames, std::size_t{0}));
    ASSERT_EQ(CacheFiles().size(), 1u);
    EXPECT_TRUE(test::IsPrivateToUser(CacheFiles()[0]));
    EXPECT_TRUE(test::IsPrivateToUser(m_sandbox.CacheFolder()));
}

TEST_F(DetailsCacheTest, ACertificateReplacedOrWrittenAgainIsReadAgain) {
    List();
    // Same size, other bytes, written in place; then another file moved in.
    AddId("Boris", "/CN=Borya");
    m_maker.SelfSigned(m_sandbox.root() / "other.cer", "/CN=Cheng");
    // The rename replaces the existing Chen.cer under the same path, so the path alone cannot tell
    // that the certificate changed.
    fs::rename(m_sandbox.root() / "other.cer", Store() / "Certs" / "Chen.cer");
    const auto [names, runs] = List();
    EXPECT_EQ(names, (std::vector<std::string>{"Anna|Anna|expires", "Borya|Borya|expires",
                                               "Cheng|Cheng|expires"}));
    EXPECT_GE(runs, 1u);
    // The listing before must have stored the new details, or this one would run the tool again.
    EXPECT_EQ(List().second, 0u);
}

TEST_F(DetailsCacheTest, EntriesOfCertificatesThatAreGoneArePruned) {
    List();
    ASSERT_EQ(CacheFiles().size(), 1u);
    const auto sizeBefore = fs::file_size(CacheFiles()[0]);
    // Only the .pfx goes and the certificate stays in Certs; that is enough for the ID to leave
    // both the listing and the cache.
    fs::remove(Store() / "Boris.pfx");
    EXPECT_EQ(List().first, (std::vector<std::string>{"Anna|Anna|expires", "Chen|Chen|expires"}));
    EXPECT_LT(fs::file_size(CacheFiles()[0]), sizeBefore);
}

struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
    // False where the damage leaves something that a new cache file cannot replace; the test then
    // checks the names but not the number of runs.
    bool canBeWrittenAgain = true;
};

// GoogleTest calls this to show the parameter in its messages, in place of the raw bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedCache : public DetailsCacheTest, public testing::WithParamInterface<Damage> {};

// Whatever stands where the cache is, the listing is right; the cache is written anew wherever
// the user's folder lets it.
TEST_P(DamagedCache, IsIgnoredAndMadeAnew) {
    List();
    ASSERT_EQ(CacheFiles().size(), 1u);
    GetParam().apply(CacheFiles()[0]);
    const auto [names, runs] = List();
    EXPECT_EQ(names, kNames);
    EXPECT_GE(runs, 1u);
    if (GetParam().canBeWrittenAgain) {
        EXPECT_EQ(List(), std::make_pair(kNames, std::size_t{0}));
    } else {
        EXPECT_EQ(List().first, kNames);
    }
}

// The last argument makes each Damage name a part of the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Caches, DamagedCache,
    testing::Values(Damage{"Garbage",
                           [](const fs::path& file) { test::WriteFile(file, "garbage"); }},
                    Damage{"Empty", [](const fs::path& file) { test::WriteFile(file, ""); }},
                    Damage{"OneByteChanged",
                           [](const fs::path& file) {
                               std::string bytes = test::ReadFile(file);
                               // Flips one bit in the middle and keeps the size, so only a look at
                               // the content can find the damage.
                               bytes[bytes.size() / 2] ^= 0x20;
                               test::WriteFile(file, bytes);
                           }},
                    Damage{"CutShort",
                           [](const fs::path& file) {
                               const std::string bytes = test::ReadFile(file);
                               test::WriteFile(file, bytes.substr(0, bytes.size() - 7));
                           }},
                    Damage{"FolderInItsPlace",
                           [](const fs::path& file) {
                               // The file must go first, since create_directory does not replace a
                               // file.
                               fs::remove(file);
                               fs::create_directory(file);
                           },
                           false}),
    [](const auto& param) { return std::string(param.param.name); });

#ifndef _WIN32
TEST_F(DetailsCacheTest, AFolderOthersCouldChangeIsNotUsed) {
    fs::create_directories(m_sandbox.CacheFolder());
    // The folder exists with these permissions before the first listing, so the cache code meets
    // it rather than making its own.
    fs::permissions(m_sandbox.CacheFolder(), fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::add);
    // The second round must run the tool too, which shows that the first kept nothing for it.
    for (int round = 0; round < 2; ++round) {
        const auto [names, runs] = List();
        EXPECT_EQ(names, kNames);
        EXPECT_GE(runs, 1u);
    }
    EXPECT_TRUE(CacheFiles().empty());
}
#endif

TEST_F(DetailsCacheTest, AnotherToolReadsEverythingAgain) {
    List();
    // A copy of the same program: another file, as an upgrade brings.
#ifdef _WIN32
    const fs::path tool = m_sandbox.InstallFolder() / "Security" / "openssl.exe";
#else
    const fs::path tool = m_sandbox.InstallFolder() / "Security" / "openssl";
#endif
    // copy_file without options fails when the target exists.
    fs::remove(tool);
    fs::copy_file(test::FakeToolPath(), tool);
    EXPECT_GE(List().second, 1u);
    // The listing before stored its details for the new tool, so the cache serves again.
    EXPECT_EQ(List().second, 0u);
}

TEST(ContentHashTest, TellsBytesApart) {
    // The fixed values pin the function itself: another hash that also tells contents apart would
    // still fail here. The last check shows that the order of bytes counts.
    EXPECT_EQ(ContentHash(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(ContentHash("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_NE(ContentHash("ab"), ContentHash("ba"));
}

}  // namespace
}  // namespace zyld
