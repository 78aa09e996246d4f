/*
 * Calls the create, validate and export functions as a host would and checks their return codes
 * together with the files and environment they leave behind. Argument faults run from a table in a
 * sandbox without a tool; the other tests share a fixture that installs the real tool and supplies
 * paths below the sandbox root. Most of these first create a digital ID and assert that it worked,
 * because the validation and export that follow read that file. Paths go to the exports as host
 * strings and are turned back into UTF-8 when a test looks at the disk itself.
 */
#include "zyldsign/exports.h"

#include <gtest/gtest.h>

#include "tests/support/certificates.h"
#include "tests/support/host_text.h"
#include "tests/support/sandbox.h"
#include "tests/support/sandbox_system.h"

namespace zyld {
namespace {

using test::H;
using test::HostString;
using test::Sandbox;
namespace fs = test::fs;

// The blank makes a password that is split or trimmed at spaces fail. The helpers that read an ID
// directly take the same text as the literal "pa ss", so the two must change together.
constexpr const ZYLD_WCHAR* kPassword = ZYLD_TEXT("pa ss");

bool IsEmptyFolder(const fs::path& folder) { return fs::is_empty(folder); }

// GoogleTest constructs the fixture anew for each test, so the tool is installed before every body
// runs and no test relies on another's files.
class Exports : public testing::Test {
protected:
    Exports() { sandbox.InstallRealTool(); }

    HostString Path(const char* name) const { return H((sandbox.root() / name).string()); }

    // Only the path, key strength and usage vary; the subject stays fixed. It returns the code
    // instead of asserting, so a test can also expect a failure. The defaults of 0 give a 1024-bit
    // key with all three usages, as the strength and usage tests show.
    int32_t Create(const HostString& path, int32_t strength = 0, uint32_t usage = 0) {
        return ZYLDCREATE(path.c_str(), kPassword, ZYLD_TEXT("Jane"), ZYLD_TEXT("DE"),
                          ZYLD_TEXT("Acme"), ZYLD_TEXT("Lab"), ZYLD_TEXT("jane@example.com"),
                          strength, usage);
    }

