/*
 * Lists a store through the real tool and compares the rows with the files laid out for it. The
 * fixture places ID files and freshly made certificates, runs ListDigitalIds and reduces its rows
 * to a relative path and a name, checking the certificate path and issuer on the way. An ID gets a
 * row when its name matches and a certificate lies in the Certs folder beside it; an unreadable
 * certificate still gives a row, with an empty name.
 */
#include "store/id_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text.h"
#include "store/store_paths.h"
#include "tests/store/test_certificates.h"
#include "tests/support/device_node.h"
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
    // Needed by EXPECT_EQ and by the unordered matcher, which compare whole rows.
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.id << " (" << row.name << ")"; }

class IdListing : public testing::Test {
protected:
    // The tool is installed before COpenSsl is built, which is why that member is an optional. A
    // failed ASSERT here also keeps the test body from running.
    void SetUp() override {
        m_sandbox.InstallRealTool();
        ASSERT_EQ(PrepareStoreFolder(m_storeFolder), 1);
        m_openSsl.emplace();
    }

    // The content is no real digital ID; the listing goes by the file's name and its certificate.
    void Id(const std::string& relative) {
        fs::create_directories((m_store / relative).parent_path());
        test::WriteFile(m_store / relative, "not opened by the listing");
    }
    void Cert(const std::string& relative, const std::string& commonName) {
        m_maker.SelfSigned(m_store / relative, "/CN=" + commonName);
    }

    // Checks what holds for each row, then returns what differs between tests.
    std::vector<Row> List() {
        std::vector<Row> rows;
        for (const DigitalIdRow& row : ListDigitalIds(*m_openSsl, m_storeFolder)) {
            const fs::path id = Utf8(row.idPath);
            EXPECT_EQ(Utf8(row.certPath),
                      (id.parent_path() / "Certs" / id.stem()).string() + ".cer");
            // An empty name marks an unreadable certificate. Otherwise the issuer equals the name,
            // because the fixture makes self-signed certificates only.
            if (!row.name.empty()) {
                EXPECT_EQ(row.issuer, row.name);
                EXPECT_FALSE(row.expires.empty());
            }
            rows.push_back({fs::relative(id, m_store).string(), Utf8(row.name)});
        }
        return rows;
    }

    Sandbox m_sandbox;
    // This and m_maker are initialised from m_sandbox, so m_sandbox must stay the first member.
    fs::path m_store = m_sandbox.StoreFolder();
    WString m_storeFolder;
    std::optional<COpenSsl> m_openSsl;
    // Built with the fixture, before SetUp runs, and makes its key at that moment.
    test::CertificateMaker m_maker{m_sandbox.root() / "maker"};
};

TEST_F(IdListing, AnEmptyStoreListsNothing) {
    EXPECT_TRUE(List().empty());
    // A certificate without an ID file gives no row: the walk starts from the IDs.
    Cert("Certs/lonely.cer", "No ID");
    EXPECT_TRUE(List().empty());
}

TEST_F(IdListing, PairsIdsWithTheCertsFolderBesideThemInWalkOrder) {
    // Eleven files, of which seven are listed. ID.PFX and notes.txt fail by name; nocert.pfx and
    // sub/orphan.pfx have no certificate beside them.
    for (const char* id : {"a.pfx", "b.p12", "ID.PFX", "a.pfx.bak", "x.pfx", "x.p12", "nocert.pfx",
                           "notes.txt", "sub/inner.pfx", "sub/orphan.pfx", "sub/deeper/d.pfx"}) {
        Id(id);
    }
    Cert("Certs/a.cer", "A");
    Cert("Certs/b.cer", "B");
    // Present so that ID.PFX can be left out only for its upper-case extension; notes.cer does the
    // same for notes.txt.
    Cert("Certs/ID.cer", "Upper");
    Cert("Certs/a.pfx.cer", "A backup");
    Cert("Certs/x.cer", "X");
    Cert("Certs/notes.cer", "Notes");
    // Lies in the store's own Certs folder while the ID is in sub, so it must not be paired with
    // it.
    Cert("Certs/orphan.cer", "Orphan");
    Cert("sub/Certs/inner.cer", "Inner");
    Cert("sub/deeper/Certs/d.cer", "Deep");

    // Folders below come first, the store itself last; within a folder, rows come in the order
    // the file system hands the files out, which no test can fix.
    const std::vector<Row> rows = List();
    ASSERT_EQ(rows.size(), 7u);
    // These two positions are fixed, as each folder holds a single listed ID and the deeper one
    // comes first.
    EXPECT_EQ(rows[0], (Row{"sub/deeper/d.pfx", "Deep"}));
    EXPECT_EQ(rows[1], (Row{"sub/inner.pfx", "Inner"}));
    EXPECT_THAT(std::vector<Row>(rows.begin() + 2, rows.end()),
                testing::UnorderedElementsAre(Row{"a.pfx", "A"}, Row{"b.p12", "B"},
                                              Row{"a.pfx.bak", "A backup"}, Row{"x.pfx", "X"},
                                              Row{"x.p12", "X"}));
}

TEST_F(IdListing, AnIdWhoseFileNameIsNoUtf8IsListedAndFound) {
    // The single byte E9 is Latin-1 and is not valid UTF-8 at the end of a name.
    const std::string latin1 = "Caf\xE9";
    Id(latin1 + ".pfx");
    Cert("Certs/made.cer", "Caf\xC3\xA9 Owner");
    // The certificate is made under a plain name and renamed, so the tool never has to write to
    // the odd one.
    fs::rename(m_store / "Certs" / "made.cer", m_store / "Certs" / (latin1 + ".cer"));
    const std::vector<DigitalIdRow> rows = ListDigitalIds(*m_openSsl, m_storeFolder);
    ASSERT_EQ(rows.size(), 1u);
    // Converted back with ToNarrow, which must return the very bytes of the name; a replacement
    // character would lead to no file.
    EXPECT_EQ(platform::ToNarrow(rows[0].idPath), (m_store / (latin1 + ".pfx")).string());
    EXPECT_EQ(platform::ToNarrow(rows[0].certPath),
              (m_store / "Certs" / (latin1 + ".cer")).string());
    EXPECT_EQ(Utf8(rows[0].name), "Caf\xC3\xA9 Owner");
}

// A FIFO or a device in the certificates' place is not handed to the tool, which would wait on
// it or read it without end.
TEST_F(IdListing, AnUnreadableCertificateGivesAnEmptyRowInItsPlace) {
    for (const char* id : {"one.pfx", "two.pfx", "three.pfx", "four.pfx", "five.pfx"}) Id(id);
    Cert("Certs/one.cer", "One");
    test::WriteFile(m_store / "Certs" / "two.cer", "damaged");
    Cert("Certs/three.cer", "Three");
    ::mkfifo((m_store / "Certs" / "four.cer").c_str(), 0600);
    // Where no device can be made a second FIFO stands in, so five rows are expected either way.
    if (!test::MakeDeviceNode(m_store / "Certs" / "five.cer", test::Device::Random)) {
        ::mkfifo((m_store / "Certs" / "five.cer").c_str(), 0600);
    }
    EXPECT_THAT(List(), testing::UnorderedElementsAre(Row{"one.pfx", "One"}, Row{"two.pfx", ""},
                                                      Row{"three.pfx", "Three"},
                                                      Row{"four.pfx", ""}, Row{"five.pfx", ""}));
    // One temporary file in all, not one for each certificate.
    EXPECT_EQ(m_sandbox.TempFiles().size(), 1u);
}

}  // namespace
}  // namespace zyld
