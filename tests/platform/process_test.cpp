#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"

namespace zyld::platform {
namespace {

using test::Sandbox;
using test::W;

class RunChildTest : public testing::Test {
protected:
    RunChildTest() { sandbox.SetEnv("ZYLD_FAKE_LOG", Log().string()); }

    test::fs::path Log() const { return sandbox.root() / "tool.log"; }

    ChildRequest Fake(std::vector<std::string> args, std::int32_t limitMs = 30000) const {
        std::vector<WString> argv{W(test::FakeToolPath())};
        for (const auto& arg : args) argv.push_back(W(arg));
        return ChildRequest{argv, W(sandbox.root().string()), limitMs, std::nullopt};
    }

    std::vector<test::ToolRun> Runs() const { return test::ReadToolLog(Log()); }

    Sandbox sandbox;
};

bool HasUnreapedChildren() { return ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD; }

TEST_F(RunChildTest, PassesArgumentsAsTheyAreWithoutAShell) {
    const std::vector<std::string> args{"version", "two words", "\"quoted\"", "$(touch x)",
                                        "a;b|c",   "*",         "Jörg"};
    sandbox.SetEnv("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    EXPECT_EQ(RunChild(Fake(args)), ChildOutcome::Succeeded);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, args);
    EXPECT_EQ(runs[0].cwd, sandbox.root().string());
    EXPECT_FALSE(test::fs::exists(sandbox.root() / "x"));
}

TEST_F(RunChildTest, FeedsTheInputAndClosesIt) {
    ChildRequest request = Fake({"version"});
    request.input = "secret with \"quotes\" \\ and blanks \n";
    EXPECT_EQ(RunChild(request), ChildOutcome::Succeeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, *request.input);
}

TEST_F(RunChildTest, WithoutInputTheChildReadsNothing) {
    EXPECT_EQ(RunChild(Fake({"version"})), ChildOutcome::Succeeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, "");
}

TEST_F(RunChildTest, LargeInputReachesTheChildWhole) {
    sandbox.SetEnv("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    ChildRequest request = Fake({"version"});
    request.input = std::string(1 << 20, 'p');
    EXPECT_EQ(RunChild(request), ChildOutcome::Succeeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input.size(), request.input->size());
}

TEST_F(RunChildTest, NoDescriptorOfTheHostLeaksIntoTheChild) {
    const int inheritable = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(inheritable, 0);
    EXPECT_EQ(RunChild(Fake({"version"})), ChildOutcome::Succeeded);
    ::close(inheritable);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_TRUE(Runs()[0].extraFds.empty());
}

TEST_F(RunChildTest, ChildStartsWithDefaultSignalsWhateverTheHostSet) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGUSR2, &ignore, &before);

    EXPECT_EQ(RunChild(Fake({"version"})), ChildOutcome::Succeeded);

    sigaction(SIGUSR2, &before, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].signals.size(), 2u);
    // The C library keeps its own two real-time signals (32, 33) ignored in a spawned child.
    constexpr unsigned long long kLibraryInternal = 0x180000000ULL;
    for (const std::string& line : runs[0].signals) {
        const auto mask = std::stoull(line.substr(line.find('\t') + 1), nullptr, 16);
        EXPECT_EQ(mask & ~kLibraryInternal, 0u) << line;
    }
}

TEST_F(RunChildTest, ARunPastItsLimitIsKilledAndReaped) {
    sandbox.SetEnv("ZYLD_FAKE_HANG", "hang");
    EXPECT_EQ(RunChild(Fake({"hang"}, 300)), ChildOutcome::TimedOut);
    EXPECT_FALSE(HasUnreapedChildren());
}

TEST_F(RunChildTest, KeepsWhatAChildWritesWithinItsLimits) {
    const auto version = ReadChildOutput(Fake({"version"}), 4096);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->rfind("OpenSSL ", 0), 0u) << *version;
    EXPECT_EQ(ReadChildOutput(Fake({"version"}), 7), "OpenSSL");
    sandbox.SetEnv("ZYLD_FAKE_HANG", "version");
    EXPECT_EQ(ReadChildOutput(Fake({"version"}, 300), 4096), "");
    EXPECT_FALSE(HasUnreapedChildren());
    ChildRequest missing = Fake({"version"});
    missing.argv[0] = W((sandbox.root() / "no-such-program").string());
    EXPECT_EQ(ReadChildOutput(missing, 4096), std::nullopt);
}

