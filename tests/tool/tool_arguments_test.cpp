// Which tools read their arguments as UTF-8 when told so, from what they print for "version".
#include "tool/tool_arguments.h"

#include <gtest/gtest.h>

namespace zyld {
namespace {

TEST(ToolArguments, OpenSslSinceOneOneZeroReadsUtf8) {
    EXPECT_TRUE(
        VersionReadsUtf8("OpenSSL 3.0.20 27 Jan 2026 (Library: OpenSSL 3.0.20 27 Jan 2026)\n"));
    EXPECT_TRUE(VersionReadsUtf8("OpenSSL 1.1.1w  11 Sep 2023\n"));
    EXPECT_TRUE(VersionReadsUtf8("OpenSSL 1.1.0l  10 Sep 2019\n"));
    EXPECT_TRUE(VersionReadsUtf8("OpenSSL 3.4.0 22 Oct 2024\n"));
    EXPECT_FALSE(VersionReadsUtf8("OpenSSL 1.0.2u  20 Dec 2019\n"));
    EXPECT_FALSE(VersionReadsUtf8("OpenSSL 0.9.8zh 3 Dec 2015\n"));
    EXPECT_FALSE(VersionReadsUtf8("LibreSSL 3.8.2\n"));
    EXPECT_FALSE(VersionReadsUtf8("OpenSSL \n"));
    EXPECT_FALSE(VersionReadsUtf8(""));
}

}  // namespace
}  // namespace zyld
