#include "platform/work_at_once.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zyld::platform {
namespace {

// Items are handed out in runs of this many, so that a thread the system holds back leaves its
// share to the others without every item costing a hand-out.
constexpr std::size_t kItemsPerTake = 16;
// Fewer items per thread than this are done faster by one thread than by starting more.
constexpr std::size_t kLeastItemsPerThread = 64;
constexpr unsigned kMostThreads = 8;

class SharedWork {
public:
    SharedWork(std::size_t count, const std::function<void(std::size_t)>& work)
        : m_count(count), m_work(work) {}

    // Takes runs of items until none are left or a call failed.
    void Take() {
        for (;;) {
            const std::size_t first = m_next.fetch_add(kItemsPerTake);
            if (first >= m_count || m_failed.load()) return;
            const std::size_t end = std::min(m_count, first + kItemsPerTake);
            try {
                for (std::size_t i = first; i < end; ++i) m_work(i);
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                if (!m_failure) m_failure = std::current_exception();
                m_failed = true;
                return;
            }
        }
    }

    void ThrowFailure() const {
        if (m_failure) std::rethrow_exception(m_failure);
    }

private:
    const std::size_t m_count;
    const std::function<void(std::size_t)>& m_work;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex;
    std::exception_ptr m_failure;
};

unsigned HelperThreads(std::size_t count) {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t useful = count / kLeastItemsPerThread;
    return static_cast<unsigned>(std::min<std::size_t>({processors, kMostThreads, useful})) -
           (useful > 0 ? 1 : 0);
}

}  // namespace

void WorkAtOnce(std::size_t count, const std::function<void(std::size_t)>& work) {
    SharedWork shared(count, work);
    std::vector<std::thread> helpers;
    const unsigned wanted = HelperThreads(count);
    helpers.reserve(wanted);
    for (unsigned i = 0; i < wanted; ++i) {
        // A thread the system cannot start leaves its share to the ones that run.
        try {
            helpers.emplace_back([&shared] { shared.Take(); });
        } catch (const std::system_error&) {
            break;
        }
    }
    shared.Take();
    for (std::thread& helper : helpers) helper.join();
    shared.ThrowFailure();
}

}  // namespace zyld::platform