    Sandbox sandbox;
};

// One row per argument fault: which export, which arguments, which code.
struct ArgumentFault {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    int32_t (*call)();
    int32_t code;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in messages instead
// of the struct's raw bytes. It has to stay in the namespace of ArgumentFault.
void PrintTo(const ArgumentFault& c, std::ostream* os) { *os << c.name; }

class ArgumentFaults : public testing::TestWithParam<ArgumentFault> {};

// No tool is installed here, so the codes must come from the arguments alone. ZYLDCREATE has a
// single code for a bad path and a bad password, which makes the two folder checks the evidence
// that nothing was prepared first.
TEST_P(ArgumentFaults, ReturnTheirCodeBeforeAnythingIsTouched) {
    Sandbox sandbox;
    EXPECT_EQ(GetParam().call(), GetParam().code);
    EXPECT_TRUE(IsEmptyFolder(sandbox.DataHome()));
    EXPECT_TRUE(IsEmptyFolder(sandbox.Runtime()));
}

// Null and empty text count as the same fault. Rows with several faults fix the order of the
// checks: ExportAllEmpty must report the certificate path, ExportEmptyIdPath the ID path although
// its password is empty too, and ValidateBothNull the path before the password.
INSTANTIATE_TEST_SUITE_P(
    AllExports, ArgumentFaults,
    testing::Values(
        ArgumentFault{"CreateNullPath",
                      [] {
                          return ZYLDCREATE(nullptr, ZYLD_TEXT("pw"), ZYLD_TEXT("n"), ZYLD_TEXT(""),
                                            ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""), 1, 0);
                      },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"CreateEmptyPath",
                      [] {
                          return ZYLDCREATE(ZYLD_TEXT(""), ZYLD_TEXT("pw"), ZYLD_TEXT("n"),
                                            ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""),
                                            ZYLD_TEXT(""), 1, 0);
                      },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"CreateNullPassword",
                      [] {
                          return ZYLDCREATE(ZYLD_TEXT("/x.pfx"), nullptr, ZYLD_TEXT("n"),
                                            ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""),
                                            ZYLD_TEXT(""), 1, 0);
                      },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"CreateEmptyPassword",
                      [] {
                          return ZYLDCREATE(ZYLD_TEXT("/x.pfx"), ZYLD_TEXT(""), ZYLD_TEXT("n"),
                                            ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""),
                                            ZYLD_TEXT(""), 1, 0);
                      },
                      ZYLDCREATE_FAILED},
        ArgumentFault{"ValidateBothNull", [] { return ZYLDVALIDATE(nullptr, nullptr); },
                      ZYLDVALIDATE_NO_ID_PATH},
        ArgumentFault{"ValidateEmptyPath",
                      [] { return ZYLDVALIDATE(ZYLD_TEXT(""), ZYLD_TEXT("pw")); },
                      ZYLDVALIDATE_NO_ID_PATH},
        ArgumentFault{"ValidateEmptyPassword",
                      [] { return ZYLDVALIDATE(ZYLD_TEXT("/x.pfx"), ZYLD_TEXT("")); },
                      ZYLDVALIDATE_NO_PASSWORD},
        ArgumentFault{"ValidateNullPassword",
                      [] { return ZYLDVALIDATE(ZYLD_TEXT("/x.pfx"), nullptr); },
                      ZYLDVALIDATE_NO_PASSWORD},
        ArgumentFault{"ExportAllEmpty",
                      [] { return ZYLDEXPORT(ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT("")); },
                      ZYLDEXPORT_NO_CERT_PATH},
        ArgumentFault{"ExportNullCertPath",
                      [] { return ZYLDEXPORT(nullptr, ZYLD_TEXT("/x"), ZYLD_TEXT("pw")); },
                      ZYLDEXPORT_NO_CERT_PATH},
        ArgumentFault{"ExportEmptyIdPath",
                      [] { return ZYLDEXPORT(ZYLD_TEXT("/c"), ZYLD_TEXT(""), ZYLD_TEXT("")); },
                      ZYLDEXPORT_NO_ID_PATH},
        ArgumentFault{"ExportNullPassword",
                      [] { return ZYLDEXPORT(ZYLD_TEXT("/c"), ZYLD_TEXT("/x"), nullptr); },
                      ZYLDEXPORT_NO_PASSWORD},
        ArgumentFault{"ExportEmptyPassword",
                      [] { return ZYLDEXPORT(ZYLD_TEXT("/c"), ZYLD_TEXT("/x"), ZYLD_TEXT("")); },
                      ZYLDEXPORT_NO_PASSWORD}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Exports, CreateValidateExportRoundTrip) {
    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), ZYLDCREATE_OK);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), kPassword), ZYLDVALIDATE_OPENS);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), ZYLD_TEXT("wrong")), ZYLDVALIDATE_REFUSED);
    const auto cert = Path("id.pem");  // DER whatever the extension
    EXPECT_EQ(ZYLDEXPORT(cert.c_str(), id.c_str(), kPassword), ZYLDEXPORT_WRITTEN);
    // The expected bytes are taken from the ID itself, since a new key pair leaves no fixed
    // content to compare with.
    EXPECT_EQ(test::ReadFile(test::HostUtf8(cert)),
              test::CertificateDer(test::HostUtf8(id), "pa ss"));
    // Covers the refused validation as well as the calls that succeeded: none may leave a
    // temporary file.
    EXPECT_EQ(sandbox.TempFiles().size(), 0u);
}

TEST_F(Exports, KeyStrengthOneAloneGives2048Bits) {
    for (const int32_t strength : {1, 2, 0, -1}) {
        const auto id = Path("id.pfx");
        // Without this, the ID of the previous pass could satisfy the check for the current
        // strength.
        fs::remove(test::HostUtf8(id));
        ASSERT_EQ(Create(id, strength), ZYLDCREATE_OK);
        const std::string text = test::CertificateText(test::HostUtf8(id), "pa ss");
        // Only 1 selects the longer key; 2, 0 and -1 all fall back to 1024 bits rather than being
        // refused.
        EXPECT_NE(text.find(strength == 1 ? "(2048 bit)" : "(1024 bit)"), std::string::npos)
            << strength;
    }
}

TEST_F(Exports, OnlyTheLowThreeUsageBitsCount) {
    // The value is masked with 7, and a result of 0 means all three usages: 8 & 7 = 0 behaves like
    // 0, 0x0F & 7 = 7 names all three, and 0x12 & 7 = 2 leaves key encipherment. The newline ends
    // the list: without it, the row for 5 would also accept a certificate that has key
    // encipherment as well.
    const std::vector<std::pair<uint32_t, const char*>> usages{
        {0, "Digital Signature, Non Repudiation, Key Encipherment\n"},
        {8, "Digital Signature, Non Repudiation, Key Encipherment\n"},
        {5, "Digital Signature, Non Repudiation\n"},
        {0x0F, "Digital Signature, Non Repudiation, Key Encipherment\n"},
        {0x12, "Key Encipherment\n"}};
    for (const auto& [usage, printed] : usages) {
        const auto id = Path("id.pfx");
        fs::remove(test::HostUtf8(id));
        ASSERT_EQ(Create(id, 0, usage), ZYLDCREATE_OK);
        EXPECT_NE(test::CertificateText(test::HostUtf8(id), "pa ss").find(printed),
                  std::string::npos)
            << usage;
    }
}

