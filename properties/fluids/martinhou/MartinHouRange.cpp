#include "properties/fluids/martinhou/MartinHouRange.h"

#include <algorithm>
#include <iterator>
#include "core/errors/MessageIds.h"
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"
#include "properties/fluids/kernel/martinhou/MartinHouContext.h"

namespace qel {

namespace {

using PropertyUnitFactors::PsiaPerKPaEnglishModels;
using PropertyUnitFactors::RankinePerKelvin;

struct TTemperatureLimits {
    int32_t dataSet;
    Extended TMin, TMax;  // K
};

// The lowest temperature is the fluid's triple point, or the lowest temperature its
// record was fitted from where that lies higher (the records derived from reference
// equations for ammonia, R123, propane, n-butane, R141b and the blends), and 200 K
// (-100 F) for the blends. The highest is 600 K, up to which every record's
// ideal-gas heat capacity still rises with temperature (R114's levels off near 580 K),
// and 500 K for the zeotropic blends, whose records were fitted up to there.
constexpr TTemperatureLimits kLimits[] = {
    {1, 162.68L, 600},   // R11, triple point
    {2, 116.10L, 600},   // R12, triple point
    {3, 92.0L, 600},     // R13, triple point
    {4, 89.54L, 600},    // R14, triple point
    {5, 115.73L, 600},   // R22, triple point
    {6, 180.63L, 600},   // R114, triple point
    {7, 200, 600},       // R500, azeotropic blend
    {8, 200, 600},       // R502, azeotropic blend
    {9, 169.85L, 600},   // R134a, triple point
    {10, 200, 600},      // ammonia: fitted from 200 K (triple point 195.5 K)
    {11, 200, 600},      // R123: fitted from 200 K (triple point 166 K)
    {15, 180, 600},      // propane: fitted from 180 K (triple point 85.5 K)
    {18, 200, 600},      // n-butane: fitted from 200 K (triple point 134.9 K)
    {20, 220, 600},      // R141b: fitted from 220 K (triple point 169.7 K)
    {21, 200, 500},      // R407C
    {22, 200, 500},      // R410A
    {23, 200, 500},      // R404A
};

// A user fluid's file says nothing of its range: from a quarter of its critical
// temperature (no built-in fluid has its triple point lower) to 600 K or 1.6 times
// the critical temperature, whichever is higher.
constexpr Extended UserTMinInTc = 0.25L, UserTMaxInTc = 1.6L, UserTMaxFloor = 600;

std::string Formatted(Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 4}); }

// The message compares in the message's units with a relative slack of 1e-9, so that
// a limit given in other units is not refused for its last digit.
bool Within(Extended value, Extended low, Extended high) {
    constexpr Extended slack = 1e-9L;
    return value >= low * (1 - slack) && value <= high * (1 + slack);
}

}  // namespace

TMartinHouRange MartinHouRangeOf(int32_t dataSet, const double* record) {
    const Extended TcK = record[martinhou::mhTc] / RankinePerKelvin;
    TMartinHouRange range;
    const auto* found = std::find_if(std::begin(kLimits), std::end(kLimits),
                                     [&](const TTemperatureLimits& l) { return l.dataSet == dataSet; });
    if (found != std::end(kLimits)) {
        range.TMin = found->TMin;
        range.TMax = found->TMax;
    } else {
        range.TMin = UserTMinInTc * TcK;
        range.TMax = std::max(UserTMaxFloor, UserTMaxInTc * TcK);
    }
    const Extended PMinPsia = record[martinhou::mhGasConstant] * range.TMax * RankinePerKelvin / MartinHouLargestFreeVolume;
    range.PMin = PMinPsia / PsiaPerKPaEnglishModels;
    range.PMax = MartinHouPressureLimitInPc * record[martinhou::mhPc] / PsiaPerKPaEnglishModels;
    return range;
}

std::string MartinHouTemperatureRangeText(const TMartinHouRange& range) {
    return Formatted(range.TMin) + " < T [K] < " + Formatted(range.TMax);
}

std::string MartinHouPressureRangeText(const TMartinHouRange& range) {
    return Formatted(range.PMin) + " < P [kPa] < " + Formatted(range.PMax);
}

std::optional<TFault> MartinHouTemperatureFault(const TMartinHouRange& range, Extended rankine) {
    const Extended kelvin = rankine / RankinePerKelvin;
    if (Within(kelvin, range.TMin, range.TMax)) return std::nullopt;
    return TFault(ErrTemperatureRange, {MartinHouTemperatureRangeText(range), Formatted(kelvin) + " K"});
}

std::optional<TFault> MartinHouPressureFault(const TMartinHouRange& range, Extended psia) {
    if (Within(psia / PsiaPerKPaEnglishModels, range.PMin, range.PMax)) return std::nullopt;
    return TFault(ErrPressureRange, {MartinHouPressureRangeText(range)});
}

std::optional<TFault> MartinHouSaturatedStateFault(int32_t dataSet, Extended rankine, Extended quality) {
    const Extended limit = dataSet >= 1 && dataSet <= martinhou::MartinHouBuiltinSets
                               ? martinhou::BuiltinLatentHeatLimit(dataSet)
                               : 0;
    if (limit <= 0 || quality > 1 || rankine <= limit * (1 + 1e-12L)) return std::nullopt;
    return TFault(ErrBlendSaturationRange, {Formatted(limit / RankinePerKelvin), Formatted(rankine / RankinePerKelvin)});
}

}  // namespace qel
