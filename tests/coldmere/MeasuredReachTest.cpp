// The (T, P) routines of the library against the reference equations of its fluids, in
// the gas, the liquid and next to the critical point: each state is taken in its phase
// and answered within the figures the help states for its fluid and region
// (coldmere.html, Accuracy), or refused with a text that says why.
//
// The references: the states of the published equations in the reference tables
// (ColdmereReferenceStates.h), and the program's own high-accuracy fluids, which
// evaluate the published equations of state of the same substances (Span and Wagner's
// carbon dioxide, IAPWS-95 water, ...) apart from the library's code, on a grid of each
// fluid's gas, liquid and supercritical states.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "ColdmereReferenceStates.h"
#include "ExportArguments.h"
#include "ProgramFluidCalls.h"
#include "coldmere/BuiltInMembers.h"
#include "coldmere/ExportCalls.h"
#include "coldmere/LibraryState.h"
#include "coldmere/MeasuredReach.h"
#include "core/functions/BuiltinFluids.h"
#include "core/functions/Substances.h"
#include "support/QelTest.h"

namespace coldmere::test {
namespace {

struct TAnswer {
    bool answered = false;
    std::string text;  // S after a refused call
    double v = NAN, h = NAN, cp = NAN, w = NAN;
};

double Call(const char* function, const std::string& fluid, const std::vector<long double>& inputs,
            std::string& text) {
    return CallFunction(function, fluid, inputs, text);
}

// What a model gets for the state (T, P): its volume, enthalpy, cp and speed of sound,
// each ErrorValue where refused.
TAnswer Ask(const std::string& fluid, double T, double P) {
    TAnswer a;
    a.v = Call("VTP", fluid, {T, P}, a.text);
    std::string text;
    a.h = Call("HGTP", fluid, {T, P}, text);
    a.cp = Call("CPGas", fluid, {T, P}, text);
    a.w = a.v == ErrorValue ? ErrorValue : Call("SoundVelocity", fluid, {T, a.v, P}, text);
    a.answered = a.v != ErrorValue;
    return a;
}

// The library's critical point and range, as its exports give them.
struct TLimits {
    double Tc, Pc, TMin, TMax, PMax;
};

TLimits LimitsOf(const std::string& fluid) {
    std::string text;
    return {Call("Tck", fluid, {0}, text), Call("Pck", fluid, {0}, text), Call("TMin", fluid, {0}, text),
            Call("TMax", fluid, {0}, text), Call("PMax", fluid, {0}, text)};
}

// A reference state: T, P and what the reference equation gives there (NAN: none).
struct TState {
    double T, P, rho, h, cp, w;
    std::string source;
    int phase = -1;  // the reference's own phase (TRegion), -1 where it is the table's single phase
};

enum TRegion { Gas, Liquid, Supercritical, Band };
const char* RegionName(int r) {
    static const char* names[] = {"gas", "liquid", "supercritical", "band"};
    return names[r];
}

// The band next to the critical point, in the library's own reduced T and P: nothing
// is answered there but by argon, ethylene and air, which warn.
constexpr double BandTLow = 0.97, BandTHigh = 1.07, BandP = 0.8;
bool WarnedInBand(const std::string& fluid) { return fluid == "R740" || fluid == "R1150" || fluid == "R729"; }
bool GasRefusedNextToDewLine(const std::string& fluid) { return fluid == "R717" || fluid == "R744"; }

// Largest deviations: density and cp and speed of sound relative, h along an isotherm
// from the state of lowest pressure answered there (J/kg).
struct TDeviations {
    int answered = 0, refused = 0, energyRefused = 0, derivativeRefused = 0;
    double rho = 0, h = 0, cp = 0, w = 0;
    std::string worstRho, worstCp, firstRefusal;
};

struct TFigures {
    const char* fluid;
    TRegion region;
    double rho, h, cp, w;  // per cent, kJ/kg, per cent, per cent; NAN: not stated
};

// The states of one fluid from one reference, and where the library's answers lie.
class TMeasurement {
public:
    explicit TMeasurement(std::string fluid) : fluid_(std::move(fluid)), limits_(LimitsOf(fluid_)) {}

    void Add(const TState& s) { states_.push_back(s); }

