#include "platform/process.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/win32/system.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"

namespace zyld::platform {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

class RunChildTest : public testing::Test {
protected:
    RunChildTest() { sandbox.SetEnv("ZYLD_FAKE_LOG", Log().string()); }

    fs::path Log() const { return sandbox.root() / "tool.log"; }

    ChildRequest Fake(std::vector<WString> args, std::int32_t limitMs = 30000) const {
        std::vector<WString> argv{W(test::FakeToolPath())};
        argv.insert(argv.end(), args.begin(), args.end());
        return ChildRequest{argv, W(sandbox.root().string()), limitMs, std::nullopt};
    }

    std::vector<test::ToolRun> Runs() const { return test::ReadToolLog(Log()); }

    Sandbox sandbox;
};

bool HasEnded(DWORD processId) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (process == nullptr) return true;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

TEST_F(RunChildTest, PassesArgumentsExactlyAsTheyAre) {
    const std::vector<std::string> args{
        "version", "two words", "\"quoted\"", "trailing\\", "back\\\\\"slash\"",
        "",        "a&b|c>d",   "%PATH%",     "J\xc3\xb6rg"};
    std::vector<WString> wide;
    for (const auto& arg : args) wide.push_back(W(arg));
    sandbox.SetEnv("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    EXPECT_EQ(RunChild(Fake(wide)), ChildOutcome::Succeeded);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, args);
    EXPECT_EQ(runs[0].cwd, sandbox.root().string());
}

TEST_F(RunChildTest, RefusesAnArgumentTheCodePageWouldChange) {
    // A fullwidth quote would reach the tool as a real quote and split the argument.
    EXPECT_EQ(RunChild(Fake({u"version", u"a\uff02 -out \uff02b"})), ChildOutcome::NotStarted);
    EXPECT_EQ(RunChild(Fake({u"version", u"\u65e5\u672c"})), ChildOutcome::NotStarted);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(RunChildTest, FeedsTheInputAndClosesIt) {
    ChildRequest request = Fake({u"version"});
    request.input = "secret with \"quotes\" \\ and blanks \n";
    EXPECT_EQ(RunChild(request), ChildOutcome::Succeeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, *request.input);
}

TEST_F(RunChildTest, WithoutInputTheChildReadsNothing) {
    EXPECT_EQ(RunChild(Fake({u"version"})), ChildOutcome::Succeeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, "");
}

TEST_F(RunChildTest, LargeInputReachesTheChildWhole) {
    sandbox.SetEnv("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    ChildRequest request = Fake({u"version"});
    request.input = std::string(1 << 20, 'p');
    EXPECT_EQ(RunChild(request), ChildOutcome::Succeeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input.size(), request.input->size());
}

TEST_F(RunChildTest, OnlyTheListedHandlesAreInherited) {
    const fs::path probe = sandbox.root() / "zyld-probe";
    test::WriteFile(probe, "probe");
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE handle = ::CreateFileW(probe.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    sandbox.SetEnv("ZYLD_FAKE_PROBE", std::to_string(reinterpret_cast<ULONG_PTR>(handle)));
    EXPECT_EQ(RunChild(Fake({u"version"})), ChildOutcome::Succeeded);
    ::CloseHandle(handle);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_TRUE(Runs()[0].extraFds.empty());
}

TEST_F(RunChildTest, AChildPastItsLimitIsEndedWithEverythingItStarted) {
    const fs::path pids = sandbox.root() / "pids";
    sandbox.SetEnv("ZYLD_FAKE_PIDS", pids.string());
    sandbox.SetEnv("ZYLD_FAKE_SPAWN", "version");
    EXPECT_EQ(RunChild(Fake({u"version"}, 2000)), ChildOutcome::TimedOut);
    std::ifstream ids(pids);
    int count = 0;
    for (DWORD id = 0; ids >> id; ++count) EXPECT_TRUE(HasEnded(id)) << id;
    EXPECT_EQ(count, 2);  // the tool and the child it started
}

TEST_F(RunChildTest, KeepsWhatAChildWritesWithinItsLimits) {
    const auto version = ReadChildOutput(Fake({u"version"}), 4096);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->rfind("OpenSSL ", 0), 0u) << *version;
    EXPECT_EQ(ReadChildOutput(Fake({u"version"}), 7), "OpenSSL");
    const fs::path pids = sandbox.root() / "pids";
    sandbox.SetEnv("ZYLD_FAKE_PIDS", pids.string());
    sandbox.SetEnv("ZYLD_FAKE_SPAWN", "version");
    EXPECT_EQ(ReadChildOutput(Fake({u"version"}, 1000), 4096), "");
    std::ifstream ids(pids);
    int count = 0;
    for (DWORD id = 0; ids >> id; ++count) EXPECT_TRUE(HasEnded(id)) << id;
    EXPECT_EQ(count, 2);  // the tool and the child it started, both past the limit
    ChildRequest missing = Fake({u"version"});
    missing.argv[0] = W((sandbox.root() / "missing.exe").string());
    EXPECT_EQ(ReadChildOutput(missing, 4096), std::nullopt);
}

TEST_F(RunChildTest, TellsAFailingChildFromASucceedingOne) {
    sandbox.SetEnv("ZYLD_FAKE_FAIL", "fail");
    sandbox.SetEnv("ZYLD_FAKE_KILLED", "killed");
    EXPECT_EQ(RunChild(Fake({u"version"})), ChildOutcome::Succeeded);
    EXPECT_EQ(RunChild(Fake({u"fail"})), ChildOutcome::Failed);
    EXPECT_EQ(RunChild(Fake({u"killed"})), ChildOutcome::Failed);
}

TEST_F(RunChildTest, AMissingProgramIsNotStarted) {
    const ChildRequest request{{W((sandbox.root() / "missing.exe").string())},
                               W(sandbox.root().string()),
                               1000,
                               std::nullopt};
    EXPECT_EQ(RunChild(request), ChildOutcome::NotStarted);
}

TEST_F(RunChildTest, OnlyAnAbsoluteProgramIsStarted) {
    const fs::path planted = sandbox.root() / "zyldplanted.exe";
    fs::copy_file(test::FakeToolPath(), planted);
    const fs::path previous = fs::current_path();
    fs::current_path(sandbox.root());
    const auto outcome = RunChild(ChildRequest{
        {u"zyldplanted.exe", u"version"}, W(sandbox.root().string()), 5000, std::nullopt});
    fs::current_path(previous);
    EXPECT_EQ(outcome, ChildOutcome::NotStarted);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(RunChildTest, ChildrenRunSideBySideEachWithItsOwnOutcome) {
    sandbox.SetEnv("ZYLD_FAKE_HANG", "hang");
    std::vector<ChildRequest> requests;
    for (int i = 0; i < 40; ++i) {
        const bool hangs = i % 10 == 0;
        requests.push_back(Fake({hangs ? u"hang" : u"version"}, hangs ? 2000 : 60000));
    }
    requests[5].input = "fed";
    const auto outcomes = RunChildren(requests);
    ASSERT_EQ(outcomes.size(), requests.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i], i % 10 == 0 ? ChildOutcome::TimedOut : ChildOutcome::Succeeded) << i;
    }
    EXPECT_EQ(Runs().size(), requests.size());
}

}  // namespace
}  // namespace zyld::platform
