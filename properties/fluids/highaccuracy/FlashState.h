// The program's side of the flash solver of the high-accuracy fluids: the last state
// computed (in the user's units and basis), its reuse, the range test of the inputs
// and the unit conversions around the solver.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include "core/base/Types.h"
#include "core/errors/Fault.h"

namespace qel {

class THighAccuracyFluid;

// Entries 1..7: T, P, h, u, s, v, x of the last state (by input kind); entry 10 the
// SubstanceIndex of the fluid that computed it; 0, 8 and 9 unused. All 999 after a
// failed computation.
extern std::array<Extended, 11> FlashStateCache;
inline constexpr Extended FlashFailureValue = 999;

// Fills FlashStateCache with the state of the two inputs (user units) and sets
// ErrorCode. Refused inputs (count, kinds, range, non-finite values) leave the cache
// as it was; a state that cannot be computed leaves 999 in every entry. The cache is
// reused only for the same fluid, the same values of a pair other than T-P and the
// same unit settings.
void FlashState(THighAccuracyFluid& fluid, int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2,
                Extended value1, Extended value2);

// The range test of one input in SI units: 137 for a temperature outside TMin..TMax,
// 140 for a pressure outside 1E-6..PMax, 143 and 144 for values below zero.
std::optional<TFault> InputRangeFault(const THighAccuracyFluid& fluid, int32_t kind, Extended value);

// Forgets the cached state; registered with the compile and the unit-system change.
void ClearFlashStateCache();
void InstallFlashStateCacheResets();

}  // namespace qel
