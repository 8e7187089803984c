// Property-plot data of the steam model (SI units inside).
#include <cmath>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/water/WaterPlotEngine.h"

namespace qel {

namespace {

// Supplies the shared water plot engine with what it needs to draw steam property plots: diagram
// limits, unit conversions, the state solver and a routine for the saturation dome. PlotData hands
// a model, built once, to the engine, which works through its function pointers. States are solved
// in mass-based SI, and the conversions to and from the user's units sit at the edges.
constexpr Extended TLow = 280;            // K
constexpr Extended PLow = 5;              // kPa
constexpr Extended DomeEntropy = 4.4298L;  // kJ/kg-K, near the critical point
constexpr Extended DomeCriticalEnthalpy = 2100;
constexpr Extended Tc = SteamCriticalTemperatureK;
constexpr Extended Pc = SteamCriticalPressureKPa;

// Relies on enthalpy, internal energy, entropy and volume having consecutive kind numbers;
// temperature, pressure and quality have no molar form.
bool PerMass(int32_t kind) { return kind >= piEnthalpy && kind <= piVolume; }

void ToUser(int32_t kind, Extended& value) {
    ConvertOutputFromSI(kind, value);
    if (UnitSettings.MolarBasis == 1 && PerMass(kind)) value *= WaterMolarMass;
}
void FromUser(int32_t kind, Extended& value) {
    ConvertInputToSI(kind, value);
    if (UnitSettings.MolarBasis == 1 && PerMass(kind)) value /= WaterMolarMass;
}

// A state that fails to solve adds no point, so a curve may hold fewer points than its loops
// request.
void AddSaturated(const TWaterPlotModel& m, int32_t diagram, int32_t kind, Extended value, bool liquid,
                  std::vector<TPlotPoint>& points) {
    TFluidState st;
    if (SolvePlotPoint(m, kind, value, piQuality, liquid ? 0 : 1, st)) points.push_back(PlotPointOf(diagram, st));
}

// The liquid half runs up to the critical point and the vapour half down from it, so the two join
// in drawing order.
void SteamDome(const TWaterPlotModel& m, int32_t diagram, bool liquid, std::vector<TPlotPoint>& points) {
    points.clear();
    if (diagram == PlotTS || diagram == PlotHS) {
        const TPlotPoint critical{DomeEntropy, diagram == PlotTS ? Tc : DomeCriticalEnthalpy};
        if (liquid) {
            const Extended middle = (TLow + Tc) / 2;
            for (int32_t k = 0; k < 14; ++k) {
                // On T-s, k = 0 gives TLow and k = 13 stops one step short of Tc; on h-s the
                // points start one step above the middle temperature and k = 13 gives Tc.
                const Extended t = diagram == PlotTS ? TLow + k * (Tc - TLow) / 14 : middle + (k + 1) * (Tc - middle) / 14;
                AddSaturated(m, diagram, piTemperature, t, true, points);
            }
            // Entropy steps fill the flat top of the dome, where temperature hardly changes:
            // 3.9798, 4.1298, then 4.2798.
            for (int32_t k = 3; k >= 1; --k) AddSaturated(m, diagram, piEntropy, DomeEntropy - 0.15L * k, true, points);
            points.push_back(critical);
        } else {
            points.push_back(critical);
            for (int32_t k = 1; k <= 3; ++k) AddSaturated(m, diagram, piEntropy, DomeEntropy + 0.2L * k, false, points);
            for (int32_t k = 1; k <= 10; ++k) AddSaturated(m, diagram, piTemperature, Tc - k * (Tc - TLow) / 10, false, points);
        }
        return;
    }
    const bool byPressure = diagram != PlotTV;
    const int32_t nearCount = byPressure ? 4 : 3;
    auto computed = [&](int32_t k) {
        // Equal pressure ratios: k = 0 gives 5 kPa, k = 5 the geometric mean of PLow and Pc.
        if (byPressure) AddSaturated(m, diagram, piPressure, PLow * std::pow(Pc / PLow, k / 10.0L), liquid, points);
        else AddSaturated(m, diagram, piTemperature, TLow + k * (Tc - TLow) / 10, liquid, points);
    };
    auto nearCritical = [&](int32_t k) {
        // Quadratic spacing crowds points towards the critical one: Pc, then 600, 2400 and 5400
        // kPa below it.
        if (byPressure) AddSaturated(m, diagram, piPressure, Pc - 600 * k * k, liquid, points);
        else AddSaturated(m, diagram, piTemperature, Tc - 3 * k * k, liquid, points);
    };
    if (liquid) {
        for (int32_t k = 0; k < 10; ++k) computed(k);
        for (int32_t k = nearCount - 1; k >= 0; --k) nearCritical(k);
    } else {
        for (int32_t k = 0; k < nearCount; ++k) nearCritical(k);
        for (int32_t k = 9; k >= 0; --k) computed(k);
    }
}

const TWaterPlotModel& SteamPlotModel() {
    static const TWaterPlotModel model = [] {
        TWaterPlotModel m{};
        m.TLow = TLow;
        m.TCrit = Tc;
        m.PLow = PLow;
        m.PCrit = Pc;
        m.VCrit = 0.0031059L;
        m.IsobarPoints = 22;
        m.IsobarPointsTV = 12;
        m.HsIsobarStartQuality = 0.4L;
        // Isotherms start above the critical pressure but inside the diagram.
        m.IsothermStartPV = Pc;
        m.IsothermStartPH = 1.5L * Pc;
        m.IsothermStartPHAbove = 1.47L * Pc;
        m.HsQualityHigh = 19857.6L;
        m.HsQualityLow = 1;
        m.QualityLineTop = TLow + 0.95L * (Tc - TLow);
        m.HsDefaultHigh = 19857.6L;
        m.HsDefaultLow = 1;
        m.TvEntropyLow = 5;
        m.TvEntropyHigh = 6.5L;
        m.PvEntropyLow = 5;
        m.PvEntropyHigh = 9.5L;
        m.TsVolumeQuality = 0;
        m.TvEntropyLineFrom = 920;
        m.TvEntropyLineTo = 300;
        // Takes mass-based SI values and, unlike SolveSteamState, converts no units and adds no
        // range warning.
        m.Solve = SolveSteamPairSI;
        m.ToUser = ToUser;
        m.FromUser = FromUser;
        m.Dome = SteamDome;
        return m;
    }();
    return model;
}

}  // namespace

void TSteamNBSFluid::PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count,
                              std::vector<Extended>& xs, std::vector<Extended>& ys) {
    // Kept so that the caller's setting returns after the plot has run with checking off.
    const uint8_t checking = Checking;
    Checking = 0;
    ConvertPropertyUnits = 1;
    WaterModelPlotData(SteamPlotModel(), request, n, values, count, xs, ys);
    Checking = checking;
}

}  // namespace qel
