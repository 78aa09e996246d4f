// What loading the module costs a host that only checks a password: fresh processes that dlopen
// the module and call ZYLDVALIDATE once, against fresh processes that make the same tool runs
// directly, and against ones that load the dialogs' module (and with it Qt) as well, as every
// host did when the module linked Qt. Prints the time and the resident memory each adds.
// Usage: load_bench [ROUNDS]   (default 30; the three kinds take turns in every round)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "tests/support/sandbox.h"
#include "zyldsign/exports.h"

namespace {

using zyld::bench::Median;
namespace fs = zyld::test::fs;

struct Run {
    double seconds = 0;
    double residentMb = 0;
};

// One fresh process, timed from its start to its end, and the peak resident memory it reports.
Run Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0) std::exit(1);
    Run run;
    int status = 0;
    run.seconds = zyld::bench::Seconds([&] {
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::waitpid(child, &status, 0);
    });
    ::close(output[1]);
    char text[64] = {};
    const ssize_t got = ::read(output[0], text, sizeof text - 1);
    ::close(output[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0) {
        std::fprintf(stderr, "load_bench: %s %s failed\n", args[0].c_str(), args[1].c_str());
        std::exit(1);
    }
    run.residentMb = std::atof(text) / 1024.0;
    return run;
}

struct Kind {
    const char* name;
    std::vector<std::string> args;
    std::vector<Run> runs;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    const std::string probe = (bin / "load_probe").string();
    const std::string module = ZYLD_BENCH_MODULE;
    const std::string dialogs = ZYLD_BENCH_DIALOGS;

    zyld::test::Sandbox sandbox;
    sandbox.InstallRealTool();
    const fs::path work = sandbox.root() / "work";
    fs::create_directories(work);
    const std::string id = (work / "id.pfx").string();
    const zyld::WString wideId = zyld::test::W(id);
    if (ZYLDCREATE(wideId.c_str(), u"bench password", u"Bench", u"", u"", u"", u"", 0, 0) != 0) {
        std::fprintf(stderr, "load_bench: could not create the digital ID\n");
        return 1;
    }

    std::vector<Kind> kinds{
        {"bare tool runs", {probe, "bare", zyld::test::RealToolPath(), work.string(), id}, {}},
        {"module", {probe, "module", module, id}, {}},
        {"module and dialogs", {probe, "dialogs", module, dialogs, id}, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Kind& kind : kinds) kind.runs.push_back(Spawn(kind.args));
    }

    const auto median = [](const Kind& kind, double Run::*field) {
        std::vector<double> values;
        for (const Run& run : kind.runs) values.push_back(run.*field);
        return Median(values);
    };
    const double bareMs = median(kinds[0], &Run::seconds) * 1000;
    const double bareMb = median(kinds[0], &Run::residentMb);
    std::printf("%-20s %9s %9s %12s %12s   (medians of %d fresh processes each)\n", "", "ms",
                "RSS MB", "added ms", "added MB", rounds);
    for (const Kind& kind : kinds) {
        const double ms = median(kind, &Run::seconds) * 1000;
        const double mb = median(kind, &Run::residentMb);
        std::printf("%-20s %9.2f %9.2f %12.2f %12.2f\n", kind.name, ms, mb, ms - bareMs,
                    mb - bareMb);
    }
    const double addedMs = median(kinds[1], &Run::seconds) * 1000 - bareMs;
    const double addedMb = median(kinds[1], &Run::residentMb) - bareMb;
    std::printf("goal for the module: at most 2 ms and 2 MB above the bare runs: %s\n",
                addedMs <= 2 && addedMb <= 2 ? "met" : "NOT met");
    return 0;
}
