// Round tick steps of automatic scales: ticks a step of 1, 2, 2.5 or 5 times a power
// of ten apart, so that an axis reads 1080, 1100, 1120 and never 1075, 1115, 1155.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

// True for 1, 2, 2.5 and 5 times a power of ten (within 1E-6 of it).
bool IsRoundStep(Extended step);

// True when the n intervals of min..max are of a round step.
bool HasRoundStep(Extended min, Extended max, int32_t n);

// The scale of data m0 < M0 on the smallest round step that needs at most 10
// intervals: min and max are multiples of the step around the data and n their
// count. Nothing changes for data that are not finite or not increasing.
void RoundStepScale(Extended m0, Extended M0, Extended& min, Extended& max, int32_t& n);

// The decimals that show every multiple of step exactly (0 to 15).
int32_t DecimalsOfStep(Extended step);

}  // namespace qel
