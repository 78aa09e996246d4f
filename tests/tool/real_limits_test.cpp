// Real limits on real files: a full disk, a file-size limit, a host killed in the middle of a
// creation, and concurrent creations of one file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/certificates.h"
#include "tests/support/child_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char* kOldPassword = "the old password";
constexpr const char* kNewPassword = "the new password";

int Create(const fs::path& id, const std::string& password,
           platform::Placement placement = platform::Placement::Replace) {
    COpenSsl openSsl;
    return openSsl.CreateSelfSignedID(W(id.string()), W(password), u"Jane", u"", u"", u"", u"",
                                      false, 0, placement);
}

bool Opens(const fs::path& id, const std::string& password) {
    COpenSsl openSsl;
    return openSsl.CheckPassword(W(id.string()), W(password)) == 1;
}

// Nothing that holds a private key in the clear stands anywhere below the folder.
bool NoClearKeyBelow(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string content = test::ReadFile(entry.path());
        for (const char* header : {"BEGIN PRIVATE KEY", "BEGIN RSA PRIVATE KEY"}) {
            if (content.find(header) != std::string::npos) return false;
        }
    }
    return true;
}

class RealLimits : public testing::Test {
protected:
    RealLimits() { sandbox.InstallRealTool(); }

    // A folder with a good digital ID in it.
    fs::path FolderWithAnId(const fs::path& folder) {
        fs::create_directories(folder);
        EXPECT_EQ(Create(folder / "id.pfx", kOldPassword), 0);
        return folder / "id.pfx";
    }

    Sandbox sandbox;
};

// Fills a file system up to a few bytes.
void Fill(const fs::path& folder) {
    const fs::path filler = folder / "filler";
    for (std::size_t chunk = 1 << 16; chunk > 0; chunk /= 2) {
        const std::string bytes(chunk, 'f');
        for (;;) {
            FILE* out = std::fopen(filler.c_str(), "ab");
            if (out == nullptr) return;
            const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
            const bool closed = std::fclose(out) == 0;
            if (!whole || !closed) break;
        }
    }
}

TEST_F(RealLimits, AFullDiskAtTheDestinationKeepsTheIdThatWasThere) {
    const fs::path folder = sandbox.root() / "small";
    fs::create_directories(folder);
    const int result = test::RunWithSmallFileSystem(folder, 64 * 1024, [&] {
        COpenSsl probe;
        if (probe.GetToolProgram().refusal) return test::kChildSkipped;
        const fs::path id = FolderWithAnId(folder);
        const fs::path cert = folder / "id.cer";
        if (probe.ExtractCertificate(W(cert.string()), W(id.string()), W(kOldPassword)) != 1) {
            return 10;
        }
        const std::string certificate = test::ReadFile(cert);
        Fill(folder);
        if (Create(id, kNewPassword) == 0) return 11;
        if (!Opens(id, kOldPassword)) return 12;
        fs::remove(cert);
        test::WriteFile(cert, certificate.substr(0, 1));  // what little room there is
        Fill(folder);
        if (probe.ExtractCertificate(W(cert.string()), W(id.string()), W(kOldPassword)) != 0) {
            return 13;
        }
        if (test::ReadFile(cert) != certificate.substr(0, 1)) return 14;
        return test::StagedFilesIn(folder).empty() ? 0 : 15;
    });
    if (result == test::kChildSkipped) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, 0);
}

TEST_F(RealLimits, AFullTemporaryFolderFailsTheCreationAndLeavesNothing) {
    const fs::path id = FolderWithAnId(sandbox.root() / "ids");
    const int result = test::RunWithSmallFileSystem(sandbox.Runtime(), 8 * 1024, [&] {
        if (COpenSsl().GetToolProgram().refusal) return test::kChildSkipped;
        Fill(sandbox.Runtime());
        fs::remove(sandbox.Runtime() / "filler");
        test::WriteFile(sandbox.Runtime() / "filler", std::string(6 * 1024, 'f'));
        if (Create(id, kNewPassword) == 0) return 10;
        return sandbox.TempFiles().empty() ? 0 : 11;
    });
    if (result == test::kChildSkipped) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Opens(id, kOldPassword));
}

// A host under a file-size limit that ignores SIGXFSZ; the tool runs with the limit and the
// signal's default action, as any child of that host would. The limits cut the key (about 1070
// bytes), the certificate (about 750 bytes, written after the key) and the PKCS#12 file (about
// 1670 bytes).
TEST_F(RealLimits, AFileSizeLimitFailsTheCreationWhereverItCuts) {
    const fs::path id = FolderWithAnId(sandbox.root() / "ids");
    for (const rlim_t limit : {100, 500, 1000, 1500}) {
        const int result = test::RunInChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit small { limit, limit };
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return test::kChildSkipped;
            return Create(id, kNewPassword);
        });
        EXPECT_NE(result, 0) << limit;
        EXPECT_TRUE(Opens(id, kOldPassword)) << limit;
        EXPECT_TRUE(test::StagedFilesIn(id.parent_path()).empty()) << limit;
    }
}

