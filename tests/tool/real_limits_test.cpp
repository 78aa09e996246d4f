// Real limits on real files: a full disk, a file-size limit, a host killed in the middle of a
// creation or of a change of the store, and concurrent creations and store changes of one name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "store/id_import.h"
#include "store/new_id.h"
#include "tests/support/certificates.h"
#include "tests/support/child_process.h"
#include "tests/support/file_faults.h"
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
    return openSsl.CreateSelfSignedID(W(id.string()), test::Secret(password), u"Jane", u"", u"",
                                      u"", u"", false, 0, placement);
}

bool Opens(const fs::path& id, const std::string& password) {
    COpenSsl openSsl;
    return openSsl.CheckPassword(W(id.string()), test::Secret(password)) == 1;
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
        if (probe.ExtractCertificate(W(cert.string()), W(id.string()),
                                     test::Secret(kOldPassword)) != 1) {
            return 10;
        }
        const std::string certificate = test::ReadFile(cert);
        Fill(folder);
        if (Create(id, kNewPassword) == 0) return 11;
        if (!Opens(id, kOldPassword)) return 12;
        fs::remove(cert);
        test::WriteFile(cert, certificate.substr(0, 1));  // what little room there is
        Fill(folder);
        if (probe.ExtractCertificate(W(cert.string()), W(id.string()),
                                     test::Secret(kOldPassword)) != 0) {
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
    sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", log.string());
    sandbox.SetFakeToolVariable("ZYLD_FAKE_HANG", GetParam().run);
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

class StoreRaces : public RealLimits {
protected:
    fs::path Store() const { return sandbox.StoreFolder(); }
    fs::path CertOf(const std::string& file) const {
        return Store() / "Certs" / (fs::path(file).stem().string() + ".cer");
    }

    NewIdOutcome New(const std::string& name, const std::string& password) {
        COpenSsl openSsl;
        NewDigitalId id;
        id.storeFolder = W(Store().string());
        id.fileBase = W(name);
        id.name = W(name);
        id.password = test::Secret(password);
        return AddNewDigitalId(openSsl, id);
    }

    // The ID file and its certificate belong together: the certificate is the ID's own.
    bool IsPair(const std::string& file, const std::string& password) const {
        return fs::exists(CertOf(file)) &&
               test::ReadFile(CertOf(file)) == test::CertificateDer(Store() / file, password);
    }
};

// Four news of one name at once: each adds its own ID under its own name, with its own
// certificate; none is overwritten or removed by another.
TEST_F(StoreRaces, ConcurrentNewsOfOneNameEachAddTheirOwnId) {
    New("Same", "first");  // the store and its certificate folder exist
    fs::remove_all(Store());
    fs::create_directories(Store());
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> news;
    for (int i = 0; i < 4; ++i) {
        news.push_back(test::StartChild([&, i] {
            char go = 0;
            ::close(start[1]);
            if (::read(start[0], &go, 1) < 0) return 99;
            const NewIdOutcome outcome = New("Same", "password " + std::to_string(i));
            if (outcome.status != NewIdOutcome::Status::Added) return 98;
            const std::string name = fs::path(test::Utf8(outcome.idPath)).stem().string();
            return name == "Same" ? 0 : std::stoi(name.substr(4));
        }));
    }
    ::close(start[0]);
    ::close(start[1]);  // all start at once
    std::set<int> numbers;
    for (int i = 0; i < 4; ++i) {
        const int number = test::WaitForChild(news[i]);
        ASSERT_LT(number, 4) << i;
        EXPECT_TRUE(numbers.insert(number).second) << "two news took number " << number;
        const std::string file =
            number == 0 ? "Same.pfx" : "Same0" + std::to_string(number) + ".pfx";
        EXPECT_TRUE(IsPair(file, "password " + std::to_string(i))) << file;
    }
    EXPECT_TRUE(test::StagedFilesIn(Store()).empty());
}

// An import that plans to replace nothing, then waits at its prompt while a new makes an ID of
// the same name, places nothing: the new ID stays with its certificate.
TEST_F(StoreRaces, AnImportReplacesNoIdMadeWhileItWaited) {
    const fs::path source = sandbox.root() / "Jane.pfx";
    test::MakeIdFile(source, u"Imported Jane", u"imported");
    const auto target = PlanImport(W(Store().string()), W(source.string()));
    ASSERT_TRUE(target);
    ASSERT_FALSE(target->replacesId);
    COpenSsl openSsl;
    const auto certificate =
        ReadIdCertificate(openSsl, W(source.string()), test::Secret(u"imported"));
    ASSERT_TRUE(certificate);

    ASSERT_EQ(New("Jane", "made meanwhile").status, NewIdOutcome::Status::Added);
    EXPECT_EQ(InstallDigitalId(*target, W(source.string()), certificate->path()),
              ImportResult::IdExists);
    EXPECT_TRUE(IsPair("Jane.pfx", "made meanwhile"));
    EXPECT_TRUE(test::StagedFilesIn(Store()).empty());
}

// While a call lives, the certificate it read into a temporary file is its own: another call's
// sweep of the temporary folder leaves it.
TEST_F(StoreRaces, AnImportsTemporaryCertificateOutlivesAnotherCallsSweep) {
    const fs::path source = sandbox.root() / "Jane.pfx";
    test::MakeIdFile(source, u"Jane", u"imported");
    COpenSsl openSsl;
    const auto certificate =
        ReadIdCertificate(openSsl, W(source.string()), test::Secret(u"imported"));
    ASSERT_TRUE(certificate);
    { const COpenSsl another; }
    EXPECT_EQ(test::ReadFile(test::Utf8(certificate->path())),
              test::CertificateDer(source, "imported"));
}

// An ID of the store that cannot be read whole (here: larger than any ID) cannot be put back, so
// an import that would replace it replaces nothing, even when its certificate could follow.
TEST_F(StoreRaces, AnImportKeepsAnIdItCouldNotPutBack) {
    const fs::path source = sandbox.root() / "Alice.pfx";
    test::MakeIdFile(source, u"New Alice", u"new");
    fs::create_directories(Store() / "Certs");
    const std::string oversized((1 << 20) + 1, 'x');
    test::WriteFile(Store() / "Alice.pfx", oversized);
    const auto target = PlanImport(W(Store().string()), W(source.string()));
    ASSERT_TRUE(target && target->replacesId);
    COpenSsl openSsl;
    const auto certificate = ReadIdCertificate(openSsl, W(source.string()), test::Secret(u"new"));
    ASSERT_TRUE(certificate);
    // The certificate's place is taken: it cannot follow the ID.
    fs::create_directories(CertOf("Alice.pfx"));
    EXPECT_EQ(InstallDigitalId(*target, W(source.string()), certificate->path()),
              ImportResult::Failed);
    EXPECT_EQ(test::ReadFile(Store() / "Alice.pfx"), oversized);
    EXPECT_TRUE(test::StagedFilesIn(Store()).empty());
}

struct StoreKill {
    const char* name;
    bool import;  // else a new
};

void PrintTo(const StoreKill& c, std::ostream* os) { *os << c.name; }

class StoreChangeKilled : public StoreRaces, public testing::WithParamInterface<StoreKill> {
protected:
    // In a child that dies at its number-th call of the durable-file layer (never, for 0): the
    // number of calls made when it lived.
    int Change(int killAt) {
        return test::RunInChild([&] {
            test::FileCallPlan plan;
            plan.KillAtCall(killAt);
            bool done = false;
            if (GetParam().import) {
                done = InstallDigitalId(*m_target, W(m_source.string()), m_certificate->path()) ==
                       ImportResult::Installed;
            } else {
                done = New("K", "new").status == NewIdOutcome::Status::Added;
            }
            return done ? static_cast<int>(plan.CallsMade().size()) : -1;
        });
    }

    fs::path m_source;
    std::optional<ImportTarget> m_target;
    std::optional<TempFile> m_certificate;
    std::optional<COpenSsl> m_openSsl;
};

// Killed at any call of the layer, an import --replace or a new leaves the store, once the next
// call has begun, with the old pair or the new one: never an ID with another's certificate or an
// ID without one, never a file of its own.
TEST_P(StoreChangeKilled, LeavesTheOldPairOrTheNewOne) {
    m_source = sandbox.root() / "K.pfx";
    test::MakeIdFile(m_source, u"New K", u"new");
    if (GetParam().import) {
        test::AddStoreId(Store(), "K.pfx", u"Old K", u"old");
        m_target = PlanImport(W(Store().string()), W(m_source.string()));
        ASSERT_TRUE(m_target && m_target->replacesId);
        m_openSsl.emplace();
        auto certificate =
            ReadIdCertificate(*m_openSsl, W(m_source.string()), test::Secret(u"new"));
        ASSERT_TRUE(certificate);
        m_certificate.emplace(std::move(*certificate));
    }
    const auto pair = [&] {
        return std::pair{fs::exists(Store() / "K.pfx") ? test::ReadFile(Store() / "K.pfx") : "",
                         fs::exists(CertOf("K.pfx")) ? test::ReadFile(CertOf("K.pfx")) : ""};
    };
    const auto before = pair();
    const int calls = Change(0);
    ASSERT_GT(calls, 0);
    for (int killAt = 1; killAt <= calls; ++killAt) {
        fs::remove(Store() / "K.pfx");
        fs::remove(CertOf("K.pfx"));
        if (GetParam().import) {
            test::WriteFile(Store() / "K.pfx", before.first);
            test::WriteFile(CertOf("K.pfx"), before.second);
        }
        EXPECT_EQ(Change(killAt), -SIGKILL) << killAt;
        { const COpenSsl next; }
        const auto now = pair();
        const bool old = now == before;
        EXPECT_TRUE(old || IsPair("K.pfx", "new")) << "killed at call " << killAt;
        EXPECT_TRUE(test::StagedFilesIn(Store()).empty()) << killAt;
        EXPECT_TRUE(test::StagedFilesIn(Store() / "Certs").empty()) << killAt;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, StoreChangeKilled,
                         testing::Values(StoreKill{"ImportReplacing", true},
                                         StoreKill{"New", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zyld
