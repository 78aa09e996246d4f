// Work spread over threads: every item is done exactly once, whatever the number of items, and
// a call that throws stops the work and is thrown to the caller once every thread has stopped.
#include "platform/work_at_once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace zyld::platform {
namespace {

TEST(WorkAtOnce, DoesEveryItemOnce) {
    for (const std::size_t count : {0u, 1u, 63u, 64u, 129u, 1000u, 20000u}) {
        std::vector<std::atomic<int>> done(count);
        WorkAtOnce(count, [&done](std::size_t i) { ++done[i]; });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(done[i].load(), 1) << "item " << i << " of " << count;
        }
    }
}

TEST(WorkAtOnce, ThrowsWhatACallThrewAfterAllStopped) {
    std::atomic<int> running{0};
    const auto work = [&running](std::size_t i) {
        ++running;
        const bool fails = i == 500;
        --running;
        if (fails) throw std::runtime_error("item 500");
    };
    EXPECT_THROW(
        {
            try {
                WorkAtOnce(5000, work);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "item 500");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(running.load(), 0);
}

}  // namespace
}  // namespace zyld::platform
