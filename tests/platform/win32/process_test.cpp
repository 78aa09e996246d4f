/*
 * Runs real child processes through the module and checks what reached them and how their end is
 * reported. Most tests build a request for a fake tool, whose behaviour is set by environment
 * variables in that request, run it, and then read the log the tool wrote into the sandbox. Log
 * and outcome are checked together: an empty log shows that a refused child did not run at all.
 * Settings have to be made before the request is built, because the request carries its own copy.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/win32/system.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"

namespace zyld::platform {

// Stands outside the unnamed namespace because the test library finds it by argument-dependent
// lookup, which searches the namespace of ChildOutcome itself.
void PrintTo(const ChildOutcome& outcome, std::ostream* os) {
    *os << "end " << static_cast<int>(outcome.end) << " code " << outcome.code;
}

namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr ChildOutcome kSucceeded{ChildEnd::Exited, 0};
constexpr ChildOutcome kTimedOut{ChildEnd::TimedOut};
constexpr ChildOutcome kNotStarted{ChildEnd::NotStarted};

class RunChildTest : public testing::Test {
protected:
    RunChildTest() { SetFake("ZYLD_FAKE_LOG", Log().string()); }

    fs::path Log() const { return sandbox.root() / "tool.log"; }

    // A setting of the fake tool, handed to it in the environment of every request made later.
    void SetFake(const std::string& name, const std::string& value) { fakeSettings[name] = value; }

    // Builds a request with the tool's full path as the program, the sandbox as working folder,
    // and the system environment followed by the settings made so far. It has no input unless the
    // test adds some. Tests that expect a timeout pass a short limit in place of the 30 seconds.
    ChildRequest Fake(std::vector<WString> args, std::int32_t limitMs = 30000) const {
        std::vector<WString> argv{W(test::FakeToolPath())};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildEnvironment environment = SystemChildEnvironment();
        for (const auto& [name, value] : fakeSettings) environment.push_back({name, W(value)});
        return ChildRequest{argv, W(sandbox.root().string()), limitMs, std::nullopt, environment};
    }

    // Reads the log afresh on each call, so the result covers the children that have run up to
    // that moment.
    std::vector<test::ToolRun> Runs() const { return test::ReadToolLog(Log()); }

    Sandbox sandbox;
    std::map<std::string, std::string> fakeSettings;
};

// Tells whether a process is gone. An id that can no longer be opened counts as ended; otherwise a
// wait of zero milliseconds polls the handle, which is signalled once the process has exited.
// SYNCHRONIZE is the right that such a wait needs.
bool HasEnded(DWORD processId) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (process == nullptr) return true;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

TEST_F(RunChildTest, PassesArgumentsExactlyAsTheyAre) {
    // Each entry is one that careless quoting or a shell would alter: blanks, quotes, backslashes
    // before a quote or at the end, an empty argument, and shell characters. %PATH% has to arrive
    // as text, not expanded.
    const std::vector<std::string> args{
        "version", "two words", "\"quoted\"", "trailing\\", "back\\\\\"slash\"",
        "",        "a&b|c>d",   "%PATH%",     "J\xc3\xb6rg"};
    std::vector<WString> wide;
    for (const auto& arg : args) wide.push_back(W(arg));
    SetFake("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    EXPECT_EQ(RunChild(Fake(wide)), kSucceeded);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, args);
    EXPECT_EQ(runs[0].cwd, sandbox.root().string());
}

TEST_F(RunChildTest, RefusesAnArgumentTheCodePageWouldChange) {
    // A fullwidth quote would reach the tool as a real quote and split the argument.
    EXPECT_EQ(RunChild(Fake({u"version", u"a\uff02 -out \uff02b"})), kNotStarted);
    // This expects an ANSI code page without these characters, such as 1252. Code page 65001 can
    // carry them whole.
    EXPECT_EQ(RunChild(Fake({u"version", u"\u65e5\u672c"})), kNotStarted);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(RunChildTest, FeedsTheInputAndClosesIt) {
    ChildRequest request = Fake({u"version"});
    // Quotes, a backslash, a trailing blank and a line break must all arrive byte for byte. A tool
    // that reads to the end of its input could not finish if the input were left open.
    request.input = SecretBytes("secret with \"quotes\" \\ and blanks \n");
    EXPECT_EQ(RunChild(request), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, request.input->view());
}

TEST_F(RunChildTest, WithoutInputTheChildReadsNothing) {
    EXPECT_EQ(RunChild(Fake({u"version"})), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input, "");
}

TEST_F(RunChildTest, LargeInputReachesTheChildWhole) {
    SetFake("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    ChildRequest request = Fake({u"version"});
    // One mebibyte is far more than a pipe usually buffers, so the bytes have to flow while the
    // child runs; its early exit must not cut them short either.
    request.input = SecretBytes(std::string(1 << 20, 'p'));
    EXPECT_EQ(RunChild(request), kSucceeded);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].input.size(), request.input->size());
}

// The child's environment is the request's, whatever this process holds: a configuration or
// module folder of the host's would make the tool load code of someone else's choosing.
TEST_F(RunChildTest, TheChildGetsTheRequestsEnvironmentAlone) {
    // These are set in the test's own process, not in the request, so either of them turning up in
    // the child's log would be a leak.
    sandbox.SetEnv("OPENSSL_CONF", (sandbox.root() / "planted.cnf").string());
    sandbox.SetEnv("OPENSSL_MODULES", sandbox.root().string());
    SetFake("ZYLD_FAKE_PARTIAL", "version");  // records and exits without handing on
    const ChildRequest request = Fake({u"version"});
    EXPECT_EQ(RunChild(request), kSucceeded);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    std::vector<std::string> wanted;
    for (const auto& entry : request.environment) {
        wanted.push_back(entry.name + "=" + test::Utf8(entry.value));
    }
    // Wine adds variables of its own (WINELOADER, WINECONFIGDIR...) to every process it starts.
    std::vector<std::string> given;
    for (const std::string& entry : runs[0].env) {
        if (entry.rfind("WINE", 0) != 0) given.push_back(entry);
    }
    std::sort(wanted.begin(), wanted.end());
    std::sort(given.begin(), given.end());
    // Comparing the whole sorted lists catches a variable that leaked in as well as one that got
    // lost.
    EXPECT_EQ(given, wanted);
}

TEST(SystemChildEnvironment, NamesTheSystemsFolders) {
    wchar_t windows[MAX_PATH];
    const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // Zero means failure; on success the length leaves out the terminator, so it can be used
    // directly as the string's length.
    ASSERT_GT(length, 0u);
    const std::string folder = test::Utf8(WString(reinterpret_cast<const WChar*>(windows), length));
    const ChildEnvironment environment = SystemChildEnvironment();
    const auto value = [&](const char* name) {
        for (const auto& entry : environment) {
            if (entry.name == name) return test::Utf8(entry.value);
        }
        return std::string();
    };
    EXPECT_EQ(value("SystemRoot"), folder);
    EXPECT_EQ(value("windir"), folder);
    // Searching backwards from position 0 is a test for a prefix: System32 has to be the first
    // folder on the path, not just somewhere in it.
    EXPECT_EQ(value("PATH").rfind(folder + "\\System32;", 0), 0u) << value("PATH");
}

TEST_F(RunChildTest, OnlyTheListedHandlesAreInherited) {
    const fs::path probe = sandbox.root() / "zyld-probe";
    test::WriteFile(probe, "probe");
    // The handle is marked inheritable on purpose. A child started with plain handle inheritance
    // would receive it, so its absence shows that the list of handles is enforced.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE handle = ::CreateFileW(probe.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // An inherited handle keeps its value in the child, so the number is enough for the tool to
    // probe for it.
    SetFake("ZYLD_FAKE_PROBE", std::to_string(reinterpret_cast<ULONG_PTR>(handle)));
    EXPECT_EQ(RunChild(Fake({u"version"})), kSucceeded);
    ::CloseHandle(handle);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_TRUE(Runs()[0].extraFds.empty());
}

TEST_F(RunChildTest, AChildPastItsLimitIsEndedWithEverythingItStarted) {
    const fs::path pids = sandbox.root() / "pids";
    SetFake("ZYLD_FAKE_PIDS", pids.string());
    SetFake("ZYLD_FAKE_SPAWN", "version");
    EXPECT_EQ(RunChild(Fake({u"version"}, 2000)), kTimedOut);
    std::ifstream ids(pids);
    int count = 0;
    // Both ids are checked after RunChild has returned, so the whole process tree must be gone by
    // then. The count below keeps the loop from passing on an empty file.
    for (DWORD id = 0; ids >> id; ++count) EXPECT_TRUE(HasEnded(id)) << id;
    EXPECT_EQ(count, 2);  // the tool and the child it started
}

TEST_F(RunChildTest, KeepsWhatAChildWritesWithinItsLimits) {
    const ChildOutput version = ReadChildOutput(Fake({u"version"}), 4096);
    EXPECT_EQ(version.outcome, kSucceeded);
    EXPECT_EQ(version.text.rfind("OpenSSL ", 0), 0u) << version.text;
    // Exactly as much as is wanted is no fault; one byte more is.
    const ChildOutput fits = ReadChildOutput(Fake({u"version"}), version.text.size());
    EXPECT_EQ(fits.outcome, kSucceeded);
    EXPECT_EQ(fits.text, version.text);
    // With a limit of 7 the first seven bytes are kept and the outcome says that there was more.
    const ChildOutput tooLarge = ReadChildOutput(Fake({u"version"}), 7);
    EXPECT_EQ(tooLarge.outcome, ChildOutcome{ChildEnd::OutputTooLarge});
    EXPECT_EQ(tooLarge.text, "OpenSSL");
    const fs::path pids = sandbox.root() / "pids";
    SetFake("ZYLD_FAKE_PIDS", pids.string());
    SetFake("ZYLD_FAKE_SPAWN", "version");
    const ChildOutput hung = ReadChildOutput(Fake({u"version"}, 1000), 4096);
    EXPECT_EQ(hung.outcome, kTimedOut);
    // The timeout applies to captured output as well; nothing was written before the limit, so the
    // text is empty.
    EXPECT_EQ(hung.text, "");
    std::ifstream ids(pids);
    int count = 0;
    for (DWORD id = 0; ids >> id; ++count) EXPECT_TRUE(HasEnded(id)) << id;
    EXPECT_EQ(count, 2);  // the tool and the child it started, both past the limit
    ChildRequest missing = Fake({u"version"});
    missing.argv[0] = W((sandbox.root() / "missing.exe").string());
    EXPECT_EQ(ReadChildOutput(missing, 4096).outcome, kNotStarted);
}

// Whatever ends a child, its outcome says which: the exit status, or the exception that crashed
// it. A process ended from outside has the exit code its killer gave.
TEST_F(RunChildTest, TellsHowAChildEnded) {
    // The value of each setting is the argument that triggers it, so all the requests below can
    // carry the same settings and differ just in their argument; version matches none of them.
    SetFake("ZYLD_FAKE_FAIL", "fail");
    SetFake("ZYLD_FAKE_KILLED", "killed");
    SetFake("ZYLD_FAKE_CRASH", "crash");
    const std::vector<std::pair<WString, ChildOutcome>> cases{
        {u"version", kSucceeded},
        {u"fail", {ChildEnd::Exited, 1}},
        {u"killed", {ChildEnd::Exited, 9}},
        {u"crash", {ChildEnd::Killed, 0xC0000005}},
    };
    for (const auto& [run, outcome] : cases) {
        EXPECT_EQ(RunChild(Fake({run})), outcome) << test::Utf8(run);
    }
    EXPECT_EQ(DescribeKill(0xC0000005), "exception 0xC0000005");
}

TEST_F(RunChildTest, AMissingProgramIsNotStarted) {
    const ChildRequest request{{W((sandbox.root() / "missing.exe").string())},
                               W(sandbox.root().string()),
                               1000,
                               std::nullopt,
                               {}};
    EXPECT_EQ(RunChild(request), kNotStarted);
}

TEST_F(RunChildTest, OnlyAnAbsoluteProgramIsStarted) {
    // The program lies in the current folder of both the parent and the child, where Windows would
    // find a bare name by its usual search. The refusal therefore comes from the name not being
    // absolute.
    const fs::path planted = sandbox.root() / "zyldplanted.exe";
    fs::copy_file(test::FakeToolPath(), planted);
    const fs::path previous = fs::current_path();
    fs::current_path(sandbox.root());
    const auto outcome = RunChild(ChildRequest{
        {u"zyldplanted.exe", u"version"}, W(sandbox.root().string()), 5000, std::nullopt, {}});
    // The folder is restored before the checks, so a failing expectation cannot leave later tests
    // in the sandbox.
    fs::current_path(previous);
    EXPECT_EQ(outcome, kNotStarted);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(RunChildTest, ChildrenRunSideBySideEachWithItsOwnOutcome) {
    SetFake("ZYLD_FAKE_HANG", "hang");
    std::vector<ChildRequest> requests;
    for (int i = 0; i < 40; ++i) {
        // Requests 0, 10, 20 and 30 hang and have 2 seconds; the other 36 have a minute. A timeout
        // must hit its own child alone, and outcomes must come back in the order of the requests.
        const bool hangs = i % 10 == 0;
        requests.push_back(Fake({hangs ? u"hang" : u"version"}, hangs ? 2000 : 60000));
    }
    requests[5].input = SecretBytes("fed");
    const auto outcomes = RunChildren(requests);
    ASSERT_EQ(outcomes.size(), requests.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i], i % 10 == 0 ? kTimedOut : kSucceeded) << i;
    }
    // The children that were ended count too: they had logged their run before they hung.
    EXPECT_EQ(Runs().size(), requests.size());
}

}  // namespace
}  // namespace zyld::platform
