// The mode of an extracted certificate follows the user's file-creation mask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/sandbox.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

// A certificate is meant to be handed out: it is readable as the user's defaults say.
TEST(CertificateMode, IsTheUsersDefault) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    COpenSsl openSsl;
    const fs::path id = sandbox.root() / "id.pfx";
    const fs::path out = sandbox.root() / "out.cer";
    ASSERT_EQ(openSsl.CreateSelfSignedID(W(id.string()), test::Secret(u"pw"), u"Jane", u"", u"",
                                         u"", u"", false, 0),
              0);
    for (const auto& [mask, perms] :
         {std::pair{mode_t{022}, fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read | fs::perms::others_read},
          std::pair{mode_t{077}, fs::perms::owner_read | fs::perms::owner_write}}) {
        fs::remove(out);
        const mode_t before = ::umask(mask);
        const int extracted =
            openSsl.ExtractCertificate(W(out.string()), W(id.string()), test::Secret(u"pw"));
        ::umask(before);
        EXPECT_EQ(extracted, 1);
        EXPECT_EQ(fs::status(out).permissions(), perms) << mask;
    }
}

}  // namespace
}  // namespace zyld
