#pragma once
// Rates of the benchmarks that time single calls: the best of three rounds, so that
// a round disturbed by other work on the machine does not count.

#include <chrono>

namespace qel {

// Calls per second of body, which makes calls calls, in its fastest of three rounds.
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

}  // namespace qel
