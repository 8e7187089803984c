#pragma once
// Rates of the benchmarks that time single calls: processor time, in the best of three
// rounds, so that a round disturbed by other work on the machine does not count.

#include "bench/BenchTimer.h"

namespace qel {

// Calls per second of processor time of body, which makes calls calls, in its fastest
// of three rounds.
template <class Body>
double BestCallsPerSecond(int calls, Body body) {
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const double rate = calls / TimeBenchStep(body).cpu;
        if (rate > best) best = rate;
    }
    return best;
}

}  // namespace qel
