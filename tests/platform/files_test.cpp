/*
 * Checks which paths ReadWholeFile reads and which it turns down, under a limit of 16 bytes. Each
 * table row builds one thing in a fresh sandbox and hands back its path, and the single test body
 * reads that path and compares the result with the row's content.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/device_node.h"
#include "tests/support/sandbox.h"

namespace zyld::platform {
namespace {

using test::Sandbox;
using test::W;

constexpr std::uint64_t kLimit = 16;

// The make member is a plain function pointer, so the lambdas in the table cannot capture
// anything. An empty path from it means that the thing could not be made, and the test is skipped.
struct ReadCase {
    const char* name;
    // Makes what stands at the path; returns the path.
    std::string (*make)(const Sandbox&);
    // An empty string stands for an empty file that was read; nullopt means that nothing was
    // returned.
    std::optional<std::string> content;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

std::string Regular(const Sandbox& sandbox, const std::string& bytes) {
    const auto path = sandbox.root() / "file";
    test::WriteFile(path, bytes);
    return path.string();
}

class BoundedRead : public testing::TestWithParam<ReadCase> {};

// Every case returns at once: nothing is waited on and nothing is read without end.
TEST_P(BoundedRead, TakesOnlyRegularFilesWithinTheLimit) {
    // Has to outlive the read, since the path made below lies inside it.
    Sandbox sandbox;
    const std::string path = GetParam().make(sandbox);
    if (path.empty()) GTEST_SKIP() << test::kNoDeviceNodes;
    EXPECT_EQ(ReadWholeFile(W(path), kLimit), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BoundedRead,
    testing::Values(
        ReadCase{"Empty", [](const Sandbox& s) { return Regular(s, ""); }, ""},
        ReadCase{"AtTheLimit", [](const Sandbox& s) { return Regular(s, std::string(16, 'x')); },
                 std::string(16, 'x')},
        ReadCase{"OverTheLimit", [](const Sandbox& s) { return Regular(s, std::string(17, 'x')); },
                 std::nullopt},
        ReadCase{"Missing", [](const Sandbox& s) { return (s.root() / "none").string(); },
                 std::nullopt},
        ReadCase{"Folder", [](const Sandbox& s) { return s.root().string(); }, std::nullopt},
        ReadCase{"Fifo",
                 [](const Sandbox& s) {
                     // No one opens this fifo for writing, so an ordinary blocking open for
                     // reading would hang the test.
                     const auto path = (s.root() / "fifo").string();
                     ::mkfifo(path.c_str(), 0600);
                     return path;
                 },
                 std::nullopt},
        ReadCase{"EndlessDevice",
                 [](const Sandbox& s) {
                     // The device yields bytes without end, so a loop that reads until the end of
                     // the file would not finish.
                     const auto path = s.root() / "zero";
                     return test::MakeDeviceNode(path, test::Device::Zero) ? path.string()
                                                                           : std::string();
                 },
                 std::nullopt},
        ReadCase{"LinkToARegularFile",
                 [](const Sandbox& s) {
                     const auto link = s.root() / "link";
                     // The target is created first, while the arguments are evaluated. Its 6 bytes
                     // are within the limit, so the row shows that the link is followed.
                     std::filesystem::create_symlink(Regular(s, "linked"), link);
                     return link.string();
                 },
                 "linked"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zyld::platform
