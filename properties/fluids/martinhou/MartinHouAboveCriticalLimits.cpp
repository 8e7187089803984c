#include "properties/fluids/martinhou/MartinHouAboveCriticalLimits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include "core/errors/MessageIds.h"
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"
#include "properties/fluids/kernel/martinhou/MartinHouCompressedLiquid.h"

namespace qel {

namespace {

using PropertyUnitFactors::PsiaPerKPaEnglishModels;
using PropertyUnitFactors::RankinePerKelvin;
using TRecordKey = std::array<double, martinhou::MartinHouCurrentElements>;

struct TKeptTemperature {
    TRecordKey record;
    Extended TMax = 0;
    Extended temperature = 0;
    Extended acentricFactor = 0;
    martinhou::TMartinHouAboveCriticalGrid grid;  // of the limits with that temperature
};

// The reduced density vc/v up to which each fluid's equation of state keeps its
// volume above Pc within 3.5 % of the fluid's published equation of state (the states
// of compressed-supercritical-MartinHou.csv among the reference tables), and its h
// within the figure the fluids help states; 0: as dense as the range goes. R410A's
// equation has no single root in its range above Pc.
struct TDensityLimit {
    int32_t dataSet;
    Extended densityMax;
};
constexpr TDensityLimit kDensityLimits[] = {
    {1, 0},       // R11
    {2, 1.55L},   // R12: +3.4 % at 1.60
    {3, 0},       // R13
    {4, 0},       // R14
    {5, 1.72L},   // R22: v holds, but h's rise along an isobar falls 12 kJ/kg short at 1.87
    {6, 1.65L},   // R114: +4.0 % at 1.70
    {9, 1.35L},   // R134a: +3.6 % at 1.44
    {10, 1.5L},   // ammonia: +5.8 % at 1.61
    {11, 1.6L},   // R123: +3.2 % at 1.65
    {15, 1.58L},  // propane: +3.1 % at 1.62
    {18, 1.58L},  // n-butane: +3.1 % at 1.61
    {20, 1.68L},  // R141b: +4.0 % at 1.72
    {21, 1.15L},  // R407C: +6.3 % at 1.21
    {23, 1.52L},  // R404A: +4.9 % at 1.60
};
// Every other fluid: the lowest of a pure fluid's limits above.
constexpr Extended DensityLimitWithoutReference = 1.35L;

Extended DensityLimitOf(int32_t dataSet) {
    for (const TDensityLimit& limit : kDensityLimits)
        if (limit.dataSet == dataSet) return limit.densityMax;
    return DensityLimitWithoutReference;
}

// By data set; a user fluid's slot is read again when its file is, so the record
// itself is the key.
std::map<int32_t, TKeptTemperature> KeptTemperatures;

std::string Formatted(Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 4}); }

// A temperature in R as K to 0.01 K, rounded so that the range said holds no state:
// down at its start, up at its end.
std::string Kelvin(Extended rankine, bool up) {
    const Extended hundredths = rankine / RankinePerKelvin * 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>((up ? std::ceil(hundredths - 1e-6L) : std::floor(hundredths + 1e-6L)) / 100));
    return text;
}

}  // namespace

martinhou::TMartinHouAboveCriticalLimits MartinHouAboveCriticalLimitsOf(int32_t dataSet, const double* record,
                                                                        const TMartinHouRange& range) {
    martinhou::TMartinHouAboveCriticalLimits limits;
    limits.TMin = range.TMin * RankinePerKelvin;
    limits.TMax = range.TMax * RankinePerKelvin;
    limits.PMax = range.PMax * PsiaPerKPaEnglishModels;
    limits.LiquidEnd = martinhou::LiquidAboveCriticalEndInTc * record[martinhou::mhTc];
    // A blend's liquid ends where its saturated liquid does (R407C at 340 K).
    const Extended saturatedEnd = dataSet >= 1 && dataSet <= martinhou::MartinHouBuiltinSets
                                      ? martinhou::BuiltinLatentHeatLimit(dataSet)
                                      : 0;
    if (saturatedEnd > 0) limits.LiquidEnd = std::min(limits.LiquidEnd, saturatedEnd);
    limits.DensityMax = DensityLimitOf(dataSet);
    TRecordKey key{};
    std::copy(record, record + key.size(), key.begin());
    TKeptTemperature& kept = KeptTemperatures[dataSet];
    // Compared bit by bit: a record that holds a NaN is still the same record.
    if (std::memcmp(kept.record.data(), key.data(), sizeof key) != 0 || kept.TMax != limits.TMax ||
        kept.temperature <= 0) {
        martinhou::TMartinHouContext k;
        k.DataSet = dataSet;
        k.C = record;
        kept.record = key;
        kept.TMax = limits.TMax;
        // Scanned beyond the range where the range ends early, so that the message can
        // say where the equation's single root begins (R410A: past its 500 K).
        const Extended top = std::max(limits.TMax, 1.6L * record[martinhou::mhTc]);
        kept.temperature = martinhou::MartinHouSingleRootTemperature(k, top, limits.PMax);
        kept.acentricFactor = martinhou::MartinHouAcentricFactor(k);
        k.AboveCritical = limits;
        k.AboveCritical.EquationFrom = kept.temperature;
        k.AboveCritical.AcentricFactor = kept.acentricFactor;
        martinhou::MartinHouBuildAboveCriticalGrid(k, kept.grid);
    }
    limits.EquationFrom = kept.temperature;
    limits.AcentricFactor = kept.acentricFactor;
    limits.Grid = &kept.grid;
    return limits;
}

TFault NearCriticalFault(martinhou::TMartinHouContext& k, const std::string& fluid) {
    using namespace martinhou;
    const TMartinHouRefusal refusal = k.Refusal;
    const auto kPa = [](Extended psia) { return Formatted(psia / PsiaPerKPaEnglishModels); };
    if (k.Status == mhTwoStates) {
        const auto state = [&](Extended T, Extended P) { return Kelvin(T, false) + " K and " + kPa(P) + " kPa"; };
        return TFault(ErrTwoStates, {fluid, state(refusal.T1, refusal.P1), state(refusal.T2, refusal.P2)});
    }
    if (k.Status == mhNearCriticalLiquid)
        return TFault(ErrNearCriticalLiquid, {fluid, Kelvin(refusal.T, false), kPa(refusal.P)});
    k.Status = mhOk;
    const Extended from = MartinHouEquationFromAt(k, refusal.P);
    return TFault(ErrNearCriticalState,
                  {fluid, kPa(refusal.P), Kelvin(k.AboveCritical.LiquidEnd, false), Kelvin(from, true)});
}

}  // namespace qel
