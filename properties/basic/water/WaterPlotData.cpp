// Property-plot data of the fast water model (English units inside).
#include <cmath>
#include "core/units/PropertyUnits.h"
#include "properties/basic/water/WaterCorrelations.h"
#include "properties/basic/water/WaterFluid.h"
#include "properties/basic/water/WaterPlotEngine.h"

namespace qel {

namespace {

// Both lower limits are in the model's English units, and the computed part of each dome half
// begins at one of them.
constexpr Extended TLow = 40;  // F
constexpr Extended PLow = 1;   // psia

// The converters take the kind code negated, as SolveWaterState also passes it. The molar mass
// goes along for the user's unit settings.
void ToUser(int32_t kind, Extended& value) { ConvertOutputFromEnglish(-kind, value, WaterMolarMass); }
void FromUser(int32_t kind, Extended& value) { ConvertInputToEnglish(-kind, value, WaterMolarMass); }

// Points towards the critical point that the correlations cannot reach: (abscissa,
// ordinate) of the liquid half (ending at the critical point) and of the vapour half
// (starting there).
struct TFixedDome {
    std::vector<TPlotPoint> Liquid, Vapour;
};

// Temperatures are in °F and pressures in psia. Each liquid list ends with the point that begins
// the vapour list, for example (1.058, 705.44) on T-s, so the two halves meet without a gap.
TFixedDome FixedDome(int32_t diagram) {
    switch (diagram) {
        case PlotTS:
            return {{{0.9365L, 680}, {0.9719L, 695}, {1.058L, 705.44L}},
                    {{1.058L, 705.44L}, {1.1063L, 704}, {1.163L, 695}, {1.2086L, 680}}};
        case PlotHS:
            return {{{1.058L, 890}}, {{1.058L, 890}, {1.1063L, 951.37L}, {1.163L, 1020.34L}, {1.2086L, 1067.08L}}};
        case PlotTV:
            return {{{0.03204L, 688}, {0.03662L, 700}, {0.05078L, 705.44L}},
                    {{0.05078L, 705.44L}, {0.07519L, 700}, {0.09799L, 688}}};
        case PlotPV:
            return {{{0.03037L, 2708.6L}, {0.03662L, 3094.3L}, {0.05078L, 3200}},
                    {{0.05078L, 3200}, {0.07519L, 3094.3L}, {0.11117L, 2708.6L}}};
        // Serves P-h. The engine has already turned away unknown diagram tags before the dome is
        // asked for.
        default:
            return {{{758.5L, 2708.6L}, {822.4L, 3094.3L}, {906, 3200}},
                    {{906, 3200}, {995.2L, 3094.3L}, {1068.5L, 2708.6L}}};
    }
}

// Joins twelve solved saturation states to the fixed points near the critical point. The ordinate
// that the diagram uses, pressure or temperature, is stepped; h-s steps temperature.
void WaterDome(const TWaterPlotModel& m, int32_t diagram, bool liquid, std::vector<TPlotPoint>& points) {
    const bool byPressure = diagram == PlotPV || diagram == PlotPH;
    std::vector<TPlotPoint> computed;
    // Dividing by 12 while k ends at 11 stops one step short of the critical point, where the
    // fixed points take over. Pressures rise by a constant factor: with PLow = 1, k = 6 gives the
    // square root of PCrit.
    for (int32_t k = 0; k < 12; ++k) {
        TFluidState st;
        const bool ok = byPressure
                            ? SolvePlotPoint(m, piPressure, std::exp(k * std::log(m.PCrit / m.PLow) / 12) * m.PLow,
                                             piQuality, liquid ? 0 : 1, st)
                            : SolvePlotPoint(m, piTemperature, m.TLow + k * (m.TCrit - m.TLow) / 12, piQuality,
                                             liquid ? 0 : 1, st);
        if (ok) computed.push_back(PlotPointOf(diagram, st));
    }
    const TFixedDome fixed = FixedDome(diagram);
    if (liquid) {
        // The liquid half climbs to the critical point.
        points = computed;
        points.insert(points.end(), fixed.Liquid.begin(), fixed.Liquid.end());
    } else {
        // The vapour half starts at the critical point and descends, so the computed states,
        // solved upwards, are appended in reverse.
        points = fixed.Vapour;
        points.insert(points.end(), computed.rbegin(), computed.rend());
    }
}

const TWaterPlotModel& WaterPlotModel() {
    // Built once, on the first call, and shared by later requests, so it must stay constant.
    static const TWaterPlotModel model = [] {
        TWaterPlotModel m{};
        m.TLow = TLow;
        m.TCrit = WaterCriticalTemperatureF;
        m.PLow = PLow;
        m.PCrit = WaterCriticalPressurePsia;
        m.VCrit = 0.05078L;
        m.IsobarPoints = 12;
        m.IsobarPointsTV = 18;
        m.HsIsobarStartQuality = 0.2L;
        m.IsothermStartPV = 3200;
        m.IsothermStartPH = 4800;
        m.IsothermStartPHAbove = 4704;
        m.HsQualityHigh = 2880;
        m.HsQualityLow = 0.1L;
        m.QualityLineTop = 0.95L * WaterCriticalTemperatureF;
        m.HsDefaultHigh = 2880;
        m.HsDefaultLow = 0.1L;
        m.TvEntropyLow = 1.195L;
        m.TvEntropyHigh = 1.553L;
        m.PvEntropyLow = 1.195L;
        m.PvEntropyHigh = 2.63L;
        m.TsVolumeQuality = 1e-4L;
        // Zero makes SecondFamily step pressure instead of temperature for constant entropy on
        // T-v.
        m.TvEntropyLineFrom = 0;
        m.TvEntropyLineTo = 0;
        m.Solve = SolveWaterPairEnglish;
        m.ToUser = ToUser;
        m.FromUser = FromUser;
        m.Dome = WaterDome;
        return m;
    }();
    return model;
}

}  // namespace

void TWaterFluid::PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count,
                           std::vector<Extended>& xs, std::vector<Extended>& ys) {
    // Checking is zero while the engine solves its points, and the caller's value is put back
    // afterwards.
    const uint8_t checking = Checking;
    Checking = 0;
    WaterModelPlotData(WaterPlotModel(), request, n, values, count, xs, ys);
    Checking = checking;
}

}  // namespace qel
