/*
 * Picks tick steps for automatic axes, tests whether an existing scale has a round one and counts
 * the decimals a step needs. Comparisons allow a small tolerance, because round-off can put a
 * quotient just beside the value meant.
 */
#include "plots/model/RoundAxisStep.h"

#include <cmath>

namespace qel {

namespace {

constexpr Extended Tolerance = 1E-6L;
constexpr int32_t MaxIntervals = 10;
constexpr Extended Mantissas[] = {1, 2, 2.5L, 5};

bool Whole(Extended v) { return std::fabs(v - std::nearbyint(v)) < Tolerance; }

}  // namespace

bool IsRoundStep(Extended step) {
    if (!(step > 0) || !std::isfinite(step)) return false;
    const Extended power = std::pow(10.0L, std::floor(std::log10(step)));
    const Extended m = step / power;
    for (Extended round : Mantissas)
        if (std::fabs(m - round) < Tolerance * round) return true;
    // When the logarithm falls just short of a whole number, the mantissa comes out near 10
    // instead of 1.
    return std::fabs(m - 10) < Tolerance * 10;
}

bool HasRoundStep(Extended min, Extended max, int32_t n) {
    if (n < 1) return false;
    return IsRoundStep((max - min) / n);
}

void RoundStepScale(Extended m0, Extended M0, Extended& min, Extended& max, int32_t& n) {
    if (!(M0 > m0) || !std::isfinite(m0) || !std::isfinite(M0) || !std::isfinite(M0 - m0)) return;
    // From a power of ten below a tenth of the range upwards: the first step that
    // spans the data in at most ten intervals.
    Extended power = std::pow(10.0L, std::floor(std::log10((M0 - m0) / MaxIntervals)) - 1);
    // Data from 1083 to 1157 start at a power of 0.1; step 5 needs 16 intervals, step 10 only 8,
    // giving 1080 to 1160.
    for (int32_t decade = 0; decade < 4; ++decade, power *= 10)
        for (Extended m : Mantissas) {
            const Extended step = m * power;
            // The tolerance keeps a data end lying on a tick from costing an extra interval.
            Extended lo = std::floor(m0 / step + Tolerance), hi = std::ceil(M0 / step - Tolerance);
            if (hi <= lo) hi = lo + 1;
            if (hi - lo > MaxIntervals) continue;
            min = lo * step;
            max = hi * step;
            n = static_cast<int32_t>(hi - lo);
            // Round-off of lo × step must not leave the data outside.
            if (min > m0) min = m0;
            if (max < M0) max = M0;
            return;
        }
}

int32_t DecimalsOfStep(Extended step) {
    step = std::fabs(step);
    if (!(step > 0) || !std::isfinite(step)) return 0;
    Extended scaled = step;
    // A step of 2.5 becomes 25 after one shift, hence 1 decimal; requiring at least 1 stops a tiny
    // step from passing as the whole number 0.
    for (int32_t d = 0; d < 15; ++d, scaled *= 10)
        if (Whole(scaled) && std::nearbyint(scaled) >= 1) return d;
    return 15;
}

}  // namespace qel
