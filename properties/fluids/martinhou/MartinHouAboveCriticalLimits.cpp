#include "properties/fluids/martinhou/MartinHouAboveCriticalLimits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"
#include "properties/fluids/kernel/martinhou/MartinHouCompressedLiquid.h"
#include "properties/fluids/kernel/martinhou/MartinHouNearCritical.h"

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

// Where each fluid's model holds next to its critical point, measured against the
// fluid's published equation of state on the rows of the reference tables
// (compressed-supercritical-MartinHou.csv, near-critical-MartinHou.csv) and on a grid
// four times finer between them: the equation of state's volume within 3.5 % and its
// enthalpy along isobars and isotherms within the figure the fluids help states, up
// to the reduced density vc/v densityMax (0: as dense as the range goes) and from the
// reduced slope stiffnessMin of its isotherm on (MartinHouNearCritical.h), from
// equationFromInTc of Tc; its cp (and the speed of sound that cp/cv gives) within
// 10 % from the slope specHeatStiffnessMin and up to vc/v specHeatDensityMax; the
// compressed liquid up to liquidEndInTc of Tc, the reference tables' last row below
// Tc (R407C to 340 K, where its saturated liquid ends). R410A's equation has no
// single root in its range above Pc. For R134a, ammonia, R22, propane and n-butane
// the limits were set again against the program's own Helmholtz fluids on a grid far
// finer than the rows (MartinHouTwinGridTest), where the deviation between rows is not
// the straight line between theirs: R134a's volume was 6 % off at a slope of 0.013,
// ammonia's vapour cp 16 % at 0.30, R22's cp 12 % at 0.30 to 0.52, propane's volume
// 3.7 % at 0.12 to 0.22 and its cp (and n-butane's) 12 to 25 % at vc/v 1.06 to 1.28.
// Ammonia's volume is within 4.9 % (its stated figure). No fluid is answered flatter
// than a slope of 0.03: the volume's error grows as its inverse.
struct TNearCriticalLimits {
    int32_t dataSet;
    Extended densityMax, stiffnessMin, equationFromInTc, liquidEndInTc, specHeatStiffnessMin, specHeatDensityMax;
};
constexpr TNearCriticalLimits kNearCriticalLimits[] = {
    {1, 1.6L, 0.03L, 1, 0.945L, 0.1L, 1.1L},         // R11
    {2, 1.55L, 0.4L, 1, 0.945L, 0.42L, 1.1L},        // R12
    {3, 1.6L, 0.4L, 1.0005L, 0.945L, 0.5L, 1.6L},    // R13
    {4, 1.6L, 0.6L, 1, 0.945L, 0.63L, 1.4L},         // R14
    {5, 1.65L, 0.1L, 1, 0.945L, 0.6L, 1.1L},         // R22
    {6, 1.6L, 0.25L, 1, 0.945L, 0.5L, 1.2L},         // R114
    {9, 1.38L, 0.03L, 1.0005L, 0.945L, 0.15L, 1.1L}, // R134a
    {10, 1.5L, 0.2L, 1, 0.945L, 0.41L, 0.5L},        // ammonia
    {11, 1.6L, 0.15L, 1, 0.945L, 0.3L, 1.2L},        // R123
    {15, 1.55L, 0.29L, 1, 0.945L, 0.3L, 1.04L},      // propane
    {18, 1.55L, 0.05L, 1.0005L, 0.945L, 0.3L, 1.05L}, // n-butane
    {20, 1.3L, 0.03L, 1.002L, 0.945L, 0.3L, 1.3L},   // R141b
    {21, 1.35L, 0.4L, 1, 0.9462L, 0.42L, 0.5L},      // R407C (340 K)
    {22, 1.0L, 1.0L, 1, 0.943L, 1.05L, 0.5L},        // R410A
    {23, 1.5L, 0.05L, 1.0005L, 0.945L, 0.06L, 0.8L}, // R404A
};
// Every other fluid (R500, R502, a user fluid): the narrowest of the limits above.
constexpr TNearCriticalLimits NearCriticalLimitsWithoutReference{0, 1.3L, 0.6L, 1.002L, 0.943L, 1.05L, 0.5L};

