// Faults the real tool cannot be made to show: runs that hang, fail, stop early, lie about their
// success or write something else, and a record of how every run was started.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/paths.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char* kPassword = "s3cret pass";

using platform::ChildEnd;

// Windows cannot tell a process ended from outside from one that exited: its exit code is the
// one its killer gave.
#ifdef _WIN32
constexpr ChildEnd kEndedFromOutside = ChildEnd::Exited;
#else
constexpr ChildEnd kEndedFromOutside = ChildEnd::Killed;
#endif

enum class Operation { Create, Extract, Check };

// The runs of each operation, as the fake tool matches them. Creation makes the key and the
// certificate in one run, exports them and proves the export; validation opens the key and
// writes it nowhere; extraction prints the certificate, which the module turns into DER.
constexpr const char* kKeyAndCertificateRun = "req";
constexpr const char* kPkcs12Run = "pkcs12 -export";
constexpr const char* kProofRun = "pkcs12 -noenc";
constexpr const char* kExtractionRun = "pkcs12 -nokeys";
constexpr const char* kKeyRun = "pkcs12 -noenc";

class ToolFixture {
protected:
    ToolFixture() {
        sandbox.InstallRealTool();
        {
            COpenSsl maker;
            EXPECT_EQ(maker.CreateSelfSignedID(W(Id().string()), test::Secret(kPassword), u"Jane",
                                               u"", u"", u"", u"", false, 0),
                      0)
                << "the last run ended "
                << (maker.GetLastRun() ? static_cast<int>(maker.GetLastRun()->end) : -1)
                << " with code " << (maker.GetLastRun() ? maker.GetLastRun()->code : 0);
        }
        sandbox.InstallFakeTool();
        test::WriteFile(Target(), "what the user had");
    }

    fs::path Id() const { return sandbox.root() / "id.pfx"; }
    fs::path Target() const { return sandbox.root() / "target"; }

    // The operation's result; lastRun then tells how its last tool run ended.
    int RunOperation(Operation operation) {
        COpenSsl openSsl;
        const int result = Run(openSsl, operation);
        lastRun = openSsl.GetLastRun();
        return result;
    }

    int Run(COpenSsl& openSsl, Operation operation) {
        switch (operation) {
            case Operation::Create:
                return openSsl.CreateSelfSignedID(W(Target().string()), test::Secret(kPassword),
                                                  u"Jane", u"", u"", u"", u"", false, 0);
            case Operation::Extract:
                return openSsl.ExtractCertificate(W(Target().string()), W(Id().string()),
                                                  test::Secret(kPassword));
            case Operation::Check:
                return openSsl.CheckPassword(W(Id().string()), test::Secret(kPassword));
        }
        return -1;
    }

    void ExpectNothingChanged() {
        EXPECT_EQ(test::ReadFile(Target()), "what the user had");
        EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
        EXPECT_TRUE(sandbox.TempFiles().empty());
    }

    Sandbox sandbox;
    std::optional<platform::ChildOutcome> lastRun;
};

