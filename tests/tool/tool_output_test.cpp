/*
 * Tests the two checks on what a tool run printed: whether the bytes are one whole DER SEQUENCE,
 * and whether there are enough of them to be worth using. The DER cases pair a handmade header
 * with filler content, so only the tag, the length and the total size decide the result.
 */
#include "tool/tool_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyld {
namespace {

struct DerCase {
    const char* name;
    std::string bytes;
    bool complete;
};

void PrintTo(const DerCase& c, std::ostream* os) { *os << c.name; }

// A header containing a zero byte must come as a string with an explicit size, as a plain literal
// would end at that byte.
std::string Der(std::string header, std::size_t contentBytes) {
    return header + std::string(contentBytes, 'x');
}

class DerOutput : public testing::TestWithParam<DerCase> {};

// A run's output counts only when its outer SEQUENCE announces exactly the bytes that are there.
TEST_P(DerOutput, IsCompleteOnlyWhenTheOuterLengthCoversItExactly) {
    EXPECT_EQ(IsCompleteDer(GetParam().bytes), GetParam().complete);
}

// In "TwoLengthBytes", 0x82 announces two length bytes, 0x01 0x00 make 256, and 256 content bytes
// follow. Four length bytes are the most accepted: the five-byte form is refused although its
// value also fits. "BelowTenBytes" is consistent too, but its 2 + 7 = 9 bytes are too few.
INSTANTIATE_TEST_SUITE_P(
    Lengths, DerOutput,
    testing::Values(
        DerCase{"Empty", "", false}, DerCase{"TagAlone", "\x30", false},
        DerCase{"ShortForm", Der("\x30\x08", 8), true},
        DerCase{"ShortFormOneShort", Der("\x30\x09", 8), false},
        DerCase{"ShortFormOneOver", Der("\x30\x07", 8), false},
        DerCase{"BelowTenBytes", Der("\x30\x07", 7), false},
        DerCase{"NotASequence", Der("\x31\x08", 8), false},
        DerCase{"OneLengthByte", Der("\x30\x81\xc8", 200), true},
        DerCase{"OneLengthByteOneShort", Der("\x30\x81\xc8", 199), false},
        DerCase{"TwoLengthBytes", Der(std::string("\x30\x82\x01\x00", 4), 256), true},
        DerCase{"TwoLengthBytesLowByteWrong", Der(std::string("\x30\x82\x01\x00", 4), 257), false},
        DerCase{"TwoLengthBytesHighByteWrong", Der(std::string("\x30\x82\x02\x00", 4), 256), false},
        DerCase{"ThreeLengthBytes", Der(std::string("\x30\x83\x01\x00\x00", 5), 65536), true},
        DerCase{"FourLengthBytes", Der(std::string("\x30\x84\x00\x00\x01\x00", 6), 256), true},
        DerCase{"FiveLengthBytes", Der(std::string("\x30\x85\x00\x00\x00\x01\x00", 7), 256), false},
        DerCase{"IndefiniteLength", Der(std::string("\x30\x80", 2), 8) + std::string(2, '\0'),
                false},
        DerCase{"LengthBytesMissing", std::string("\x30\x84\x00", 3), false}),
    [](const auto& param) { return std::string(param.param.name); });

// Held in a buffer of exactly its size, so that a read past the length bytes shows under the
// address sanitizer.
TEST(DerOutputBounds, ReadsNoLengthByteThatIsNotThere) {
    // The header promises four length bytes and only one follows.
    const std::vector<char> bytes{'\x30', '\x84', '\x00'};
    EXPECT_FALSE(IsCompleteDer(std::string_view(bytes.data(), bytes.size())));
}

// The filler is no DER, so this check goes by size alone.
TEST(UsableOutput, StartsAtTenBytes) {
    EXPECT_FALSE(IsUsableOutput(std::string(9, 'x')));
    EXPECT_TRUE(IsUsableOutput(std::string(10, 'x')));
}

}  // namespace
}  // namespace zyld
