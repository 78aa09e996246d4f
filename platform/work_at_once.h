#pragma once

#include <cstddef>
#include <functional>

namespace zyld::platform {

// Calls work(i) for every i below count, on several threads at once when there are enough items
// for the threads to pay, and returns when every call has returned. The calls must not depend on
// one another. The first exception a call throws is thrown here, once all threads have stopped;
// the items no thread got to are then left undone.
void WorkAtOnce(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace zyld::platform