struct FaultCase {
    std::string name;
    const char* mode;  // a ZYLD_FAKE_... variable of the fake tool
    const char* run;   // the run that misbehaves
    Operation operation;
    int result;
    ChildEnd lastRun;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ToolFault : public ToolFixture, public testing::TestWithParam<FaultCase> {};

// Whatever a run does wrong, the step fails with its own code and the file that stood at the
// destination keeps its content. How the run ended is kept: a tool that crashed or was killed
// is no refusal, such as a wrong password, and no retry hides it.
TEST_P(ToolFault, FailsTheStepAndLeavesEverythingAsItWas) {
    sandbox.SetFakeToolVariable(GetParam().mode, GetParam().run);
    EXPECT_EQ(RunOperation(GetParam().operation), GetParam().result);
    ExpectNothingChanged();
    ASSERT_TRUE(lastRun);
    EXPECT_EQ(lastRun->end, GetParam().lastRun);
}

struct Step {
    const char* name;
    const char* run;
    Operation operation;
    int result;
    bool writesOutput;  // the run leaves a file the operation reads
    // The result when the real tool did its work before the fault: the key and certificate run
    // has then written the key, so it is the certificate that failed.
    int resultAfterRealWork;
};

constexpr Step kSteps[] = {
    {"KeyAndCertificateRun", kKeyAndCertificateRun, Operation::Create, 6, true, 7},
    {"Pkcs12Run", kPkcs12Run, Operation::Create, 8, true, 8},
    {"ProofRun", kProofRun, Operation::Create, 8, false, 8},
    {"Extraction", kExtractionRun, Operation::Extract, 0, true, 0},
    {"CheckKeyRun", kKeyRun, Operation::Check, 0, false, 0},
};

struct Mode {
    const char* name;
    const char* variable;
    bool needsOutput;  // a fault only for a run whose output is read
    bool realWorkFirst;
    ChildEnd lastRun;
};

constexpr Mode kModes[] = {
    {"Fails", "ZYLD_FAKE_FAIL", false, false, ChildEnd::Exited},
    {"ExitsWithAnErrorAfterFullOutput", "ZYLD_FAKE_EXIT", false, true, ChildEnd::Exited},
    {"IsKilledPartWay", "ZYLD_FAKE_KILLED", false, true, kEndedFromOutside},
    {"Crashes", "ZYLD_FAKE_CRASH", false, false, ChildEnd::Killed},
    {"IsCutShort", "ZYLD_FAKE_CUT", true, true, ChildEnd::Exited},
    {"WritesGarbage", "ZYLD_FAKE_GARBAGE", true, false, ChildEnd::Exited},
    {"StopsEarly", "ZYLD_FAKE_PARTIAL", true, false, ChildEnd::Exited},
};

std::vector<FaultCase> EveryFaultOfEveryStep() {
    std::vector<FaultCase> cases;
    for (const Step& step : kSteps) {
        for (const Mode& mode : kModes) {
            if (mode.needsOutput && !step.writesOutput) continue;
            cases.push_back(
                {std::string(step.name) + mode.name, mode.variable, step.run, step.operation,
                 mode.realWorkFirst ? step.resultAfterRealWork : step.result, mode.lastRun});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Runs, ToolFault, testing::ValuesIn(EveryFaultOfEveryStep()),
                         [](const auto& param) { return param.param.name; });

struct HangCase {
    const char* name;
    const char* run;
    Operation operation;
    int result;
    int limitSeconds;
};

void PrintTo(const HangCase& c, std::ostream* os) { *os << c.name; }

class ToolHang : public ToolFixture, public testing::TestWithParam<HangCase> {};

// A run past its limit is killed at that limit: 15 seconds for each creation step, 30 for the
// others. It is told as a run out of time, not as a wrong password.
TEST_P(ToolHang, IsKilledAtItsOperationsLimit) {
    sandbox.SetFakeToolVariable("ZYLD_FAKE_HANG", GetParam().run);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunOperation(GetParam().operation), GetParam().result);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(GetParam().limitSeconds));
    EXPECT_LT(waited, std::chrono::seconds(GetParam().limitSeconds + 10));
    ExpectNothingChanged();
    ASSERT_TRUE(lastRun);
    EXPECT_EQ(lastRun->end, ChildEnd::TimedOut);
}

INSTANTIATE_TEST_SUITE_P(Runs, ToolHang,
                         testing::Values(HangCase{"KeyAndCertificateRun", kKeyAndCertificateRun,
                                                  Operation::Create, 6, 15},
                                         HangCase{"ProofRun", kProofRun, Operation::Create, 8, 15},
                                         HangCase{"Extraction", kExtractionRun, Operation::Extract,
                                                  0, 30},
                                         HangCase{"Check", kKeyRun, Operation::Check, 0, 30}),
                         [](const auto& param) { return std::string(param.param.name); });

class ToolRuns : public ToolFixture, public testing::Test {
protected:
    ToolRuns() { sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", Log().string()); }
    fs::path Log() const { return sandbox.root() / "runs.log"; }
};

TEST_F(ToolRuns, PasswordsTravelOnlyOnStandardInput) {
    EXPECT_EQ(RunOperation(Operation::Create), 0);
    EXPECT_EQ(RunOperation(Operation::Extract), 1);
    EXPECT_EQ(RunOperation(Operation::Check), 1);
    const auto runs = test::ReadToolLog(Log());
    // req, pkcs12 -export, the proof; pkcs12 -nokeys; pkcs12 -noenc
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_FALSE(test::AppearsOnCommandLineOrEnvironment(runs, kPassword));
    const std::string line = std::string(kPassword) + "\n";
    const std::vector<std::string> inputs{line, line + line, line, line, line};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].input, inputs[i]) << i << " " << runs[i].subcommand;
        EXPECT_TRUE(runs[i].extraFds.empty()) << runs[i].subcommand;
        EXPECT_EQ(runs[i].cwd, sandbox.TempFolder().string()) << runs[i].subcommand;
        if (runs[i].coreLimit) {
            EXPECT_EQ(*runs[i].coreLimit, 0u) << runs[i].subcommand;
        }
    }
}