TEST_F(Exports, AnEmptySubjectIsAFailedCreation) {
    const auto id = Path("id.pfx");
    // Path and password are usable, so the five null subject fields are what makes this fail.
    EXPECT_EQ(
        ZYLDCREATE(id.c_str(), ZYLD_TEXT("pw"), nullptr, nullptr, nullptr, nullptr, nullptr, 1, 0),
        ZYLDCREATE_FAILED);
    EXPECT_FALSE(fs::exists(test::HostUtf8(id)));
}

TEST_F(Exports, AFailedCreationKeepsTheFileThatWasThere) {
    const auto id = Path("id.pfx");
    test::WriteFile(test::HostUtf8(id), "an older digital ID");
    // One character more than the 64 that X.509 allows in a common name, so the call gets past the
    // path and password checks and still fails.
    const HostString tooLong(65, ZYLD_TEXT('n'));
    EXPECT_EQ(ZYLDCREATE(id.c_str(), ZYLD_TEXT("pw"), tooLong.c_str(), ZYLD_TEXT(""), ZYLD_TEXT(""),
                         ZYLD_TEXT(""), ZYLD_TEXT(""), 0, 0),
              ZYLDCREATE_FAILED);
    EXPECT_EQ(test::ReadFile(test::HostUtf8(id)), "an older digital ID");
}

TEST_F(Exports, WrongPasswordOrMissingIdWritesNothing) {
    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), ZYLDCREATE_OK);
    const auto cert = Path("id.cer");
    // Existing content shows a truncated or deleted output file, which a mere test for absence
    // could not.
    test::WriteFile(test::HostUtf8(cert), "kept");
    EXPECT_EQ(ZYLDEXPORT(cert.c_str(), id.c_str(), ZYLD_TEXT("wrong")), ZYLDEXPORT_NOT_WRITTEN);
    EXPECT_EQ(test::ReadFile(test::HostUtf8(cert)), "kept");
    // A missing ID gets the same code as a wrong password; the host cannot tell the two apart by
    // it.
    EXPECT_EQ(ZYLDVALIDATE(Path("missing.pfx").c_str(), ZYLD_TEXT("pw")), ZYLDVALIDATE_REFUSED);
    EXPECT_EQ(ZYLDEXPORT(cert.c_str(), Path("missing.pfx").c_str(), ZYLD_TEXT("pw")),
              ZYLDEXPORT_NOT_WRITTEN);
}

// The certificate never takes the place of the ID it is read from.
TEST_F(Exports, AnExportOntoItsOwnIdWritesNothing) {
    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), ZYLDCREATE_OK);
    const std::string before = test::ReadFile(test::HostUtf8(id));
    // The password is right, so only the identical paths can be the reason for the refusal.
    EXPECT_EQ(ZYLDEXPORT(id.c_str(), id.c_str(), kPassword), ZYLDEXPORT_NOT_WRITTEN);
    EXPECT_EQ(test::ReadFile(test::HostUtf8(id)), before);
}

TEST_F(Exports, RelativePathsAreTakenFromTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(sandbox.root());
    // The current folder belongs to the whole process. Both results are therefore kept in
    // variables and checked only after the previous folder is back.
    const int32_t created = Create(ZYLD_TEXT("relative.pfx"));
    const int32_t exported =
        ZYLDEXPORT(ZYLD_TEXT("relative.cer"), ZYLD_TEXT("relative.pfx"), kPassword);
    fs::current_path(previous);
    EXPECT_EQ(created, ZYLDCREATE_OK);
    EXPECT_EQ(exported, ZYLDEXPORT_WRITTEN);
    EXPECT_TRUE(fs::exists(sandbox.root() / "relative.pfx"));
    EXPECT_TRUE(fs::exists(sandbox.root() / "relative.cer"));
}

TEST_F(Exports, AWorkspaceThatCannotBePreparedIsAnUnexpectedError) {
    sandbox.HideApplicationData();
    // No ID exists here, yet validation must report the error code and not the refusal that a
    // missing file gets when the workspace can be prepared. The failed workspace takes precedence.
    EXPECT_EQ(Create(Path("id.pfx")), ZYLDCREATE_ERROR);
    EXPECT_EQ(ZYLDVALIDATE(Path("id.pfx").c_str(), ZYLD_TEXT("pw")), ZYLDVALIDATE_ERROR);
    EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), Path("id.pfx").c_str(), ZYLD_TEXT("pw")),
              ZYLDEXPORT_ERROR);
}