    std::map<int, TDeviations> Measure() {
        std::map<int, TDeviations> out;
        // h along each isotherm from its answered state of lowest pressure.
        std::map<double, std::pair<double, double>> anchors;  // T: (h library, h reference)
        std::sort(states_.begin(), states_.end(),
                  [](const TState& a, const TState& b) { return a.T < b.T || (a.T == b.T && a.P < b.P); });
        for (const TState& s : states_) {
            const int region = RegionOf(s);
            // Between the library's saturation curve and the reference's the two put
            // the state in different phases.
            if (s.phase >= 0 && region != Band && s.phase != region) continue;
            TDeviations& d = out[region * 100 + Bucket(s)];
            const TAnswer a = Ask(fluid_, s.T, s.P);
            if (!a.answered) {
                ++d.refused;
                if (d.firstRefusal.empty()) d.firstRefusal = a.text;
                refusals_.push_back({region, s, a.text});
                continue;
            }
            ++d.answered;
            answers_.push_back({region, s, a});
            const std::string where = s.source + " T=" + std::to_string(s.T) + " P=" + std::to_string(s.P);
            const double rho = std::fabs(1 / (a.v * s.rho) - 1);
            if (rho > d.rho) {
                d.rho = rho;
                d.worstRho = where;
            }
            if (a.cp == ErrorValue || a.w == ErrorValue) ++d.derivativeRefused;
            if (a.h == ErrorValue) ++d.energyRefused;
            if (!std::isnan(s.cp) && a.cp != ErrorValue && std::fabs(a.cp / s.cp - 1) > d.cp) {
                d.cp = std::fabs(a.cp / s.cp - 1);
                d.worstCp = where;
            }
            if (!std::isnan(s.w) && a.w != ErrorValue) d.w = std::max(d.w, std::fabs(a.w / s.w - 1));
            if (!std::isnan(s.h) && a.h != ErrorValue) {
                auto anchor = anchors.find(s.T);
                if (anchor == anchors.end())
                    anchors[s.T] = {a.h, s.h};
                else
                    d.h = std::max(d.h, std::fabs((a.h - anchor->second.first) - (s.h - anchor->second.second)));
            }
        }
        return out;
    }

    int Bucket(const TState& s) const {
        return bucketed_ ? static_cast<int>(std::floor(s.T / limits_.Tc * 20)) : 0;
    }
    bool bucketed_ = false;

    int RegionOf(const TState& s) const {
        const double t = s.T / limits_.Tc, p = s.P / limits_.Pc;
        if (t >= BandTLow && t <= BandTHigh && p >= BandP) return Band;
        if (s.T >= limits_.Tc) return Supercritical;
        return IsLiquid(s) ? Liquid : Gas;
    }

    const TLimits& Limits() const { return limits_; }
    const std::string& Fluid() const { return fluid_; }

    struct TRefusal {
        int region;
        TState state;
        std::string text;
    };
    struct TAnswered {
        int region;
        TState state;
        TAnswer answer;
    };
    const std::vector<TRefusal>& Refusals() const { return refusals_; }
    const std::vector<TAnswered>& Answers() const { return answers_; }

private:
    // The library's own phase: above its bubble pressure a liquid.
    bool IsLiquid(const TState& s) const {
        std::string text;
        return s.P >= Call("PBubT", fluid_, {s.T}, text);
    }