TEST_F(RunChildTest, AProgramThatCannotStartIsReported) {
    ChildRequest missing = Fake({"version"});
    missing.argv[0] = W((sandbox.root() / "no-such-program").string());
    EXPECT_EQ(RunChild(missing), ChildOutcome::NotStarted);

    ChildRequest noFolder = Fake({"version"});
    noFolder.workFolder = W((sandbox.root() / "no-such-folder").string());
    EXPECT_EQ(RunChild(noFolder), ChildOutcome::NotStarted);

    EXPECT_EQ(RunChild(ChildRequest{}), ChildOutcome::NotStarted);
    EXPECT_TRUE(Runs().empty());
}

// A program named without its folder would be looked up from the child's working folder.
TEST_F(RunChildTest, AProgramMustBeNamedByItsAbsolutePath) {
    const auto bin = sandbox.root() / "bin";
    test::fs::create_directories(bin);
    test::fs::create_symlink(test::FakeToolPath(), bin / "zyld-fake-tool");
    sandbox.SetEnv("PATH", bin.string());
    for (const char16_t* program : {u"zyld-fake-tool", u"bin/zyld-fake-tool"}) {
        ChildRequest request = Fake({"version"});
        request.argv[0] = program;
        EXPECT_EQ(RunChild(request), ChildOutcome::NotStarted);
    }
    EXPECT_TRUE(Runs().empty());
}

TEST_F(RunChildTest, TellsAFailingChildFromASucceedingOne) {
    sandbox.SetEnv("ZYLD_FAKE_FAIL", "fail");
    sandbox.SetEnv("ZYLD_FAKE_KILLED", "killed");
    EXPECT_EQ(RunChild(Fake({"version"})), ChildOutcome::Succeeded);
    EXPECT_EQ(RunChild(Fake({"fail"})), ChildOutcome::Failed);
    EXPECT_EQ(RunChild(Fake({"killed"})), ChildOutcome::Failed);
}

TEST_F(RunChildTest, TheChildDumpsNoCore) {
    EXPECT_EQ(RunChild(Fake({"version"})), ChildOutcome::Succeeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].coreLimit, 0u);
}

TEST_F(RunChildTest, AChildThatDoesNotReadItsInputCannotKillTheHost) {
    ChildRequest request{{u"/bin/true"}, u"/", 30000, std::string(1 << 20, 'x')};
    EXPECT_EQ(RunChild(request), ChildOutcome::Succeeded);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    struct sigaction current {};
    sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST_F(RunChildTest, AHostThatReapsItsOwnChildrenStillSeesTheEnd) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGCHLD, &ignore, &before);
    const ChildOutcome outcome = RunChild(Fake({"version"}));
    sigaction(SIGCHLD, &before, nullptr);
    EXPECT_EQ(outcome, ChildOutcome::EndedUnseen);
}

TEST_F(RunChildTest, SeveralChildrenRunTogetherAndKeepTheirOrder) {
    sandbox.SetEnv("ZYLD_FAKE_HANG", "hang");
    ChildRequest missing = Fake({"version"});
    missing.argv[0] = u"/no/such/program";
    const std::vector<ChildRequest> requests{Fake({"version"}), Fake({"hang"}, 300), missing,
                                             Fake({"version"})};
    EXPECT_EQ(RunChildren(requests),
              (std::vector<ChildOutcome>{ChildOutcome::Succeeded, ChildOutcome::TimedOut,
                                         ChildOutcome::NotStarted, ChildOutcome::Succeeded}));
    EXPECT_FALSE(HasUnreapedChildren());
}

}  // namespace
}  // namespace zyld::platform
