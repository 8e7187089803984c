#pragma once
// Wall and processor time of a benchmark step: on a busy machine the processor time
// is the steadier figure.

#include <chrono>
#include <ctime>

namespace qel {

inline double BenchCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct TBenchTimes {
    double wall = 0;
    double cpu = 0;
};

template <class F>
TBenchTimes TimeBenchStep(F&& step) {
    const double c0 = BenchCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), BenchCpuSeconds() - c0};
}

}  // namespace qel
