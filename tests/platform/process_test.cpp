#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>

#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"

namespace zyld::platform {

void PrintTo(const ChildOutcome& outcome, std::ostream* os) {
    *os << "end " << static_cast<int>(outcome.end) << " code " << outcome.code;
}

namespace {

using test::Sandbox;
using test::W;

constexpr ChildOutcome kSucceeded{ChildEnd::Exited, 0};
constexpr ChildOutcome kTimedOut{ChildEnd::TimedOut};
constexpr ChildOutcome kNotStarted{ChildEnd::NotStarted};

// A request that runs the shell command, with an empty environment and no input.
ChildRequest Shell(const std::string& command) {
    return ChildRequest{{u"/bin/sh", u"-c", W(command)}, u"/", 30000, std::nullopt, {}};
}

class RunChildTest : public testing::Test {
protected:
    RunChildTest() { SetFake("ZYLD_FAKE_LOG", Log().string()); }

    test::fs::path Log() const { return sandbox.root() / "tool.log"; }

    // A setting of the fake tool, handed to it in the environment of every request made later.
    void SetFake(const std::string& name, const std::string& value) { fakeSettings[name] = value; }

    ChildRequest Fake(std::vector<std::string> args, std::int32_t limitMs = 30000) const {
        std::vector<WString> argv{W(test::FakeToolPath())};
        for (const auto& arg : args) argv.push_back(W(arg));
        ChildEnvironment environment;
        for (const auto& [name, value] : fakeSettings) environment.push_back({name, W(value)});
        return ChildRequest{argv, W(sandbox.root().string()), limitMs, std::nullopt, environment};
    }

    std::vector<test::ToolRun> Runs() const { return test::ReadToolLog(Log()); }

