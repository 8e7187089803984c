// The states a Martin-Hou fluid answers for. Its correlations are fits: below the
// triple point (or the lowest temperature a record was fitted from) there is no
// vapour to speak of, far above the critical point the heat-capacity polynomial
// runs off, and beyond a few critical pressures the saturated-liquid model of the
// compressed liquid and the vapour fit stop meaning anything. A state outside its
// fluid's range gets the family's range message instead of a number.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "core/base/Types.h"
#include "core/errors/Fault.h"

namespace qel {

// Temperatures in K, pressures in kPa.
struct TMartinHouRange {
    Extended TMin = 0, TMax = 0, PMin = 0, PMax = 0;
};

// Pressure limits of every Martin-Hou fluid: PMax is this many critical pressures;
// PMin the pressure at which a vapour at TMax fills the largest free volume (v - b =
// 1e5 ft3/lbm) the equation of state takes, below which its volume terms are clamped.
inline constexpr Extended MartinHouPressureLimitInPc = 3;
inline constexpr Extended MartinHouLargestFreeVolume = 1e5L;

// The range of a data set whose coefficient record is given (elements 0..65): a
// built-in set by its table; a user fluid (set 63 and above) by its critical point.
TMartinHouRange MartinHouRangeOf(int32_t dataSet, const double* record);

// The message ranges: "TMin < T [K] < TMax" and "PMin < P [kPa] < PMax".
std::string MartinHouTemperatureRangeText(const TMartinHouRange& range);
std::string MartinHouPressureRangeText(const TMartinHouRange& range);

// ErrTemperatureRange (with the range and the temperature) when T in R lies outside
// the range, ErrPressureRange (with the range) when P in psia does. Not-a-number lies
// outside every range.
std::optional<TFault> MartinHouTemperatureFault(const TMartinHouRange& range, Extended rankine);
std::optional<TFault> MartinHouPressureFault(const TMartinHouRange& range, Extended psia);

// ErrBlendSaturationRange (with the limit and the temperature in K) for a saturated,
// two-phase or compressed-liquid state (quality at most 1) of a built-in blend above
// the temperature its latent heat was fitted to: its saturated liquid is formed from
// the vapour at the bubble pressure, which its record no longer has there.
std::optional<TFault> MartinHouSaturatedStateFault(int32_t dataSet, Extended rankine, Extended quality);

}  // namespace qel
