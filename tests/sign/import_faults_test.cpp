// Import when the file system refuses a move into the store: the store stays as it was. The
// refusals come from the durable-file layer's table of calls, as a disk that fails or a file
// system that turns the move down would give them.
#include <fcntl.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/durable/posix/file_calls.h"
#include "tests/sign/id_commands.h"

namespace zyld::sign::test {
namespace {

// Moves onto a path of this map fail once the path's allowance of successful moves is used.
std::map<std::string, int>& AllowedMoves() {
    static std::map<std::string, int> allowed;
    return allowed;
}

bool Refused(const char* to) {
    const auto refused = AllowedMoves().find(to);
    if (refused == AllowedMoves().end() || refused->second-- > 0) return false;
    errno = EIO;
    return true;
}

int RefusingRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    if (Refused(to)) return -1;
    return platform::durable::SystemFileCalls().rename(fromFolder, from, toFolder, to, flags);
}

int RefusingLink(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    if (Refused(to)) return -1;
    return platform::durable::SystemFileCalls().link(fromFolder, from, toFolder, to, flags);
}

using zyld::test::ReadFile;

struct MoveFault {
    const char* label;
    bool storeHoldsAlice;  // an older Alice.pfx with its certificate stands in the store
    int idMoves;           // successful moves onto Alice.pfx before they fail
    int certificateMoves;  // the same for Certs/Alice.cer
};

void PrintTo(const MoveFault& c, std::ostream* os) { *os << c.label; }

class ImportMoveFault : public IdCommands, public testing::WithParamInterface<MoveFault> {
protected:
    ImportMoveFault() {
        platform::durable::Calls().rename = RefusingRename;
        platform::durable::Calls().link = RefusingLink;
    }
    ~ImportMoveFault() override {
        platform::durable::Calls() = platform::durable::SystemFileCalls();
        AllowedMoves().clear();
    }
};

TEST_P(ImportMoveFault, LeavesTheStoreAsItWas) {
    const MoveFault& fault = GetParam();
    std::string oldId;
    std::string oldCertificate;
    if (fault.storeHoldsAlice) {
        const fs::path old = AddId("Alice.pfx", u"Old Alice", u"old");
        oldId = ReadFile(old);
        oldCertificate = ReadFile(CertOf(old));
    }
    const fs::path source = Outside() / "Alice.pfx";
    MakeIdFile(source, u"New Alice", u"new");
    AllowedMoves()[(Store() / "Alice.pfx").string()] = fault.idMoves;
    AllowedMoves()[(Store() / "Certs" / "Alice.cer").string()] = fault.certificateMoves;

    user.ExpectDialog(kSignatureDialog, [](DialogDriver& d) {
        d.Click(ctl::kImport);
        d.PressEscape();
    });
    user.ChooseFile(W(source.string()));
    user.ExpectDialog(kPasswordPrompt, [](DialogDriver& p) { TypePassword(p, u"new"); });
    if (fault.storeHoldsAlice) {
        user.AnswerMessage(text::kIdsConfirmOverwrite, kit::kIdYes);
    }
    user.AnswerMessage(text::kIdsCopyFailed);
    EXPECT_EQ(Sign(), -1);

    if (fault.storeHoldsAlice) {
        EXPECT_EQ(ReadFile(Store() / "Alice.pfx"), oldId);
        EXPECT_EQ(ReadFile(Store() / "Certs" / "Alice.cer"), oldCertificate);
    } else {
        // Not even the certificate folder the import made is left.
        EXPECT_TRUE(fs::is_empty(Store()));
    }
    EXPECT_TRUE(zyld::test::StagedFilesIn(Store()).empty());
    if (fs::exists(Store() / "Certs")) {
        EXPECT_TRUE(zyld::test::StagedFilesIn(Store() / "Certs").empty());
    }
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Moves, ImportMoveFault,
                         testing::Values(
                             // The ID is in, its certificate cannot follow, and the ID cannot be
                             // moved back either: its old bytes are copied back.
                             MoveFault{"CertificateAndRestoreRefused", true, 1, 0},
                             MoveFault{"CertificateRefused", true, 2, 0},
                             MoveFault{"IdRefusedWithoutCertificateFolder", false, 0, 1},
                             MoveFault{"CertificateRefusedWithoutCertificateFolder", false, 1, 0}),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace zyld::sign::test
