// Calls the headless exports many times in one process and prints how the heap and the resident
// memory grow between the first thousand calls and the last: a call must leave nothing behind,
// not even in the environment's storage (RANDFILE is set by every call).
// Usage: memory_bench [CALLS]
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/sandbox.h"
#include "zyldsign/exports.h"

namespace {

using zyld::test::W;

// Resident memory of this process in kilobytes.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::max(2000L, std::atol(argv[1])) : 20000;
    zyld::test::Sandbox sandbox;
    sandbox.InstallRealTool();
    // A missing digital ID: the call prepares its workspace and random-state file and runs no
    // tool, so that many calls take little time.
    const auto missing = W((sandbox.root() / "missing.pfx").string());
    const auto call = [&] {
        if (ZYLDVALIDATE(missing.c_str(), u"password") != 0) std::abort();
    };
    constexpr long kWarmUp = 1000;
    for (long i = 0; i < kWarmUp; ++i) call();
    const std::size_t heapBefore = HeapInUse();
    const long residentBefore = ResidentKb();
    for (long i = kWarmUp; i < calls; ++i) call();
    const long grown = static_cast<long>(HeapInUse()) - static_cast<long>(heapBefore);
    std::printf(
        "ZYLDVALIDATE, %ld calls: heap in use grew %ld bytes (%.3f per call) after the "
        "first %ld; resident memory %ld kB -> %ld kB\n",
        calls, grown, static_cast<double>(grown) / static_cast<double>(calls - kWarmUp), kWarmUp,
        residentBefore, ResidentKb());
    return 0;
}
