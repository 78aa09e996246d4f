/*
 * Checks how a free file name is picked for a new digital ID and how store paths are judged and
 * paired. The tests put real files into a Sandbox folder and call the store functions on them.
 * MakeUniqueIdFileName answers through its bool and through two in-out strings, the path and the
 * base, so the tests look at all three. Table-driven cases cover the cleaning of the base and the
 * path of the certificate belonging to an ID. The last group covers the file and folder checks,
 * the making of the store folder and the test for an ID's file name.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "store/id_store.h"
#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::Utf8;
using test::W;
namespace fs = test::fs;

class UniqueIdFileName : public testing::Test {
protected:
    void Touch(const std::string& name) { test::WriteFile(m_folder / name, "id"); }
    // Pads to two digits, as the sequence does: 7 gives "B07.pfx", 98 gives "B98.pfx".
    std::string Numbered(int number) {
        char name[16];
        std::snprintf(name, sizeof name, "B%02d.pfx", number);
        return name;
    }
    // The file name found for base, or "-" when none was found.
    std::string Next(const std::string& base = "B") {
        WString path = u"untouched";
        // The base goes in as wished and comes back as used, for example "B" as "B01", so it needs
        // a variable of its own.
        WString wideBase = W(base);
        if (!MakeUniqueIdFileName(path, wideBase, W(m_folder.string()), u".pfx")) return "-";
        // Path and base are written separately; this ties them together, so a path numbered
        // differently from its base fails here.
        EXPECT_EQ(Utf8(path), (m_folder / (Utf8(wideBase) + ".pfx")).string());
        return Utf8(wideBase) + ".pfx";
    }

    Sandbox m_sandbox;
    // Initialised from m_sandbox, so it must stay declared after it.
    fs::path m_folder = m_sandbox.root() / "ids";

    void SetUp() override { fs::create_directories(m_folder); }
};

TEST_F(UniqueIdFileName, RunsFromTheBaseThroughTwoDigitNumbers) {
    EXPECT_EQ(Next(), "B.pfx");
    Touch("B.pfx");
    EXPECT_EQ(Next(), "B01.pfx");
    Touch("B01.pfx");
    EXPECT_EQ(Next(), "B02.pfx");
}

// The search starts from the bare base on each call rather than after the highest number: with B,
// B01 and B03 taken, the answer is B02.
TEST_F(UniqueIdFileName, RefillsTheFirstGap) {
    Touch("B01.pfx");
    EXPECT_EQ(Next(), "B.pfx");
    Touch("B.pfx");
    Touch("B03.pfx");
    EXPECT_EQ(Next(), "B02.pfx");
}

// The hundred names are B and B01 to B99. After failure the path still holds the last candidate,
// but the base is back to what the caller gave, so only the bool tells success.
TEST_F(UniqueIdFileName, GivesUpAfterAHundredNamesLeavingTheLastTried) {
    Touch("B.pfx");
    for (int number = 1; number <= 98; ++number) Touch(Numbered(number));
    EXPECT_EQ(Next(), "B99.pfx");
    Touch("B99.pfx");

    WString path;
    WString base = u"B";
    EXPECT_FALSE(MakeUniqueIdFileName(path, base, W(m_folder.string()), u".pfx"));
    EXPECT_EQ(Utf8(path), (m_folder / "B99.pfx").string());
    EXPECT_EQ(base, u"B");
}

// Rests on a file system that tells b.pfx from B.pfx.
TEST_F(UniqueIdFileName, OtherExtensionsAndCasesAreOtherNames) {
    Touch("B.p12");
    Touch("b.pfx");
    EXPECT_EQ(Next(), "B.pfx");
}

TEST_F(UniqueIdFileName, FolderWithTrailingSeparatorGetsNoSecondOne) {
    WString path;
    WString base = u"B";
    ASSERT_TRUE(MakeUniqueIdFileName(path, base, W(m_folder.string() + "/"), u".pfx"));
    // Compared as strings on purpose: fs::path treats "ids//B.pfx" and "ids/B.pfx" as equal and
    // would hide a doubled separator.
    EXPECT_EQ(Utf8(path), m_folder.string() + "/B.pfx");
}

// One base as given and the base expected after cleaning.
struct CleaningCase {
    const char* label;
    const char* given;
    const char* used;  // nullptr: no name
};

// Found by gtest through the namespace; failures then show the label instead of the struct's raw
// bytes.
void PrintTo(const CleaningCase& testCase, std::ostream* os) { *os << testCase.label; }

class CleanedBase : public testing::TestWithParam<CleaningCase> {};

TEST_P(CleanedBase, IsTheNameUsed) {
    Sandbox sandbox;
    WString path = u"untouched";
    WString base = W(GetParam().given);
    const bool found = MakeUniqueIdFileName(path, base, W(sandbox.root().string()), u".pfx");
    if (GetParam().used == nullptr) {
        EXPECT_FALSE(found);
        // A base with nothing left after cleaning is refused before the path is written, unlike a
        // full folder, which leaves the last candidate there.
        EXPECT_EQ(path, u"untouched");
        EXPECT_EQ(base, W(GetParam().given));
    } else {
        ASSERT_TRUE(found);
        EXPECT_EQ(Utf8(base), GetParam().used);
    }
}

// Forbidden characters and spaces go first, then one leading dot. "../../etc/passwd" becomes
// "....etcpasswd" and then "...etcpasswd"; " .lead" loses its space, which makes the dot the
// leading one, and ends as "lead". A tab is kept. The labels become test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, CleanedBase,
    testing::Values(
        CleaningCase{"Plain", "Signer", "Signer"}, CleaningCase{"Space", "John Smith", "JohnSmith"},
        CleaningCase{"ForbiddenCharacters", "a\\b/c:d,e;f*g?h\"i<j>k|l", "abcdefghijkl"},
        CleaningCase{"PathParts", "../../etc/passwd", "...etcpasswd"},
        CleaningCase{"LeadingDot", ".hidden", "hidden"},
        CleaningCase{"TwoLeadingDots", "..twice", ".twice"},
        CleaningCase{"SpaceThenDot", " .lead", "lead"},
        CleaningCase{"NonAsciiAndTab", "Jürgen\tИван 山田", "Jürgen\tИван山田"},
        CleaningCase{"Empty", "", nullptr}, CleaningCase{"OnlySpaces", "  ", nullptr},
        CleaningCase{"OnlyForbidden", "\\/:,;*?\"<>| ", nullptr},
        CleaningCase{"OnlyADot", ".", nullptr}, CleaningCase{"DotInSpaces", " . ", nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(FileExists, CountsOnlyFiles) {
    Sandbox sandbox;
    const fs::path file = sandbox.root() / "B.pfx";
    // A folder with an ID's name, to show that the kind of entry decides and not the name.
    const fs::path folder = sandbox.root() / "B01.pfx";
    test::WriteFile(file, "id");
    fs::create_directories(folder);
    EXPECT_TRUE(FileExists(W(file.string())));
    EXPECT_FALSE(FileExists(W(folder.string())));
    EXPECT_FALSE(FileExists(W((sandbox.root() / "missing").string())));
    EXPECT_FALSE(FileExists(u""));
    EXPECT_TRUE(FolderExists(W(folder.string())));
    EXPECT_FALSE(FolderExists(W(file.string())));
}

TEST(StoreFolder, IsMadeUnderTheApplicationData) {
    Sandbox sandbox;
    WString folder = u"untouched";
    ASSERT_EQ(PrepareStoreFolder(folder), 1);
    EXPECT_EQ(Utf8(folder), sandbox.StoreFolder().string());
    EXPECT_TRUE(fs::is_directory(sandbox.StoreFolder()));
    // Asking again when the folder is already there is a success too, so callers may repeat the
    // call.
    EXPECT_EQ(PrepareStoreFolder(folder), 1);
}

TEST(StoreFolder, FailsWithoutApplicationDataAndKeepsTheFolder) {
    Sandbox sandbox;
    // With both variables gone there is no place to derive the data folder from; leaving HOME set
    // would still offer one.
    sandbox.UnsetEnv("XDG_DATA_HOME");
    sandbox.UnsetEnv("HOME");
    WString folder = u"untouched";
    EXPECT_EQ(PrepareStoreFolder(folder), 0);
    EXPECT_EQ(folder, u"untouched");
}

struct PairingCase {
    const char* label;
    const char* idPath;
    const char* certPath;
};

void PrintTo(const PairingCase& testCase, std::ostream* os) { *os << testCase.label; }

class CertPath : public testing::TestWithParam<PairingCase> {};

TEST_P(CertPath, IsInTheCertsFolderBesideTheId) {
    EXPECT_EQ(Utf8(GetCertPath(W(GetParam().idPath))), GetParam().certPath);
}

// Only the last extension is replaced, so "a.pfx.bak" pairs with "a.pfx.cer". A dot in a folder
// name is no extension: "d.ir/noext" keeps "d.ir" whole. A bare name gives a relative path.
INSTANTIATE_TEST_SUITE_P(
    Paths, CertPath,
    testing::Values(PairingCase{"Pfx", "/s/Signer.pfx", "/s/Certs/Signer.cer"},
                    PairingCase{"P12", "/s/x.p12", "/s/Certs/x.cer"},
                    PairingCase{"PfxBak", "/s/a.pfx.bak", "/s/Certs/a.pfx.cer"},
                    PairingCase{"SubFolder", "/s/sub/inner.pfx", "/s/sub/Certs/inner.cer"},
                    PairingCase{"DotInFolder", "/s/d.ir/noext", "/s/d.ir/Certs/noext.cer"},
                    PairingCase{"BareName", "Signer.pfx", "Certs/Signer.cer"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The match is on the file name alone and minds case: "/u.pfx/notes.txt" fails although its folder
// matches, "/s/pfx" fails for want of the dot, and "/s/.pfx" passes with nothing before it.
TEST(DigitalIdFile, IsNamedWithALowerCasePfxOrP12Anywhere) {
    for (const char* id : {"/s/a.pfx", "/s/b.p12", "/s/a.pfx.bak", "/s/x.p12.old", "/s/.pfx"}) {
        EXPECT_TRUE(IsDigitalIdFile(W(id))) << id;
    }
    for (const char* other :
         {"/s/ID.PFX", "/s/b.P12", "/s/a.cer", "/s/notes.txt", "/s/pfx", "/u.pfx/notes.txt"}) {
        EXPECT_FALSE(IsDigitalIdFile(W(other))) << other;
    }
}

}  // namespace
}  // namespace zyld