// A host's settings for the tool never reach it: a configuration that loads a provider of
// someone else's choosing (here one that cannot load, which fails every run that reads it), and
// the folders the tool loads providers and engines from (here with a planted legacy provider,
// which the older ciphers of a legacy ID would need).
TEST_F(Exports, TheHostsToolSettingsNeverReachTheTool) {
    const fs::path planted = sandbox.root() / "planted";
    fs::create_directories(planted);
    // Forward slashes are needed because a backslash is an escape character in an OpenSSL
    // configuration file.
    const std::string provider = (planted / "provider.so").generic_string();
    test::WriteFile(planted / "provider.so", "no library");
    // The suffix of a provider module depends on the platform, so the plant exists under both
    // names.
    test::WriteFile(planted / "legacy.so", "no library");
    test::WriteFile(planted / "legacy.dll", "no library");
    // The openssl_conf entry leads to the provider list, and activate = 1 makes OpenSSL load the
    // module as soon as it reads the file. A tool that saw this configuration would fail in the
    // calls below.
    test::WriteFile(planted / "openssl.cnf",
                    "openssl_conf = init\n[init]\nproviders = providers\n"
                    "[providers]\nplanted = planted\n[planted]\nmodule = " +
                        provider + "\nactivate = 1\n");
    sandbox.SetEnv("OPENSSL_CONF", (planted / "openssl.cnf").string());
    sandbox.SetEnv("OPENSSL_MODULES", planted.string());
    sandbox.SetEnv("OPENSSL_ENGINES", planted.string());

    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), ZYLDCREATE_OK);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), kPassword), ZYLDVALIDATE_OPENS);
    EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), id.c_str(), kPassword), ZYLDEXPORT_WRITTEN);
    // The ID created above does not need the older ciphers; this one does, so it opens only if the
    // tool finds its own legacy provider and not the planted one.
    const fs::path legacy = sandbox.root() / "legacy.pfx";
    test::MakeLegacyId(legacy, "old secret");
    EXPECT_EQ(ZYLDVALIDATE(H(legacy.string()).c_str(), ZYLD_TEXT("old secret")),
              ZYLDVALIDATE_OPENS);
}

// The tool gets its random-state file in its own environment: the host's RANDFILE, or its
// absence, is the same after each call as before.
TEST_F(Exports, TheHostsRandFileIsLeftAsItWas) {
    const auto id = Path("id.pfx");
    // Two passes: RANDFILE unset, then set to a path. The empty optional stands for unset, which
    // keeps a variable left behind with empty text from passing as absent.
    for (const std::optional<std::string>& hosts :
         {std::optional<std::string>(), std::optional<std::string>("/home/jane/.rnd")}) {
        if (hosts) {
            sandbox.SetEnv("RANDFILE", *hosts);
        } else {
            sandbox.UnsetEnv("RANDFILE");
        }
        fs::remove(test::HostUtf8(id));
        ASSERT_EQ(Create(id), ZYLDCREATE_OK);
        // Checked after each export separately, so a failure shows which call changed the
        // variable.
        EXPECT_EQ(test::system::GetEnv("RANDFILE"), hosts);
        EXPECT_EQ(ZYLDVALIDATE(id.c_str(), kPassword), ZYLDVALIDATE_OPENS);
        EXPECT_EQ(test::system::GetEnv("RANDFILE"), hosts);
        EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), id.c_str(), kPassword), ZYLDEXPORT_WRITTEN);
        EXPECT_EQ(test::system::GetEnv("RANDFILE"), hosts);
    }
}

// Passwords that the tool would cut or read as another password are refused before any run.
TEST_F(Exports, APasswordTheToolCannotTakeWholeIsRefused) {
    const auto id = Path("id.pfx");
    // A tool that reads its password as one line would stop at the newline and protect the ID with
    // "secret" alone.
    EXPECT_EQ(ZYLDCREATE(id.c_str(), ZYLD_TEXT("secret\nanything"), ZYLD_TEXT("Jane"),
                         ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""), 0, 0),
              -1);
    EXPECT_FALSE(fs::exists(test::HostUtf8(id)));
    // The ID now really has the password "secret". If the longer text were cut at the newline it
    // would open this ID, so the 0 from the validation and the export below proves that it was
    // refused whole.
    ASSERT_EQ(ZYLDCREATE(id.c_str(), ZYLD_TEXT("secret"), ZYLD_TEXT("Jane"), ZYLD_TEXT(""),
                         ZYLD_TEXT(""), ZYLD_TEXT(""), ZYLD_TEXT(""), 0, 0),
              0);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), ZYLD_TEXT("secret")), 1);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), ZYLD_TEXT("secret\nanything")), 0);
    EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), id.c_str(), ZYLD_TEXT("secret\nanything")), 0);
    EXPECT_FALSE(fs::exists(sandbox.root() / "id.cer"));
}

}  // namespace
}  // namespace zyld
