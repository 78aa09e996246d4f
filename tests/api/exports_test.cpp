#include "zyldsign/exports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char16_t* kPassword = u"pa ss";

bool IsEmptyFolder(const fs::path& folder) { return fs::is_empty(folder); }

class Exports : public testing::Test {
protected:
    Exports() { sandbox.InstallRealTool(); }

    std::u16string Path(const char* name) const { return W((sandbox.root() / name).string()); }

    int32_t Create(const std::u16string& path, int32_t strength = 0, uint32_t usage = 0) {
        return ZYLDCREATE(path.c_str(), kPassword, u"Jane", u"DE", u"Acme", u"Lab",
                          u"jane@example.com", strength, usage);
    }

    Sandbox sandbox;
};

// One row per argument fault: which export, which arguments, which code.
struct ArgumentFault {
    const char* name;
    int32_t (*call)();
    int32_t code;
};

void PrintTo(const ArgumentFault& c, std::ostream* os) { *os << c.name; }

class ArgumentFaults : public testing::TestWithParam<ArgumentFault> {};

TEST_P(ArgumentFaults, ReturnTheirCodeBeforeAnythingIsTouched) {
    Sandbox sandbox;
    EXPECT_EQ(GetParam().call(), GetParam().code);
    EXPECT_TRUE(IsEmptyFolder(sandbox.DataHome()));
    EXPECT_TRUE(IsEmptyFolder(sandbox.Runtime()));
}

INSTANTIATE_TEST_SUITE_P(
    AllExports, ArgumentFaults,
    testing::Values(
        ArgumentFault{"CreateNullPath",
                      [] { return ZYLDCREATE(nullptr, u"pw", u"n", u"", u"", u"", u"", 1, 0); },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"CreateEmptyPath",
                      [] { return ZYLDCREATE(u"", u"pw", u"n", u"", u"", u"", u"", 1, 0); },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"CreateNullPassword",
                      [] { return ZYLDCREATE(u"/x.pfx", nullptr, u"n", u"", u"", u"", u"", 1, 0); },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"CreateEmptyPassword",
                      [] { return ZYLDCREATE(u"/x.pfx", u"", u"n", u"", u"", u"", u"", 1, 0); },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"ValidateBothNull", [] { return ZYLDVALIDATE(nullptr, nullptr); },
                      ZYLDVALIDATE_NO_ID_PATH},
        ArgumentFault{"ValidateEmptyPath", [] { return ZYLDVALIDATE(u"", u"pw"); },
                      ZYLDVALIDATE_NO_ID_PATH},
        ArgumentFault{"ValidateEmptyPassword", [] { return ZYLDVALIDATE(u"/x.pfx", u""); },
                      ZYLDVALIDATE_NO_PASSWORD},
        ArgumentFault{"ValidateNullPassword", [] { return ZYLDVALIDATE(u"/x.pfx", nullptr); },
                      ZYLDVALIDATE_NO_PASSWORD},
        ArgumentFault{"ExportAllEmpty", [] { return ZYLDEXPORT(u"", u"", u""); },
                      ZYLDEXPORT_NO_CERT_PATH},
        ArgumentFault{"ExportNullCertPath", [] { return ZYLDEXPORT(nullptr, u"/x", u"pw"); },
                      ZYLDEXPORT_NO_CERT_PATH},
        ArgumentFault{"ExportEmptyIdPath", [] { return ZYLDEXPORT(u"/c", u"", u""); },
                      ZYLDEXPORT_NO_ID_PATH},
        ArgumentFault{"ExportNullPassword", [] { return ZYLDEXPORT(u"/c", u"/x", nullptr); },
                      ZYLDEXPORT_NO_PASSWORD},
        ArgumentFault{"ExportEmptyPassword", [] { return ZYLDEXPORT(u"/c", u"/x", u""); },
                      ZYLDEXPORT_NO_PASSWORD}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Exports, CreateValidateExportRoundTrip) {
    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), ZYLDCREATE_OK);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), kPassword), ZYLDVALIDATE_OPENS);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), u"wrong"), ZYLDVALIDATE_REFUSED);
    const auto cert = Path("id.pem");  // DER whatever the extension
    EXPECT_EQ(ZYLDEXPORT(cert.c_str(), id.c_str(), kPassword), ZYLDEXPORT_WRITTEN);
    EXPECT_EQ(test::ReadFile(test::Utf8(cert)), test::CertificateDer(test::Utf8(id), "pa ss"));
    EXPECT_EQ(sandbox.TempFiles().size(), 0u);
}