    std::string fluid_;
    TLimits limits_;
    std::vector<TState> states_;
    std::vector<TRefusal> refusals_;
    std::vector<TAnswered> answers_;
};

// The program's high-accuracy fluid of each library fluid it has.
struct TPair {
    const char* fluid;
    int32_t substance;
};
constexpr TPair Pairs[] = {
    {"R744", qel::fluid::CarbonDioxide}, {"R728", qel::fluid::Nitrogen}, {"R732", qel::fluid::Oxygen},
    {"R50", qel::fluid::Methane},        {"R170", qel::fluid::Ethane},   {"R1270", qel::fluid::Propylene},
    {"R600a", qel::fluid::Isobutane},    {"R600", qel::fluid::NButaneHa}, {"R290", qel::fluid::PropaneHa},
    {"R152a", qel::fluid::R152a},        {"R23", qel::fluid::R23},       {"RC318", qel::fluid::RC318},
    {"R22", qel::fluid::R22Ha},          {"R134a", qel::fluid::R134aHa}, {"R717", qel::fluid::AmmoniaHa},
    {"R718", qel::fluid::SteamIAPWS},    {"R740", qel::fluid::Argon},    {"R1150", qel::fluid::Ethylene},
};

// A state of the program's fluid, or none where it does not answer.
bool ProgramState(TProgramFluid& reference, double T, double P, TState& s) {
    const double v = reference.Volume(T, P);
    if (std::isnan(v)) return false;
    const double psat = T < reference.Tc() ? reference.SaturationPressure(T) : NAN;
    s = {T, P, 1 / v, reference.Enthalpy(T, P), reference.Cp(T, P), reference.SoundSpeed(T, P), "program",
         std::isnan(psat) ? Supercritical : (P < psat ? Gas : Liquid)};
    return !std::isnan(s.h) && !std::isnan(s.cp);
}

// The grid of one fluid: its gas and liquid every 0.01 Tc from its lowest temperature
// to the band, from a fiftieth of its vapour pressure to half a per cent below it and
// from half a per cent above it to 3 Pc above, its supercritical states to 2 Tc, and
// the band. (Every 0.04 Tc and 5 % from the vapour pressure missed ammonia's liquid
// 2.7 % off in volume at 0.65 Tc and its gas 21 % off in cp at its dew line.)
void AddProgramGrid(TMeasurement& m, TProgramFluid& reference) {
    const TLimits& l = m.Limits();
    auto add = [&](double T, double P) {
        TState s;
        if (T >= l.TMin && T <= l.TMax && P <= l.PMax && ProgramState(reference, T, P, s)) m.Add(s);
    };
    std::vector<double> reduced;
    for (double t = std::ceil(l.TMin / l.Tc * 100) / 100; t < BandTLow - 1e-9; t += 0.01) reduced.push_back(t);
    // Up to the band's edge, and either side of each edge of the liquid's ranges,
    // where its deviations are largest.
    for (double t : {0.965, 0.969}) reduced.push_back(t);
    const TMeasuredReach& reach = MeasuredReachOf(m.Fluid());
    for (double edge : {reach.VolumeLow, reach.VolumeHigh, reach.EnergyLow, reach.EnergyHigh, reach.DerivativeLow,
                        reach.DerivativeHigh})
        if (edge > 0 && edge < BandTLow)
            for (double t : {edge * (1 - 1e-7), edge * (1 + 1e-7)}) {
                reduced.push_back(t);
                // The liquid next to its bubble pressure, where its h is furthest off, its
                // h from the gas at 1 kPa (ammonia's 8.85 kJ/kg at 0.92 Tc).
                const double T = t * l.Tc, psat = reference.SaturationPressure(T);
                if (std::isnan(psat)) continue;
                if (psat > 1000) add(T, 1000);
                add(T, 1.001 * psat);
            }
    for (const double t : reduced) {
        const double T = t * l.Tc;
        const double psat = reference.SaturationPressure(T);
        if (std::isnan(psat)) continue;
        // The gas, and a dilute state each isotherm's enthalpy is taken from.
        for (double f : {0.02, 0.2, 0.5, 0.8, 0.9, 0.95, 0.98, 0.995})
            if (f * psat >= 100) add(T, f * psat);
        add(T, 1.005 * psat);
        for (double above : {0.0, 0.05, 0.15, 0.3, 0.6, 1.0, 1.5, 2.0, 3.0}) add(T, 1.02 * psat + above * l.Pc);
    }
    // Where a gas next to the dew line is refused above a density, its largest deviations
    // lie just below that density or at the dew line itself: every 0.001 Tc the gas
    // next to the dew pressure and the densest gas answered on the isotherm, found by
    // bisection (every 0.01 Tc missed ammonia's gas 3.5 % off in
    // volume between 0.92 and 0.93 Tc).
    if (reach.GasDenseLimit > 0)
        for (double t = 0.88; t < BandTLow - 1e-9; t += 0.001) {
            const double T = t * l.Tc, psat = reference.SaturationPressure(T);
            if (std::isnan(psat)) continue;
            std::string text;
            const auto answered = [&](double P) { return Call("VTP", m.Fluid(), {T, P}, text) != ErrorValue; };
            // A dilute state first: the isotherm's enthalpy is taken from it.
            for (double f : {0.02, 0.99, 0.995, 0.997, 0.998, 0.999, 0.9995, 0.9999}) add(T, f * psat);
            double lo = 0.5 * psat, hi = 0.995 * psat;
            if (!answered(lo) || answered(hi)) continue;
            for (int i = 0; i < 40; ++i) (answered((lo + hi) / 2) ? lo : hi) = (lo + hi) / 2;
            add(T, lo);
        }
    for (double t : {1.08, 1.1, 1.15, 1.2, 1.3, 1.4, 1.55, 1.7, 1.85, 2.0})
        for (double p : {0.02, 0.2, 0.4, 0.6, 0.8, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0}) add(t * l.Tc, p * l.Pc);
    for (double t : {0.975, 0.99, 1.0, 1.01, 1.03, 1.06})
        for (double p : {0.85, 1.0, 1.3, 2.0}) add(t * l.Tc, p * l.Pc);
}

using MeasuredReachTest = TProgramFluidsTest;

// Every source's states of every fluid, measured: the program's fluids on their grids,
// then the reference tables' states.
std::map<std::string, std::map<int, TDeviations>> MeasureEverything(bool buckets) {
    std::map<std::string, std::map<int, TDeviations>> found;
    auto merge = [&](const std::string& fluid, const std::map<int, TDeviations>& add) {
        for (const auto& [key, d] : add) {
            TDeviations& m = found[fluid][key];
            m.answered += d.answered;
            m.refused += d.refused;
            m.energyRefused += d.energyRefused;
            m.derivativeRefused += d.derivativeRefused;
            m.rho = std::max(m.rho, d.rho);
            m.h = std::max(m.h, d.h);
            m.cp = std::max(m.cp, d.cp);
            m.w = std::max(m.w, d.w);
            if (m.firstRefusal.empty()) m.firstRefusal = d.firstRefusal;
        }
    };
    for (const TPair& pair : Pairs) {
        TProgramFluid reference(pair.substance);
        if (!reference.Usable()) continue;
        TMeasurement m(pair.fluid);
        m.bucketed_ = buckets;
        AddProgramGrid(m, reference);
        merge(pair.fluid, m.Measure());
    }
    std::map<std::string, TMeasurement> tables;
    for (const TReferenceState& r : kReferenceStates) {
        auto it = tables.try_emplace(r.fluid, r.fluid).first;
        const bool supercritical = std::string(r.region) != "saturated" && r.T >= r.Tc;
        it->second.Add({r.T, r.P, r.rho, r.h, r.cp, r.w, r.region, supercritical ? Supercritical : Liquid});
    }
    for (auto& [fluid, m] : tables) {
        m.bucketed_ = buckets;
        merge(fluid, m.Measure());
    }
    return found;
}

void Print(const std::map<std::string, std::map<int, TDeviations>>& found) {
    for (const auto& [fluid, regions] : found)
        for (const auto& [key, d] : regions)
            std::printf("%-6s %-13s %4.2f answered %3d refused %3d/%2d/%2d  rho %6.2f %%  h %6.2f kJ/kg  cp %6.2f %%  "
                        "w %6.2f %%  %s\n",
                        fluid.c_str(), RegionName(key / 100), (key % 100) / 20.0, d.answered, d.refused,
                        d.energyRefused, d.derivativeRefused, 100 * d.rho, d.h / 1000, 100 * d.cp, 100 * d.w,
                        d.firstRefusal.substr(0, 100).c_str());
}

// The figures the help states: the largest deviations of the answered states, density,
// cp and speed of sound in per cent, h in kJ/kg (NAN: nothing measured).
const TFigures Figures[] = {
    {"R11", Supercritical, 1.6, 1.1, 2.7, 1.1},
    {"R114", Supercritical, 2.3, 2.5, 7.3, 4.2},
    {"R1150", Gas, 0.16, 0.7, 1.9, 0.28},
    {"R1150", Liquid, 0.4, 1.7, 4.2, 4.4},
    {"R1150", Supercritical, 0.13, 1.2, 1.6, 1.4},
    {"R12", Supercritical, 4.2, 1.5, 7.8, 2.2},
    {"R123", Supercritical, 5.6, 5.1, 8.5, 1.9},
    {"R1270", Gas, 2.4, 4.8, 8.8, 2},
    {"R1270", Liquid, 2.5, 9.7, 7.2, 5.4},
    {"R1270", Supercritical, 2.6, 8.6, 5.3, 1.6},
    {"R13", Supercritical, 2.1, 1.1, 3, 0.57},
    {"R134a", Gas, 0.65, 1.5, 4.9, 1.5},
    {"R134a", Supercritical, 6.3, 6.8, 4.3, 2.9},
    {"R14", Supercritical, 2.2, 0.83, 8.1, 2.6},
    {"R152a", Gas, 4.8, 6.3, 32, 4.1},
    {"R152a", Supercritical, 2.9, 5.4, 1.1, 4.7},
    {"R170", Gas, 2.1, 4.2, 24, 0.74},
    {"R170", Liquid, 2.9, 9, 5.4, 15},
    {"R170", Supercritical, 2.4, 5, 9.8, 2.1},
    {"R22", Gas, 0.56, 0.82, 9.8, 0.29},
    {"R22", Supercritical, 1.2, 1.4, 4.5, 2.1},
    {"R23", Gas, 5.8, 3.2, 14, 5.4},
    {"R23", Supercritical, 2.5, 2.2, 1.2, 1.9},
    {"R290", Gas, 1.5, 3.3, 9.7, 0.86},
    {"R290", Liquid, 2.5, 6, 7.6, 14},
    {"R290", Supercritical, 2.8, 4, 5.1, 1.8},
    {"R404A", Liquid, 2.3, NAN, NAN, NAN},
    {"R404A", Supercritical, 11, 5.2, 14, 9.2},
    {"R407C", Supercritical, 10, 6, 7.8, 9.9},
    {"R410A", Liquid, 2.8, 3.7, 9.6, 14},
    {"R410A", Supercritical, 6.5, 8, 12, NAN},
    {"R50", Gas, 0.28, 0.52, 3.1, 0.53},
    {"R50", Liquid, 0.23, 0.88, 0.93, 3.2},
    {"R50", Supercritical, 0.43, 4.2, 3.4, 1.5},
    {"R600", Gas, 0.85, 2.4, 7, 0.52},
    {"R600", Liquid, 3, 7.8, 9.5, 14},
    {"R600", Supercritical, 3.5, 4.2, 6.6, 1.7},
    {"R600a", Gas, 6, 11, 23, 2.9},
    {"R600a", Liquid, 2.8, 8.9, 9.1, 12},
    {"R600a", Supercritical, 0.51, 1.9, 2.8, 0.6},
    {"R717", Gas, 3.4, 16, 16, 1.6},
    {"R717", Liquid, 2.9, 8.9, 9.3, 11},
    {"R717", Supercritical, 2.3, 11, 11, 1.5},
    {"R718", Gas, 0.31, 1.5, 6.6, 0.76},
    {"R718", Liquid, 0.22, 0.94, 1.1, 2.2},
    {"R718", Supercritical, 0.29, 13, 3.9, 1.3},
    {"R728", Gas, 0.5, 0.69, 17, 2.4},
    {"R728", Liquid, 1.1, 0.97, 5.8, 12},
    {"R728", Supercritical, 0.62, 0.69, 5.7, 1.6},
    {"R732", Gas, 0.14, 0.42, 7.7, 1.5},
    {"R732", Liquid, 0.16, 1.6, 5.6, 8.7},
    {"R732", Supercritical, 0.24, 0.58, 3.2, 0.99},
    {"R740", Gas, 0.57, 0.48, 4.5, 0.96},
    {"R740", Liquid, 0.47, 1.4, 8.4, 5.1},
    {"R740", Supercritical, 0.23, 0.54, 3.4, 2.6},
    {"R744", Gas, 0.5, 1.1, 11, 1.7},
    {"R744", Liquid, 0.37, 1.3, 9.4, 6.8},
    {"R744", Supercritical, 0.94, 2.1, 3.2, 1.2},
    {"RC318", Gas, 1.1, 1.1, 5, 0.59},
    {"RC318", Supercritical, 5.6, 2.4, 6.5, 21},
};

// The library's limits for the liquid: density 3 %, h 10 kJ/kg, cp 10 %, speed of
// sound 15 %.
constexpr TFigures LiquidLimits{"", Liquid, 3, 10, 10, 15};

const TFigures* FiguresOf(const std::string& fluid, int region) {
    for (const TFigures& f : Figures)
        if (fluid == f.fluid && f.region == region) return &f;
    return nullptr;
}

// A stated figure holds the measured value and is not more than a rounding above it.
void ExpectFigure(double measured, double stated, const char* what) {
    if (std::isnan(stated)) {
        EXPECT_EQ(measured, 0) << what << " measured but not stated";
        return;
    }
    EXPECT_LE(measured, stated) << what;
    EXPECT_GE(measured * 1.15 + 0.011, stated) << what << " stated well above the measured value";
}

// The figures as the table above writes them: each measured value rounded up at its
// second significant digit.
double RoundUp(double value) {
    if (value <= 0) return NAN;
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 1);
    return std::ceil(value / unit - 1e-9) * unit;
}

TEST_F(MeasuredReachTest, PrintDeviations) {
    if (!std::getenv("QEL_PRINT_FIGURES")) GTEST_SKIP();
    const auto found = MeasureEverything(std::getenv("QEL_BUCKETS") != nullptr);
    Print(found);
    for (const auto& [fluid, regions] : found)
        for (const auto& [key, d] : regions)
            if (key / 100 != Band && d.answered > 0)
                std::printf("    {\"%s\", %s, %.2g, %.2g, %.2g, %.2g},\n", fluid.c_str(),
                            key / 100 == Gas ? "Gas" : key / 100 == Liquid ? "Liquid" : "Supercritical",
                            RoundUp(100 * d.rho), RoundUp(d.h / 1000), RoundUp(100 * d.cp), RoundUp(100 * d.w));
}

// Every answered state of every reference lies within the figures the help states for
// its fluid and region; nothing next to the critical point is answered but by argon,
// ethylene and air; a gas or supercritical state is refused only where R23's density
// is off.
TEST_F(MeasuredReachTest, EveryAnsweredStateHoldsTheStatedFigures) {
    for (const auto& [fluid, regions] : MeasureEverything(false)) {
        for (const auto& [key, d] : regions) {
            const int region = key / 100;
            SCOPED_TRACE(fluid + " " + RegionName(region));
            if (region == Band) {
                if (!WarnedInBand(fluid)) {
                    EXPECT_EQ(d.answered, 0);
                    EXPECT_NE(d.firstRefusal.find("is not computed next to its critical point"), std::string::npos);
                }
                continue;
            }
            // Ammonia's and carbon dioxide's gas are refused next to the dew line only.
            if (region == Gas && GasRefusedNextToDewLine(fluid)) {
                if (d.refused > 0) { EXPECT_NE(d.firstRefusal.find("next to its dew line"), std::string::npos); }
            } else if (region != Liquid && fluid != "R23") {
                EXPECT_EQ(d.refused, 0) << d.firstRefusal;
            }
            if (d.answered == 0) {
                EXPECT_EQ(FiguresOf(fluid, region), nullptr);
                continue;
            }
            const TFigures* f = FiguresOf(fluid, region);
            ASSERT_NE(f, nullptr) << "no figures stated";
            ExpectFigure(100 * d.rho, f->rho, "density");
            ExpectFigure(d.h / 1000, f->h, "h");
            ExpectFigure(100 * d.cp, f->cp, "cp");
            ExpectFigure(100 * d.w, f->w, "speed of sound");
            if (region == Liquid) {
                EXPECT_LE(f->rho, LiquidLimits.rho);
                if (!std::isnan(f->h)) { EXPECT_LE(f->h, LiquidLimits.h); }
                if (!std::isnan(f->cp)) { EXPECT_LE(f->cp, LiquidLimits.cp); }
                if (!std::isnan(f->w)) { EXPECT_LE(f->w, LiquidLimits.w); }
            }
        }
    }
}

// The states found off beyond the figures between the rows of the coarser grid: each
// is refused with its reason now, or answered within its fluid's figure (ammonia's
// liquid at 265 K and 5 MPa against transport-Ammonia-isobars.csv, 652.5555 kg/m3).
TEST_F(MeasuredReachTest, StatesBetweenTheOldRowsAreRefusedOrHoldTheirFigures) {
    const struct {
        const char* function;
        const char* fluid;
        double T, P;
        const char* refusal;  // nullptr: answered
    } cases[] = {
        // Propane's liquid cp 16.6 % and 12.9 % high, 1.6 % above the bubble pressure.
        {"CPGas", "R290", 356.9438, 3425211.8, "from 0.55 to 0.95 Tc only"},
        {"CPGas", "R290", 355.0944, 3308598.9, "from 0.55 to 0.95 Tc only"},
        // Ammonia's gas at its dew line: cp 21 % low, v 4.6 % high.
        {"CPGas", "R717", 393.1975, 9078670.1, "next to its dew line"},
        {"VTP", "R717", 393.1975, 9078670.1, "next to its dew line"},
        // Ammonia's liquid h 14.2 kJ/kg off at 0.905 Tc.
        {"HGTP", "R717", 366.887, 5632754.4, "from 0.92 to 0.97 Tc only"},
        // Carbon dioxide's gas cp 12 % low at 0.97 Tc.
        {"CPGas", "R744", 294.9739, 5966746.6, "next to its dew line"},
        {"VTP", "R717", 265, 5e6, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.fluid + " " + std::to_string(c.T));
        std::string text;
        const double value = Call(c.function, c.fluid, {c.T, c.P}, text);
        if (c.refusal) {
            EXPECT_EQ(value, ErrorValue);
            EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
        } else {
            EXPECT_NE(value, ErrorValue) << text;
        }
    }
    std::string text;
    const double v = Call("VTP", "R717", {265, 5e6}, text);
    EXPECT_LE(100 * std::fabs(1 / (v * 652.5555) - 1), FiguresOf("R717", Liquid)->rho);
}

// Ammonia's volume on the isobars of transport-Ammonia-isobars.csv (Gao et al.'s
// equation, 200 to 600 K every 5 K): every state answered lies within the figure of its
// region; the liquid is answered from 0.65 Tc (the equation has no liquid colder), the
// gas to its dew line (0.25 times the critical density).
TEST_F(MeasuredReachTest, AmmoniasVolumeOnTheReferenceIsobars) {
    int answered = 0;
    std::string text;
    const double Tc = Call("Tck", "R717", {0}, text);
    for (const TIsobarState& r : kAmmoniaIsobars) {
        const double v = Call("VTP", "R717", {r.T, r.P}, text);
        if (v == ErrorValue) continue;
        ++answered;
        const int region = r.T >= Tc ? Supercritical : r.P >= Call("PBubT", "R717", {r.T}, text) ? Liquid : Gas;
        const TFigures* f = FiguresOf("R717", region);
        ASSERT_NE(f, nullptr);
        EXPECT_LE(100 * std::fabs(1 / (v * r.rho) - 1), f->rho) << r.T << " K, " << r.P << " Pa";
    }
    EXPECT_GT(answered, 300);
}

// The help page's examples and its figures for methane's set above 350 K, against the
// program's evaluation of Setzmann and Wagner's equation.
TEST_F(MeasuredReachTest, TheHelpPagesExamplesAndMethanesFigures) {
    std::string text;
    EXPECT_NEAR(Call("PDewT", "R12", {273.15}, text), 308609.5, 0.05);
    EXPECT_NEAR(Call("PTV", "R718", {500, 0.2}, text), 1097420.9, 0.05);
    TProgramFluid methane(qel::fluid::Methane);
    ASSERT_TRUE(methane.Usable());
    // The pressure at 500 K and 25 kg/m3: 0.7 % low.
    const double P = Call("PTV", "R50", {500, 1.0 / 25}, text);
    EXPECT_NEAR(100 * (P / methane.PressureAtVolume(500, 1.0 / 25) - 1), -0.7, 0.05);
    // The ideal-gas cv at 1000 K (the library's cv of a vanishing density against cp - R
    // of the program's ideal gas CH4, McBride, Gordon and Reno's polynomial): 7.4 % low.
    TProgramFluid gas(qel::fluid::CH4);
    const double R = 8314.3 / 16.043;
    const double cv = Call("CVGas", "R50", {1000, 1e7}, text);
    const double cp0 = gas.CallOfTemperature(&TFluidObject::SpecHeat, 1000, 1000);
    EXPECT_NEAR(100 * (cv / (cp0 - R) - 1), -7.4, 0.05) << cv << " " << cp0;
}

// Oxygen's saturation against its reference table, every row: the vapour pressure
// within 0.13 % and the saturated liquid's density within 0.14 %.
TEST_F(MeasuredReachTest, OxygensSaturation) {
    const auto oxygen = MakeBuiltIn("R732");
    double p = 0, rho = 0;
    for (const TPureSaturation& r : kOxygenSaturation) {
        p = std::max(p, std::fabs(oxygen->PDewT(r.T) / r.p - 1));
        rho = std::max(rho, std::fabs(1 / (oxygen->VBubT(r.T) * r.rhoLiquid) - 1));
    }
    EXPECT_NEAR(100 * p, 0.125, 0.005);
    EXPECT_NEAR(100 * rho, 0.135, 0.005);
}

// Why the band next to the critical point is refused: the equations' own volume at the
// reference tables' states there (region above), up to 170 % off in density (R14; R11
// and R13 beside it) and many times off in cp.
TEST_F(MeasuredReachTest, TheBandIsWhereTheEquationsAreFarOff) {
    double rho = 0, cp = 0;
    std::string worst;
    for (const TReferenceState& r : kReferenceStates) {
        if (std::string(r.region) != "above") continue;
        const auto f = MakeBuiltIn(r.fluid);
        double v = ErrorValue;
        try {
            v = f->VTP(1, r.T, r.P, -1);
        } catch (...) {
            continue;  // no volume: refused all the more
        }
        if (v == ErrorValue) continue;
        if (std::fabs(1 / (v * r.rho) - 1) > rho) {
            rho = std::fabs(1 / (v * r.rho) - 1);
            worst = r.fluid;
        }
        cp = std::max(cp, std::fabs(f->IsobaricHeatCapacity(r.T, v) / r.cp - 1));
    }
    EXPECT_NEAR(100 * rho, 170, 1) << worst;
    EXPECT_EQ(worst, "R14");
    EXPECT_GT(cp, 5);
}

// R23's equation against the program's evaluation of Penoncello et al.'s above 0.2
// times its critical density, where the library refuses it: up to 42 % off in density
// (at 1.1 Tc and 2 Pc), and already 1.6 to 5 % at 0.2.
TEST_F(MeasuredReachTest, R23IsRefusedWhereItsDensityRunsOff) {
    TProgramFluid reference(qel::fluid::R23);
    const auto r23 = MakeBuiltIn("R23");
    const double Tc = r23->Tck(), Pc = r23->Pck(), rhoc = 1 / r23->Vck();
    double largest = 0, nearLow = 1, nearHigh = 0;
    for (double t : {0.9, 0.93, 0.96, 1.1, 1.2, 1.3, 1.4})
        for (double p : {0.3, 0.5, 0.6, 0.7, 0.8, 1.0, 1.5, 2.0}) {
            const double T = t * Tc, P = p * Pc;
            if (T < Tc && P >= r23->PDewT(T)) continue;
            const double v = reference.Volume(T, P);
            if (std::isnan(v) || 1 / (v * rhoc) <= 0.19) continue;
            const double off = std::fabs(v / r23->VTP(1, T, P, -1) - 1);  // in density
            largest = std::max(largest, off);
            if (1 / (v * rhoc) < 0.21) {
                nearLow = std::min(nearLow, off);
                nearHigh = std::max(nearHigh, off);
            }
        }
    EXPECT_NEAR(100 * largest, 42, 0.5);
    EXPECT_GT(100 * nearLow, 1.6);
    EXPECT_LT(100 * nearHigh, 5);
}

}  // namespace
}  // namespace coldmere::test
