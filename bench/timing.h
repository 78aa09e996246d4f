/*
 * Times a piece of work on the steady clock and picks the median of repeated measurements.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace zyld::bench {

// Wall-clock seconds that the work took.
inline double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one value; an even count gives the upper middle one.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace zyld::bench
