#include "store/id_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/store_folder.h"
#include "tests/store/test_certificates.h"
#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

struct Row {
    std::string id;  // relative to the store
    std::string name;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.id << " (" << row.name << ")"; }

class IdListing : public testing::Test {
protected:
    void SetUp() override {
        m_sandbox.InstallRealTool();
        ASSERT_EQ(PrepareStoreFolder(m_storeFolder), 1);
        m_openSsl.emplace();
    }

    void Id(const std::string& relative) {
        fs::create_directories((m_store / relative).parent_path());
        test::WriteFile(m_store / relative, "not opened by the listing");
    }
    void Cert(const std::string& relative, const std::string& commonName) {
        m_maker.SelfSigned(m_store / relative, "/CN=" + commonName);
    }

    std::vector<Row> List() {
        std::vector<Row> rows;
        for (const DigitalIdRow& row : ListDigitalIds(*m_openSsl, m_storeFolder)) {
            const fs::path id = Utf8(row.idPath);
            EXPECT_EQ(Utf8(row.certPath),
                      (id.parent_path() / "Certs" / id.stem()).string() + ".cer");
            if (!row.name.empty()) {
                EXPECT_EQ(row.issuer, row.name);
                EXPECT_FALSE(row.expires.empty());
            }
            rows.push_back({fs::relative(id, m_store).string(), Utf8(row.name)});
        }
        return rows;
    }

    // The rows a folder of the store gives, in the order the file system hands its files out.
    std::vector<Row> InFolder(const std::string& folder, const std::vector<Row>& rows) const {
        std::vector<Row> ordered;
        for (const auto& entry : fs::directory_iterator(m_store / folder)) {
            const std::string id = fs::relative(entry.path(), m_store).string();
            for (const Row& row : rows) {
                if (row.id == id) ordered.push_back(row);
            }
        }
        return ordered;
    }

    Sandbox m_sandbox;
    fs::path m_store = m_sandbox.StoreFolder();
    WString m_storeFolder;
    std::optional<COpenSsl> m_openSsl;
    test::CertificateMaker m_maker{m_sandbox.root() / "maker"};
};

TEST_F(IdListing, AnEmptyStoreListsNothing) {
    EXPECT_TRUE(List().empty());
    Cert("Certs/lonely.cer", "No ID");
    EXPECT_TRUE(List().empty());
}

TEST_F(IdListing, PairsIdsWithTheCertsFolderBesideThemInWalkOrder) {
    for (const char* id : {"a.pfx", "b.p12", "ID.PFX", "a.pfx.bak", "x.pfx", "x.p12", "nocert.pfx",
                           "notes.txt", "sub/inner.pfx", "sub/orphan.pfx", "sub/deeper/d.pfx"}) {
        Id(id);
    }
    Cert("Certs/a.cer", "A");
    Cert("Certs/b.cer", "B");
    Cert("Certs/ID.cer", "Upper");
    Cert("Certs/a.pfx.cer", "A backup");
    Cert("Certs/x.cer", "X");
    Cert("Certs/notes.cer", "Notes");
    Cert("Certs/orphan.cer", "Orphan");
    Cert("sub/Certs/inner.cer", "Inner");
    Cert("sub/deeper/Certs/d.cer", "Deep");

    // Folders below come first, the store itself last; within a folder, the file system's order.
    std::vector<Row> expected = InFolder("sub/deeper", {{"sub/deeper/d.pfx", "Deep"}});
    for (const Row& row : InFolder("sub", {{"sub/inner.pfx", "Inner"}})) expected.push_back(row);
    for (const Row& row : InFolder(".", {{"a.pfx", "A"},
                                         {"b.p12", "B"},
                                         {"a.pfx.bak", "A backup"},
                                         {"x.pfx", "X"},
                                         {"x.p12", "X"}})) {
        expected.push_back(row);
    }
    EXPECT_EQ(List(), expected);
}

// A FIFO or a device in the certificates' place is not handed to the tool, which would wait on
// it or read it without end.
TEST_F(IdListing, AnUnreadableCertificateGivesAnEmptyRowInItsPlace) {
    for (const char* id : {"one.pfx", "two.pfx", "three.pfx", "four.pfx", "five.pfx"}) Id(id);
    Cert("Certs/one.cer", "One");
    test::WriteFile(m_store / "Certs" / "two.cer", "damaged");
    Cert("Certs/three.cer", "Three");
    ::mkfifo((m_store / "Certs" / "four.cer").c_str(), 0600);
    fs::create_symlink("/dev/urandom", m_store / "Certs" / "five.cer");
    EXPECT_EQ(List(), InFolder(".", {{"one.pfx", "One"},
                                     {"two.pfx", ""},
                                     {"three.pfx", "Three"},
                                     {"four.pfx", ""},
                                     {"five.pfx", ""}}));
    EXPECT_EQ(m_sandbox.TempFiles().size(), 1u);
}

}  // namespace
}  // namespace zyld
