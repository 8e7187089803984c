// Timing of the benchmarks: the best rate of three runs of a body.
#pragma once
#include <chrono>

namespace qel::bench {

// Calls per second of the fastest of three runs of body, which makes calls calls.
template <class Body>
double BestCallsPerSecond(int calls, Body body) {
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double rate = calls / seconds;
        if (rate > best) best = rate;
    }
    return best;
}

}  // namespace qel::bench
