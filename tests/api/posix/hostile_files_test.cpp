// Files that are no regular files, where the exports read or write: FIFOs and endless devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/device_node.h"
#include "tests/support/sandbox.h"
#include "zyldsign/exports.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const char16_t* kPassword = u"pa ss";

enum class Where { RegistryFile, IdFile, CertificateOutput };

struct HostileCase {
    const char* name;
    Where where;
    // Puts something that is no regular file at the path; false when it cannot be made.
    bool (*arrange)(const fs::path& path);
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

bool Fifo(const fs::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }
bool EndlessDevice(const fs::path& path) { return test::MakeDeviceNode(path, test::Device::Zero); }
bool RandomDevice(const fs::path& path) { return test::MakeDeviceNode(path, test::Device::Random); }

class HostileFiles : public testing::TestWithParam<HostileCase> {
protected:
    HostileFiles() { sandbox.InstallRealTool(); }

    std::u16string Path(const char* name) const { return W((sandbox.root() / name).string()); }

    int32_t Create(const std::u16string& path) {
        return ZYLDCREATE(path.c_str(), kPassword, u"Jane", u"", u"", u"", u"", 0, 0);
    }

    Sandbox sandbox;
};

// Each call returns at once with the file's usual result: a missing registry key (the tool is
// then found on the search path), an unreadable digital ID, a certificate not written.
TEST_P(HostileFiles, AreRefusedWithoutWaitingOrReadingWithoutEnd) {
    const auto id = Path("id.pfx");
    ASSERT_EQ(Create(id), 0);
    const fs::path hostile = sandbox.root() / "hostile";
    if (!GetParam().arrange(hostile)) GTEST_SKIP() << test::kNoDeviceNodes;
    const auto path = W(hostile.string());
    switch (GetParam().where) {
        case Where::RegistryFile:
            sandbox.SetEnv("ZYLDSIGN_REGISTRY", hostile.string());
            EXPECT_EQ(ZYLDVALIDATE(id.c_str(), kPassword), 1);
            break;
        case Where::IdFile:
            EXPECT_EQ(ZYLDVALIDATE(path.c_str(), kPassword), 0);
            EXPECT_EQ(ZYLDEXPORT(Path("id.cer").c_str(), path.c_str(), kPassword), 0);
            break;
        case Where::CertificateOutput:
            EXPECT_EQ(ZYLDEXPORT(path.c_str(), id.c_str(), kPassword), 0);
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(hostile)));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFiles,
    testing::Values(HostileCase{"RegistryFifo", Where::RegistryFile, Fifo},
                    HostileCase{"RegistryEndless", Where::RegistryFile, EndlessDevice},
                    HostileCase{"IdFifo", Where::IdFile, Fifo},
                    HostileCase{"IdEndless", Where::IdFile, EndlessDevice},
                    HostileCase{"IdRandom", Where::IdFile, RandomDevice},
                    HostileCase{"CertificateOutputFifo", Where::CertificateOutput, Fifo},
                    HostileCase{"CertificateOutputDevice", Where::CertificateOutput,
                                EndlessDevice}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zyld