    Sandbox sandbox;
    std::map<std::string, std::string> fakeSettings;
};

bool HasUnreapedChildren() { return ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD; }

TEST_F(RunChildTest, PassesArgumentsAsTheyAreWithoutAShell) {
    const std::vector<std::string> args{"version", "two words", "\"quoted\"", "$(touch x)",
                                        "a;b|c",   "*",         "Jörg"};
    SetFake("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    EXPECT_EQ(RunChild(Fake(args)), kSucceeded);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, args);
    EXPECT_EQ(runs[0].cwd, sandbox.root().string());
    EXPECT_FALSE(test::fs::exists(sandbox.root() / "x"));
}

TEST_F(RunChildTest, FeedsTheInputAndClosesIt) {
    ChildRequest request = Fake({"version"});
    request.input = SecretBytes("secret with \"quotes\" \\ and blanks \n");
    EXPECT_EQ(RunChild(request), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, request.input->view());
}

TEST_F(RunChildTest, WithoutInputTheChildReadsNothing) {
    EXPECT_EQ(RunChild(Fake({"version"})), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, "");
}

TEST_F(RunChildTest, LargeInputReachesTheChildWhole) {
    SetFake("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    ChildRequest request = Fake({"version"});
    request.input = SecretBytes(std::string(1 << 20, 'p'));
    EXPECT_EQ(RunChild(request), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input.size(), request.input->size());
}

// The child's environment is the request's, whatever this process holds: a configuration or
// module folder of the host's would make the tool load code of someone else's choosing.
TEST_F(RunChildTest, TheChildGetsTheRequestsEnvironmentAlone) {
    sandbox.SetEnv("OPENSSL_CONF", (sandbox.root() / "planted.cnf").string());
    sandbox.SetEnv("OPENSSL_MODULES", sandbox.root().string());
    sandbox.SetEnv("ZYLD_FAKE_GARBAGE", "version");
    SetFake("PATH", "/usr/bin:/bin");
    SetFake("LC_ALL", "C");
    EXPECT_EQ(RunChild(Fake({"version"})), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    std::vector<std::string> wanted;
    for (const auto& [name, value] : fakeSettings) wanted.push_back(name + "=" + value);
    EXPECT_EQ(Runs()[0].env, wanted);
}

TEST_F(RunChildTest, NoDescriptorOfTheHostLeaksIntoTheChild) {
    const int inheritable = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(inheritable, 0);
    EXPECT_EQ(RunChild(Fake({"version"})), kSucceeded);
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

    EXPECT_EQ(RunChild(Fake({"version"})), kSucceeded);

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

// The fake tool's hang ignores every signal it can: only SIGKILL ends it. Should the runner wait
// for a child that did not end, the watchdog ends the child itself and the test fails.
TEST_F(RunChildTest, ARunPastItsLimitIsKilledAndReapedWhateverItIgnores) {
    SetFake("ZYLD_FAKE_HANG", "hang");
    auto run = std::async(std::launch::async, [&] { return RunChild(Fake({"hang"}, 300)); });
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        for (const auto& hanging : Runs()) ::kill(hanging.pid, SIGKILL);
        ADD_FAILURE() << "the runner still waited for the child 20 s after its limit";
    }
    EXPECT_EQ(run.get(), kTimedOut);
    EXPECT_FALSE(HasUnreapedChildren());
}

// Whatever ends a child, its outcome says which: the exit status, or the signal that killed it.
struct EndCase {
    const char* name;
    const char* command;
    ChildOutcome outcome;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ChildEnds : public testing::TestWithParam<EndCase> {};

TEST_P(ChildEnds, AreToldApart) {
    EXPECT_EQ(RunChild(Shell(GetParam().command)), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ChildEnds,
    testing::Values(EndCase{"Succeeds", "exit 0", kSucceeded},
                    EndCase{"Fails", "exit 1", {ChildEnd::Exited, 1}},
                    EndCase{"FailsWithAnotherStatus", "exit 77", {ChildEnd::Exited, 77}},
                    EndCase{"Crashes", "kill -SEGV $$", {ChildEnd::Killed, SIGSEGV}},
                    EndCase{"Aborts", "kill -ABRT $$", {ChildEnd::Killed, SIGABRT}},
                    EndCase{"IsKilledFromOutside", "kill -KILL $$", {ChildEnd::Killed, SIGKILL}},
                    EndCase{"IsTerminated", "kill -TERM $$", {ChildEnd::Killed, SIGTERM}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DescribeKill, NamesTheSignal) {
    EXPECT_EQ(DescribeKill(SIGSEGV), "signal 11 (Segmentation fault)");
    EXPECT_EQ(DescribeKill(200), "signal 200");
}

TEST_F(RunChildTest, KeepsWhatAChildWritesWithinItsLimits) {
    const ChildOutput version = ReadChildOutput(Fake({"version"}), 4096);
    EXPECT_EQ(version.outcome, kSucceeded);
    EXPECT_EQ(version.text.rfind("OpenSSL ", 0), 0u) << version.text;
    // Exactly as much as is wanted is no fault; one byte more is.
    const ChildOutput fits = ReadChildOutput(Fake({"version"}), version.text.size());
    EXPECT_EQ(fits.outcome, kSucceeded);
    EXPECT_EQ(fits.text, version.text);
    const ChildOutput tooLarge = ReadChildOutput(Fake({"version"}), 7);
    EXPECT_EQ(tooLarge.outcome, ChildOutcome{ChildEnd::OutputTooLarge});
    EXPECT_EQ(tooLarge.text, "OpenSSL");
    EXPECT_FALSE(HasUnreapedChildren());
}

TEST_F(RunChildTest, ReadingOutputKeepsTheLimitAndTheOutcome) {
    SetFake("ZYLD_FAKE_HANG", "version");
    const ChildOutput hung = ReadChildOutput(Fake({"version"}, 300), 4096);
    EXPECT_EQ(hung.outcome, kTimedOut);
    EXPECT_EQ(hung.text, "");
    EXPECT_EQ(ReadChildOutput(Shell("echo partial; kill -SEGV $$"), 4096).outcome,
              (ChildOutcome{ChildEnd::Killed, SIGSEGV}));
    ChildRequest missing = Fake({"version"});
    missing.argv[0] = W((sandbox.root() / "no-such-program").string());
    EXPECT_EQ(ReadChildOutput(missing, 4096).outcome, kNotStarted);
    ChildRequest withInput = Fake({"version"});
    withInput.input = SecretBytes("x");
    EXPECT_EQ(ReadChildOutput(withInput, 4096).outcome, kNotStarted);
    EXPECT_FALSE(HasUnreapedChildren());
}

TEST_F(RunChildTest, AProgramThatCannotStartIsReported) {
    ChildRequest missing = Fake({"version"});
    missing.argv[0] = W((sandbox.root() / "no-such-program").string());
    EXPECT_EQ(RunChild(missing), kNotStarted);

    ChildRequest noFolder = Fake({"version"});
    noFolder.workFolder = W((sandbox.root() / "no-such-folder").string());
    EXPECT_EQ(RunChild(noFolder), kNotStarted);

    EXPECT_EQ(RunChild(ChildRequest{}), kNotStarted);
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
        EXPECT_EQ(RunChild(request), kNotStarted);
    }
    EXPECT_TRUE(Runs().empty());
}

// The soft limit is raised first, so that the child would inherit one that allows a core: only
// the runner's own limit on the child can make it 0. The fake tool tells its limit once it has
// read its input, as a tool holds the password from then on.
TEST_F(RunChildTest, TheChildDumpsNoCoreOnceItHoldsItsInput) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
    if (before.rlim_max == 0) GTEST_SKIP() << "the hard core limit is 0: no child could dump";
    struct rlimit allowing = before;
    allowing.rlim_cur = before.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &allowing), 0);
    sandbox.AtEnd([before] { ::setrlimit(RLIMIT_CORE, &before); });

    ChildRequest request = Fake({"version"});
    request.input = SecretBytes("password\n");
    EXPECT_EQ(RunChild(request), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].coreLimit, 0u);
}

TEST_F(RunChildTest, AChildThatDoesNotReadItsInputCannotKillTheHost) {
    ChildRequest request{{u"/bin/true"}, u"/", 30000, SecretBytes(std::string(1 << 20, 'x')), {}};
    EXPECT_EQ(RunChild(request), kSucceeded);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    struct sigaction current {};
    sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A child that closes its input unread and lives on: once the pipe is broken our end is given
// up, rather than polled again and again (it is always ready) until the child ends. The waiting
// thread then spends next to no processor time over the child's two seconds.
TEST_F(RunChildTest, AnInputTheChildClosedIsGivenUpAtOnce) {
    ChildRequest request = Shell("exec 0<&-; exec /bin/sleep 2");
    request.input = SecretBytes(std::string(1 << 20, 'x'));
    const auto before = ThreadCpuTime();
    EXPECT_EQ(RunChild(request), kSucceeded);
    EXPECT_LT(ThreadCpuTime() - before, std::chrono::milliseconds(200));
}

TEST_F(RunChildTest, AHostThatReapsItsOwnChildrenStillSeesTheEnd) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGCHLD, &ignore, &before);
    const ChildOutcome outcome = RunChild(Fake({"version"}));
    sigaction(SIGCHLD, &before, nullptr);
    EXPECT_EQ(outcome, ChildOutcome{ChildEnd::EndedUnseen});
}

TEST_F(RunChildTest, SeveralChildrenRunTogetherAndKeepTheirOrder) {
    SetFake("ZYLD_FAKE_HANG", "hang");
    ChildRequest missing = Fake({"version"});
    missing.argv[0] = u"/no/such/program";
    const std::vector<ChildRequest> requests{Fake({"version"}), Fake({"hang"}, 300), missing,
                                             Shell("exit 3"), Shell("kill -SEGV $$")};
    EXPECT_EQ(RunChildren(requests), (std::vector<ChildOutcome>{kSucceeded,
                                                                kTimedOut,
                                                                kNotStarted,
                                                                {ChildEnd::Exited, 3},
                                                                {ChildEnd::Killed, SIGSEGV}}));
    EXPECT_FALSE(HasUnreapedChildren());
}

}  // namespace
}  // namespace zyld::platform