TEST_F(ToolRuns, TheKeyIsWrittenEncryptedAndReadBackWithThePassword) {
    EXPECT_EQ(RunOperation(Operation::Create), 0);
    const auto runs = test::ReadToolLog(Log());
    ASSERT_GE(runs.size(), 2u);
    const auto has = [](const test::ToolRun& run, const char* argument) {
        return std::find(run.args.begin(), run.args.end(), argument) != run.args.end();
    };
    // The key comes out encrypted with the password (no -noenc), and the export reads it back.
    EXPECT_TRUE(has(runs[0], "-keyout") && has(runs[0], "-passout") && !has(runs[0], "-noenc") &&
                !has(runs[0], "-nodes"));
    EXPECT_TRUE(has(runs[1], "-passin"));
}

// Every run gets the driver's environment alone: the system's base and this object's
// random-state file. Nothing of the host's reaches the tool, where a configuration or a module
// folder of someone else's choosing would load code into the program that reads the password.
TEST_F(ToolRuns, EveryRunGetsTheDriversEnvironmentAlone) {
    const std::string planted = (sandbox.root() / "planted").string();
    for (const char* variable :
         {"OPENSSL_CONF", "OPENSSL_MODULES", "OPENSSL_ENGINES", "RANDFILE"}) {
        sandbox.SetEnv(variable, planted);
    }
    COpenSsl openSsl;
    std::vector<std::string> wanted{"RANDFILE=" + test::Utf8(openSsl.GetRandomStateFile())};
    for (const auto& entry : platform::SystemChildEnvironment()) {
        wanted.push_back(entry.name + "=" + test::Utf8(entry.value));
    }
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(openSsl.CheckPassword(W(Id().string()), test::Secret(kPassword)), 1);
    const auto runs = test::ReadToolLog(Log());
    ASSERT_EQ(runs.size(), 1u);  // pkcs12 -noenc
    for (const auto& run : runs) {
        // Wine adds variables of its own (WINELOADER, WINECONFIGDIR...) to every process.
        std::vector<std::string> given;
        std::copy_if(run.env.begin(), run.env.end(), std::back_inserter(given),
                     [](const std::string& entry) { return entry.rfind("WINE", 0) != 0; });
        std::sort(given.begin(), given.end());
        EXPECT_EQ(given, wanted) << run.subcommand;
    }
}

// Below 10 bytes of text the extraction is tried again with the older ciphers; from 10 bytes on
// the text goes on to the conversion.
TEST_F(ToolRuns, ATextOfFewerThanTenBytesIsTriedAgainWithLegacyCiphers) {
    sandbox.SetFakeToolVariable("ZYLD_FAKE_PARTIAL", kExtractionRun);
    for (const auto& [bytes, runs] : {std::pair{"9", 2u}, std::pair{"10", 1u}}) {
        fs::remove(Log());
        sandbox.SetFakeToolVariable("ZYLD_FAKE_BYTES", bytes);
        EXPECT_EQ(RunOperation(Operation::Extract), 0);
        const auto log = test::ReadToolLog(Log());
        ASSERT_EQ(log.size(), runs) << bytes;
        EXPECT_EQ(log.back().args.back(), runs == 2u ? "-legacy" : "stdin") << bytes;
    }
}

// A crash is a failure of the tool, whatever the ciphers: a second run would only hide it.
TEST_F(ToolRuns, ACrashedRunIsNotTriedAgain) {
    sandbox.SetFakeToolVariable("ZYLD_FAKE_CRASH", "pkcs12");
    EXPECT_EQ(RunOperation(Operation::Check), 0);
    EXPECT_EQ(test::ReadToolLog(Log()).size(), 1u);
    ASSERT_TRUE(lastRun);
    EXPECT_EQ(lastRun->end, ChildEnd::Killed);
}

// A file of up to 1 MiB may be a digital ID and goes to the tool; a larger one never does.
TEST_F(ToolRuns, OnlyFilesOfUpToOneMebibyteAreHandedToTheTool) {
    const fs::path large = sandbox.root() / "large.pfx";
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
        fs::remove(Log());
        test::WriteFile(large, std::string(size, 'x'));
        COpenSsl openSsl;
        EXPECT_EQ(openSsl.CheckPassword(W(large.string()), test::Secret(kPassword)), 0);
        EXPECT_EQ(test::ReadToolLog(Log()).empty(), size > (1u << 20)) << size;
    }
}

TEST_F(ToolRuns, AFailedFirstRunIsTriedAgainWithLegacyCiphers) {
    EXPECT_EQ(RunOperation(Operation::Check), 1);
    sandbox.SetFakeToolVariable("ZYLD_FAKE_FAIL", "pkcs12");
    EXPECT_EQ(RunOperation(Operation::Check), 0);
    const auto runs = test::ReadToolLog(Log());
    ASSERT_EQ(runs.size(), 3u);  // pkcs12; pkcs12, pkcs12 -legacy
    EXPECT_EQ(runs[1].args.back(), test::Utf8(WString(platform::kNullDevice)));
    EXPECT_EQ(runs[2].args.back(), "-legacy");
}

}  // namespace
}  // namespace zyld