struct InterruptionCase {
    std::string name;
    const char* run;  // the step the host is in when it is killed
    int signal;
};

void PrintTo(const InterruptionCase& c, std::ostream* os) { *os << c.name; }

class HostInterrupted : public RealLimits, public testing::WithParamInterface<InterruptionCase> {};

// The host is killed while the tool works on a step. No private key stands anywhere in the
// clear, nothing is staged beside the destination, and the next call removes what is left.
TEST_P(HostInterrupted, LeavesNoKeyAndNoStagedFile) {
    const fs::path id = FolderWithAnId(sandbox.root() / "ids");
    const fs::path log = sandbox.root() / "runs.log";
    sandbox.InstallFakeTool();
    sandbox.SetEnv("ZYLD_FAKE_LOG", log.string());
    sandbox.SetEnv("ZYLD_FAKE_HANG", GetParam().run);
    const pid_t host = test::StartChild([&] { return Create(id, kNewPassword); });
    const std::string step =
        std::string(GetParam().run).substr(0, std::string(GetParam().run).find(' '));
    const auto hanging = [&]() -> int {
        const auto runs = test::ReadToolLog(log);
        for (const auto& run : runs) {
            if (run.subcommand != step) continue;
            const auto& args = run.args;
            const std::string wanted = std::string(GetParam().run).substr(step.size());
            if (wanted.empty() ||
                std::find(args.begin(), args.end(), wanted.substr(1)) != args.end()) {
                return run.pid;
            }
        }
        return 0;
    };
    int toolPid = 0;
    for (int wait = 0; wait < 3000 && (toolPid = hanging()) == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(toolPid, 0) << "the step never started";
    ::kill(host, GetParam().signal);
    EXPECT_EQ(test::WaitForChild(host), -GetParam().signal);
    ::kill(toolPid, SIGKILL);

    EXPECT_TRUE(NoClearKeyBelow(sandbox.root()));
    EXPECT_TRUE(test::StagedFilesIn(id.parent_path()).empty());
    sandbox.InstallRealTool();
    EXPECT_TRUE(Opens(id, kOldPassword));
    EXPECT_TRUE(sandbox.TempFiles().empty());
}

std::vector<InterruptionCase> EveryStepEverySignal() {
    std::vector<InterruptionCase> cases;
    const std::pair<const char*, const char*> steps[] = {{"KeyAndCertificateRun", "req"},
                                                         {"Pkcs12Run", "pkcs12 -export"},
                                                         {"ProofRun", "pkcs12 -noenc"}};
    const std::pair<const char*, int> signals[] = {
        {"Killed", SIGKILL}, {"Terminated", SIGTERM}, {"Interrupted", SIGINT}, {"HungUp", SIGHUP}};
    for (const auto& [stepName, run] : steps) {
        for (const auto& [signalName, signal] : signals) {
            cases.push_back({std::string(stepName) + signalName, run, signal});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, HostInterrupted, testing::ValuesIn(EveryStepEverySignal()),
                         [](const auto& test) { return test.param.name; });

// Of eight creations of one file that keep what stands there, exactly one makes it; the others
// are told that it exists, and it opens with the winner's password.
TEST_F(RealLimits, ConcurrentCreationsOfOneFileHaveOneWinner) {
    const fs::path id = sandbox.root() / "contested.pfx";
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> creators;
    for (int i = 0; i < 8; ++i) {
        creators.push_back(test::StartChild([&, i] {
            char go = 0;
            ::close(start[1]);
            if (::read(start[0], &go, 1) < 0) return 99;
            return Create(id, "password " + std::to_string(i), platform::Placement::KeepExisting);
        }));
    }
    ::close(start[0]);
    ::close(start[1]);  // all start at once
    std::vector<int> winners;
    for (int i = 0; i < 8; ++i) {
        const int result = test::WaitForChild(creators[i]);
        if (result == kCreated) {
            winners.push_back(i);
        } else {
            EXPECT_EQ(result, kDestinationExists) << i;
        }
    }
    ASSERT_EQ(winners.size(), 1u);
    EXPECT_TRUE(Opens(id, "password " + std::to_string(winners[0])));
    EXPECT_TRUE(test::StagedFilesIn(sandbox.root()).empty());
}

}  // namespace
}  // namespace zyld