const TNearCriticalLimits& NearCriticalLimitsOf(int32_t dataSet) {
    for (const TNearCriticalLimits& limits : kNearCriticalLimits)
        if (limits.dataSet == dataSet) return limits;
    return NearCriticalLimitsWithoutReference;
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
    const TNearCriticalLimits& near = NearCriticalLimitsOf(dataSet);
    const Extended Tc = record[martinhou::mhTc];
    limits.LiquidEnd = near.liquidEndInTc * Tc;
    // A blend's liquid ends where its saturated liquid does (R407C at 340 K).
    const Extended saturatedEnd = dataSet >= 1 && dataSet <= martinhou::MartinHouBuiltinSets
                                      ? martinhou::BuiltinLatentHeatLimit(dataSet)
                                      : 0;
    if (saturatedEnd > 0) limits.LiquidEnd = std::min(limits.LiquidEnd, saturatedEnd);
    limits.SaturatedEnd = saturatedEnd;
    limits.DensityMax = near.densityMax;
    limits.StiffnessMin = near.stiffnessMin;
    limits.SpecHeatStiffnessMin = near.specHeatStiffnessMin;
    limits.SpecHeatDensityMax = near.specHeatDensityMax;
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
        k.AboveCritical.EquationFrom = std::max(kept.temperature, near.equationFromInTc * Tc);
        k.AboveCritical.AcentricFactor = kept.acentricFactor;
        martinhou::MartinHouBuildAboveCriticalGrid(k, kept.grid);
    }
    limits.EquationFrom = std::max(kept.temperature, near.equationFromInTc * Tc);
    limits.AcentricFactor = kept.acentricFactor;
    limits.Grid = &kept.grid;
    return limits;
}

TFault NearCriticalFault(martinhou::TMartinHouContext& k, bool blend, const std::string& fluid) {
    using namespace martinhou;
    const TMartinHouRefusal refusal = k.Refusal;
    const auto kPa = [](Extended psia) { return Formatted(psia / PsiaPerKPaEnglishModels); };
    if (k.Status == mhTwoStates) {
        const auto state = [&](Extended T, Extended P) { return Kelvin(T, false) + " K and " + kPa(P) + " kPa"; };
        return TFault(ErrTwoStates, {fluid, state(refusal.T1, refusal.P1), state(refusal.T2, refusal.P2)});
    }
    if (k.Status == mhNearCriticalLiquid)
        return TFault(ErrNearCriticalLiquid, {fluid, Kelvin(refusal.T, false), kPa(refusal.P)});
    if (k.Status == mhOtherRoot)
        return TFault(ErrOtherEquationRoot, {fluid, Kelvin(refusal.T, false), kPa(refusal.P)});
    k.Status = mhOk;
    // The temperatures of the isobar around the one refused between which the model
    // has no state; without one, just above the liquid's end.
    const Extended Tc = k.Tc(), LiquidEnd = k.AboveCritical.LiquidEnd;
    const Extended T = refusal.T > 0 ? refusal.T : LiquidEnd + 1e-4L * Tc;
    Extended T1 = 0, T2 = 0;
    MartinHouFailingInterval(k, blend, false, refusal.P, T, T1, T2);
    // (The liquid ends a search's tolerance past LiquidEnd: PastLiquidEnd.)
    const bool fromLiquidEnd = refusal.P > k.c(mhPc) && T1 <= LiquidEnd * (1 + 2e-5L);
    // A band that reaches past the range ends at its top: a temperature beyond it is
    // refused for the range.
    const Extended TMax = k.AboveCritical.TMax;
    if (T2 > TMax)
        return TFault(fromLiquidEnd ? ErrNearCriticalStateToTop : ErrNearCriticalEquationToTop,
                      {fluid, kPa(refusal.P), Kelvin(T1, false), Kelvin(TMax, false)});
    return TFault(fromLiquidEnd ? ErrNearCriticalState : ErrNearCriticalEquation,
                  {fluid, kPa(refusal.P), Kelvin(T1, false), Kelvin(T2, true)});
}

std::optional<TFault> NearCriticalSpecHeatFault(martinhou::TMartinHouContext& k, bool blend,
                                                const std::string& property, const std::string& fluid,
                                                const martinhou::TMartinHouStateValues& st) {
    using namespace martinhou;
    if (st.x < 0.001L && property == "IsentropicIndex" && k.AboveCritical.Set())
        return TFault(ErrLiquidIsentropicIndex, {fluid});
    if (MartinHouSpecHeatHolds(k, st)) return std::nullopt;
    Extended T1 = 0, T2 = 0;
    MartinHouFailingInterval(k, blend, true, st.P, st.T, T1, T2);
    const auto kPa = [](Extended psia) { return Formatted(psia / PsiaPerKPaEnglishModels); };
    // A band that reaches past the range ends at its top.
    const Extended TMax = k.AboveCritical.TMax;
    const std::string end = T2 > TMax ? "its range's top, " + Kelvin(TMax, false) + " K" : Kelvin(T2, true) + " K";
    return TFault(ErrNearCriticalSpecHeat, {property, fluid, kPa(st.P), Kelvin(T1, false) + " K to " + end});
}

}  // namespace qel