TEST_F(Exports, KeyStrengthOneAloneGives2048Bits) {
    for (const int32_t strength : {1, 2, 0, -1}) {
        const auto id = Path("id.pfx");
        fs::remove(test::Utf8(id));
        ASSERT_EQ(Create(id, strength), ZYLDCREATE_OK);
        const std::string text = test::CertificateText(test::Utf8(id), "pa ss");
        EXPECT_NE(text.find(strength == 1 ? "(2048 bit)" : "(1024 bit)"), std::string::npos)
            << strength;
    }
}

TEST_F(Exports, OnlyTheLowThreeUsageBitsCount) {
    const std::vector<std::pair<uint32_t, const char*>> usages{
        {0, "Digital Signature, Non Repudiation, Key Encipherment\n"},
        {8, "Digital Signature, Non Repudiation, Key Encipherment\n"},
        {5, "Digital Signature, Non Repudiation\n"},
        {0x0F, "Digital Signature, Non Repudiation, Key Encipherment\n"},
        {0x12, "Key Encipherment\n"}};
    for (const auto& [usage, printed] : usages) {
        const auto id = Path("id.pfx");
        fs::remove(test::Utf8(id));
        ASSERT_EQ(Create(id, 0, usage), ZYLDCREATE_OK);
        EXPECT_NE(test::CertificateText(test::Utf8(id), "pa ss").find(printed), std::string::npos)
            << usage;
    }
}

TEST_F(Exports, AnEmptySubjectIsAFailedCreation) {
    const auto id = Path("id.pfx");
    EXPECT_EQ(ZYLDCREATE(id.c_str(), u"pw", nullptr, nullptr, nullptr, nullptr, nullptr, 1, 0),
              ZYLDCREATE_FAILED);
    EXPECT_FALSE(fs::exists(test::Utf8(id)));
}

TEST_F(Exports, AFailedCreationKeepsTheFileThatWasThere) {
    const auto id = Path("id.pfx");
    test::WriteFile(test::Utf8(id), "an older digital ID");
    const std::u16string tooLong(65, u'n');
    EXPECT_EQ(ZYLDCREATE(id.c_str(), u"pw", tooLong.c_str(), u"", u"", u"", u"", 0, 0),
              ZYLDCREATE_FAILED);
    EXPECT_EQ(test::ReadFile(test::Utf8(id)), "an older digital ID");
}

TEST_F(Exports, WrongPasswordOrMissingIdWritesNothing) {
    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), ZYLDCREATE_OK);
    const auto cert = Path("id.cer");
    test::WriteFile(test::Utf8(cert), "kept");
    EXPECT_EQ(ZYLDEXPORT(cert.c_str(), id.c_str(), u"wrong"), ZYLDEXPORT_NOT_WRITTEN);
    EXPECT_EQ(test::ReadFile(test::Utf8(cert)), "kept");
    EXPECT_EQ(ZYLDVALIDATE(Path("missing.pfx").c_str(), u"pw"), ZYLDVALIDATE_REFUSED);
    EXPECT_EQ(ZYLDEXPORT(cert.c_str(), Path("missing.pfx").c_str(), u"pw"), ZYLDEXPORT_NOT_WRITTEN);
}

