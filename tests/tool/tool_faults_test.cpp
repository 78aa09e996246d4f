// Faults the real tool cannot be made to show: runs that hang, fail or stop early, and a record
// of how every run was started.
#include <gtest/gtest.h>

#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char* kPassword = "s3cret pass";

enum class Operation { Create, Extract, Check };

struct FaultCase {
    const char* name;
    const char* mode;        // ZYLD_FAKE_HANG, ZYLD_FAKE_FAIL or ZYLD_FAKE_PARTIAL
    const char* subcommand;  // the run that misbehaves
    Operation operation;
    int result;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ToolFault : public testing::TestWithParam<FaultCase> {
protected:
    ToolFault() {
        sandbox.InstallRealTool();
        {
            COpenSsl maker;
            EXPECT_EQ(maker.CreateSelfSignedID(W(Id().string()), W(kPassword), u"Jane", u"", u"",
                                               u"", u"", false, 0),
                      0);
        }
        sandbox.InstallFakeTool();
        test::WriteFile(Target(), "what the user had");
    }

    fs::path Id() const { return sandbox.root() / "id.pfx"; }
    fs::path Target() const { return sandbox.root() / "target"; }

    int Run(Operation operation) {
        COpenSsl openSsl;
        switch (operation) {
            case Operation::Create:
                return openSsl.CreateSelfSignedID(W(Target().string()), W(kPassword), u"Jane", u"",
                                                  u"", u"", u"", false, 0);
            case Operation::Extract:
                return openSsl.ExtractCertificate(W(Target().string()), W(Id().string()),
                                                  W(kPassword));
            case Operation::Check:
                return openSsl.CheckPassword(W(Id().string()), W(kPassword));
        }
        return -1;
    }

    Sandbox sandbox;
};

TEST_P(ToolFault, FailsTheStepAndLeavesNoFileBehind) {
    sandbox.SetEnv(GetParam().mode, GetParam().subcommand);
    EXPECT_EQ(Run(GetParam().operation), GetParam().result);
    EXPECT_EQ(test::ReadFile(Target()), "what the user had");
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ToolFault,
    testing::Values(
        FaultCase{"KeyRunHangs", "ZYLD_FAKE_HANG", "genrsa", Operation::Create, 6},
        FaultCase{"CertificateRunHangs", "ZYLD_FAKE_HANG", "req", Operation::Create, 7},
        FaultCase{"Pkcs12RunHangs", "ZYLD_FAKE_HANG", "pkcs12", Operation::Create, 8},
        FaultCase{"KeyRunFails", "ZYLD_FAKE_FAIL", "genrsa", Operation::Create, 6},
        FaultCase{"CertificateRunFails", "ZYLD_FAKE_FAIL", "req", Operation::Create, 7},
        FaultCase{"Pkcs12RunFails", "ZYLD_FAKE_FAIL", "pkcs12", Operation::Create, 8},
        FaultCase{"Pkcs12RunStopsEarly", "ZYLD_FAKE_PARTIAL", "pkcs12", Operation::Create, 8},
        FaultCase{"ExtractionHangs", "ZYLD_FAKE_HANG", "pkcs12", Operation::Extract, 0},
        FaultCase{"ExtractionStopsEarly", "ZYLD_FAKE_PARTIAL", "pkcs12", Operation::Extract, 0},
        FaultCase{"ConversionHangs", "ZYLD_FAKE_HANG", "asn1parse", Operation::Extract, 0},
        FaultCase{"ConversionStopsEarly", "ZYLD_FAKE_PARTIAL", "asn1parse", Operation::Extract, 0},
        FaultCase{"CheckHangs", "ZYLD_FAKE_HANG", "pkcs12", Operation::Check, 0}),
    [](const auto& param) { return std::string(param.param.name); });

class ToolRuns : public ToolFault {
protected:
    ToolRuns() { sandbox.SetEnv("ZYLD_FAKE_LOG", Log().string()); }
    fs::path Log() const { return sandbox.root() / "runs.log"; }
};

TEST_F(ToolRuns, PasswordsTravelOnlyOnStandardInput) {
    EXPECT_EQ(Run(Operation::Create), 0);
    EXPECT_EQ(Run(Operation::Extract), 1);
    EXPECT_EQ(Run(Operation::Check), 1);
    const auto runs = test::ReadToolLog(Log());
    ASSERT_EQ(runs.size(), 7u);  // genrsa, req, pkcs12; pkcs12, asn1parse; pkcs12, asn1parse
    EXPECT_FALSE(test::AppearsOnCommandLineOrEnvironment(runs, kPassword));
    for (const auto& run : runs) {
        EXPECT_EQ(run.input, run.subcommand == "pkcs12" ? std::string(kPassword) + "\n" : "")
            << run.subcommand;
        EXPECT_TRUE(run.extraFds.empty()) << run.subcommand;
        EXPECT_EQ(run.cwd, sandbox.StoreFolder().string()) << run.subcommand;
    }
}

TEST_F(ToolRuns, EveryRunSeesThisObjectsRandomStateFile) {
    COpenSsl openSsl;
    const std::string randFile = std::string("RANDFILE=") + std::getenv("RANDFILE");
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), W(kPassword)), 1);
    for (const auto& run : test::ReadToolLog(Log())) {
        EXPECT_NE(std::find(run.env.begin(), run.env.end(), randFile), run.env.end());
    }
}

TEST_F(ToolRuns, AnEmptyFirstOutputIsTriedAgainWithLegacyCiphers) {
    EXPECT_EQ(Run(Operation::Check), 1);
    sandbox.SetEnv("ZYLD_FAKE_FAIL", "pkcs12");
    EXPECT_EQ(Run(Operation::Check), 0);
    const auto runs = test::ReadToolLog(Log());
    ASSERT_EQ(runs.size(), 4u);  // pkcs12, asn1parse; pkcs12, pkcs12 -legacy
    EXPECT_EQ(runs[2].args.back(), "stdin");
    EXPECT_EQ(runs[3].args.back(), "-legacy");
}

}  // namespace
}  // namespace zyld
