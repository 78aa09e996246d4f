/*
 * Runs a table of texts through ParseToolTime and, where a time is expected, on through Iso8601,
 * so one row checks both the reading and the writing.
 */
#include "host/expiry_time.h"

#include <gtest/gtest.h>

namespace zyld::host {
namespace {

struct TimeCase {
    const char* text;
    const char* iso;  // nullptr: not a time
};

class ToolTime : public testing::TestWithParam<TimeCase> {};

TEST_P(ToolTime, BecomesIso8601OrNothing) {
    const auto time = ParseToolTime(GetParam().text);
    if (GetParam().iso == nullptr) {
        // The streamed part is evaluated only when the check fails, which is when time holds a
        // value, so an empty one is not dereferenced.
        EXPECT_FALSE(time.has_value()) << Iso8601(*time);
    } else {
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(Iso8601(*time), GetParam().iso);
    }
}

// A fraction of a second is dropped (23:59:59.123 gives 23:59:59), and GMT must be there as the
// last word.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToolTime,
    testing::Values(TimeCase{"Dec 20 21:11:35 2036 GMT", "2036-12-20T21:11:35Z"},
                    TimeCase{"Jan  1 00:00:00 2001 GMT", "2001-01-01T00:00:00Z"},
                    TimeCase{"Feb 29 23:59:59.123 2024 GMT", "2024-02-29T23:59:59Z"},
                    TimeCase{"Dec 31 23:59:59 9999 GMT", "9999-12-31T23:59:59Z"},
                    TimeCase{"", nullptr}, TimeCase{"Dez 20 21:11:35 2036 GMT", nullptr},
                    TimeCase{"Dec 20 21:11:35 2036", nullptr},
                    TimeCase{"Dec 20 21:11:35 2036 UTC", nullptr},
                    TimeCase{"Dec 20 24:00:00 2036 GMT", nullptr},
                    TimeCase{"Dec -1 21:11:35 2036 GMT", nullptr},
                    TimeCase{"Dec 20 21:11:35 2036 GMT trailing", nullptr}));

}  // namespace
}  // namespace zyld::host