TEST_F(Exports, RelativePathsAreTakenFromTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(sandbox.root());
    const int32_t created = Create(u"relative.pfx");
    const int32_t exported = ZYLDEXPORT(u"relative.cer", u"relative.pfx", kPassword);
    fs::current_path(previous);
    EXPECT_EQ(created, ZYLDCREATE_OK);
    EXPECT_EQ(exported, ZYLDEXPORT_WRITTEN);
    EXPECT_TRUE(fs::exists(sandbox.root() / "relative.pfx"));
    EXPECT_TRUE(fs::exists(sandbox.root() / "relative.cer"));
}

TEST_F(Exports, AWorkspaceThatCannotBePreparedIsAnUnexpectedError) {
    sandbox.UnsetEnv("HOME");
    sandbox.UnsetEnv("XDG_DATA_HOME");
    EXPECT_EQ(Create(Path("id.pfx")), ZYLDCREATE_ERROR);
    EXPECT_EQ(ZYLDVALIDATE(Path("id.pfx").c_str(), u"pw"), ZYLDVALIDATE_ERROR);
    EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), Path("id.pfx").c_str(), u"pw"), ZYLDEXPORT_ERROR);
}

// Passwords that the tool would cut or read as another password are refused before any run.
TEST_F(Exports, APasswordTheToolCannotTakeWholeIsRefused) {
    const auto id = Path("id.pfx");
    EXPECT_EQ(ZYLDCREATE(id.c_str(), u"secret\nanything", u"Jane", u"", u"", u"", u"", 0, 0), -1);
    EXPECT_FALSE(fs::exists(test::Utf8(id)));
    ASSERT_EQ(ZYLDCREATE(id.c_str(), u"secret", u"Jane", u"", u"", u"", u"", 0, 0), 0);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), u"secret"), 1);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), u"secret\nanything"), 0);
    EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), id.c_str(), u"secret\nanything"), 0);
    EXPECT_FALSE(fs::exists(sandbox.root() / "id.cer"));
}

enum class Where { RegistryFile, IdFile, CertificateOutput };

struct HostileCase {
    const char* name;
    Where where;
    // Puts something that is no regular file at the path.
    void (*arrange)(const fs::path& path);
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

void Fifo(const fs::path& path) { ::mkfifo(path.c_str(), 0600); }
void EndlessDevice(const fs::path& path) { fs::create_symlink("/dev/zero", path); }
void RandomDevice(const fs::path& path) { fs::create_symlink("/dev/urandom", path); }

class HostileFiles : public Exports, public testing::WithParamInterface<HostileCase> {};

// Each call returns at once with the file's usual result: a missing registry key (the tool is
// then found on the search path), an unreadable digital ID, a certificate not written.
TEST_P(HostileFiles, AreRefusedWithoutWaitingOrReadingWithoutEnd) {
    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), 0);
    const fs::path hostile = sandbox.root() / "hostile";
    GetParam().arrange(hostile);
    const auto path = W(hostile.string());
    switch (GetParam().where) {
        case Where::RegistryFile:
            sandbox.SetEnv("ZYLDSIGN_REGISTRY", hostile.string());
            EXPECT_EQ(ZYLDVALIDATE(id.c_str(), kPassword), 1);
            break;
        case Where::IdFile:
            EXPECT_EQ(ZYLDVALIDATE(path.c_str(), kPassword), 0);
            EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), path.c_str(), kPassword), 0);
            break;
        case Where::CertificateOutput:
            EXPECT_EQ(ZYLDEXPORT(path.c_str(), id.c_str(), kPassword), 0);
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(hostile)));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFiles,
    testing::Values(HostileCase{"RegistryFifo", Where::RegistryFile, Fifo},
                    HostileCase{"RegistryEndless", Where::RegistryFile, EndlessDevice},
                    HostileCase{"IdFifo", Where::IdFile, Fifo},
                    HostileCase{"IdEndless", Where::IdFile, EndlessDevice},
                    HostileCase{"IdRandom", Where::IdFile, RandomDevice},
                    HostileCase{"CertificateOutputFifo", Where::CertificateOutput, Fifo},
                    HostileCase{"CertificateOutputDevice", Where::CertificateOutput,
                                EndlessDevice}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zyld
