#include "solver/newton/VariableSizes.h"
#include <algorithm>
#include <cmath>

namespace qel {

namespace {

constexpr Extended kDifferenceFraction = 1E-5L;

bool IsFiniteSize(Extended x) { return x != 0 && std::fabs(x) < InfiniteValue; }

}  // namespace

Extended BoundsSize(const TVariableRecord& v) {
    Extended size = 0;
    for (const Extended bound : {v.Lower, v.Upper})
        if (IsFiniteSize(bound)) size = std::max(size, std::fabs(bound));
    return size > 0 ? size : 1;
}

Extended DifferenceStep(const TVariableRecord& v, Extended x) {
    // A value that settles far below its guess (1E-7 from a guess of 1) is differenced
    // on its own size; one near 0 on NearZeroFraction of the guess size.
    const Extended nearZero = NearZeroFraction * GuessSize(v);
    // Written as the value's own change, so that the step is what the value takes.
    return std::fabs(x) <= nearZero ? kDifferenceFraction * nearZero : x * 1.00001L - x;
}

}  // namespace qel
