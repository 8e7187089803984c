// One set of checks for every fluid of every family, run on the fluid tables
// themselves (FluidTableRows.h): a row added to a table is checked without an edit
// here, and a row this file has no constants or reference state for fails until they
// are added with their source.
//   - Its constants: the molar mass, the critical temperature and pressure, and a
//     lowest temperature not below the triple point (FluidTablesReference.h).
//   - Its reference state: h and s where its convention puts them.
//   - What holds for any equation of state, on a grid of its gas, liquid and
//     supercritical states inside its range: cp = (dh/dT)_P; T (ds/dT)_P = (dh/dT)_P
//     and (ds/dP)_T = -(dv/dT)_P (s agrees with h and v); the speed of sound (or
//     cp/cv) from the derivatives of the state; the two saturated phases of a pure
//     fluid with equal Gibbs energies.
// Known departures are listed with their reason; each must still be needed.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include "FluidTableRows.h"
#include "FluidTablesReference.h"
#include "core/functions/Substances.h"
#include "support/QelTest.h"

namespace coldmere::test {
namespace {

// The checks by name, with the tolerance each holds every row to.
enum TCheck { MolarMassCheck, CriticalTemperature, CriticalPressure, TriplePoint, ReferenceEnthalpy, ReferenceEntropy,
              HeatCapacity, EntropyAlongIsobar, EntropyAlongIsotherm, SoundSpeed, GibbsEnergies, CheckCount };
const char* const CheckNames[] = {"molar mass", "critical temperature", "critical pressure", "triple point",
                                  "reference h", "reference s", "cp = (dh/dT)_P", "T (ds/dT)_P = (dh/dT)_P",
                                  "(ds/dP)_T = -(dv/dT)_P", "speed of sound or cp/cv", "g' = g''"};
// Relative, except: the triple point in K below it; the reference h in J/kg and s in
// J/kg-K (for the formation scale of an ideal gas 100 kJ/kmol and 150 J/kmol-K, turned
// per kg); the Gibbs energies relative to the latent heat. A blend's critical point
// held to Kay's rule (no published one) is held within 2.5 % and 6 %.
constexpr double Tolerance[CheckCount] = {5e-4, 2.5e-3, 1.5e-2, 0.25, 500, 2, 2e-3, 2e-3, 5e-3, 5e-3, 1e-3};
constexpr double KayTemperature = 0.025, KayPressure = 0.06;

// A row allowed to depart from one check, by at most `allowed` (in the check's own
// measure), and why. Every departure must still be needed.
struct TDeparture {
    const char* fluid;
    const char* family;
    TCheck check;
    double allowed;
    const char* reason;
};

constexpr char Library[] = "refrigerant library";
constexpr char MartinHou[] = "Martin-Hou";

const TDeparture Departures[] = {
    // Constants.
    {"R410A", Library, CriticalTemperature, 0.0097,
     "the mole-fraction average of its cubic equation's components (347.82 K), not the blend's 344.49 K"},
    {"R410A", Library, CriticalPressure, 0.056,
     "the mole-fraction average of its cubic equation's components (5.17 MPa), not the blend's 4.90 MPa"},
    {"R600", Library, CriticalTemperature, 0.0028, "423.95 K, an older value than Buecker and Wagner's 425.125 K"},
    {"R600a", Library, CriticalTemperature, 0.0031, "409.07 K, an older value than Buecker and Wagner's 407.81 K"},
    {"R507", Library, CriticalPressure, 0.024, "the maker's 3.79 MPa of its published set; Lemmon's equation has 3.70"},
    {"R600", Library, CriticalPressure, 0.021, "3.718 MPa, an older value than Buecker and Wagner's 3.796 MPa"},
    {"R600a", Library, CriticalPressure, 0.016, "3.685 MPa, an older value than Buecker and Wagner's 3.629 MPa"},
    {"R170", Library, CriticalPressure, 0.029, "5.010 MPa, an older value than Buecker and Wagner's 4.872 MPa"},
    {"R718", Library, TriplePoint, 100.1,
     "its range begins at 173.15 K: the equation goes on into supercooled water and metastable vapour"},
    {"R14", Library, TriplePoint, 1.3, "the range of Downing's 1974 equations begins below today's triple point"},
    {"R21", Library, TriplePoint, 4.7, "the range of Downing's 1974 equations begins below today's triple point"},
    {"R114", Library, TriplePoint, 1.5, "the range of Downing's 1974 equations begins below today's triple point"},
    {"RC318", Library, TriplePoint, 1.6, "the range of Downing's 1974 equations begins below today's triple point"},
    // No equation of state: no state to hold the identities to.
    {"R406A", Library, HeatCapacity, NAN, "its published set has saturation correlations only"},
    {"R508A", Library, HeatCapacity, NAN, "its published set has saturation correlations only"},
    // Moist air: states need the humidity besides two of T, P, h, s.
    {"AirH2O", "moist air", MolarMassCheck, NAN, "moist air's molar mass follows its humidity: it gives none"},
    // Reference states, the scale each table's constants put the fluid on.
    {"R600", Library, ReferenceEnthalpy, 3000, "its ideal-gas cv0 was refitted to the reference tables: h' 197.0 kJ/kg"},
    {"R600", Library, ReferenceEntropy, 11, "its ideal-gas cv0 was refitted: s' 0.989 kJ/kg-K"},
    {"R600a", Library, ReferenceEnthalpy, 950, "its ideal-gas cv0 was refitted to the reference tables: h' 200.9 kJ/kg"},
    {"R600a", Library, ReferenceEntropy, 4.6, "its ideal-gas cv0 was refitted: s' 1.0045 kJ/kg-K"},
    {"R170", Library, ReferenceEnthalpy, 2200, "its ideal-gas cv0 was refitted to the reference tables: h' 202.1 kJ/kg"},
    {"R170", Library, ReferenceEntropy, 9.5, "its ideal-gas cv0 was refitted: s' 1.0094 kJ/kg-K"},
    {"R1150", Library, ReferenceEnthalpy, 1150, "its pressure equation was fitted to the reference grids: h' 201.1 kJ/kg"},
    {"R1150", Library, ReferenceEntropy, 3.8, "its pressure equation was fitted to the reference grids: s' 1.0037 kJ/kg-K"},
    {"R23", Library, ReferenceEnthalpy, 6300,
     "its constants were set for its set without the sixth term, which the library keeps: h' 193.8 kJ/kg"},
    {"R23", Library, ReferenceEntropy, 24, "as its h: s' 0.976 kJ/kg-K"},
    {"NO", "ideal gas", ReferenceEnthalpy, 10050, "its record's enthalpy of formation, 90.59 kJ/mol, 0.30 above JANAF's (10 kJ/kg)"},
    {"NO2", "ideal gas", ReferenceEnthalpy, 13700, "its record's enthalpy of formation, 33.72 kJ/mol, 0.63 above JANAF's"},
    {"SO2", "ideal gas", ReferenceEnthalpy, 4050, "its record's enthalpy of formation, -297.10 kJ/mol, 0.26 below JANAF's"},
    // What holds for any equation, where the model is not one equation of state.
    {"Water", "Water", EntropyAlongIsobar, 0.031,
     "its liquid is the saturated liquid at T whatever the pressure (a fast model)"},
    {"Water", "Water", EntropyAlongIsotherm, 1.0, "its liquid's s and v do not change with the pressure"},
    {"Water", "Water", GibbsEnergies, 0.012, "its saturation formulas are fits of their own"},
    {"R407C", MartinHou, EntropyAlongIsobar, 0.049,
     "its compressed liquid's h and s are formed apart, each from its bubble curve: T (ds/dT) 4.9 % from cp at 248 K"},
    {"R404A", MartinHou, EntropyAlongIsobar, 0.0065, "as R407C's: 0.63 % at 244 K"},
    // IsentropicIndex of a liquid just above its vapour pressure.
    {"Helium", "high-accuracy", SoundSpeed, 0.016, "IsentropicIndex of a liquid just above its vapour pressure"},
    {"Neon", "high-accuracy", SoundSpeed, 0.012, "IsentropicIndex of a liquid just above its vapour pressure"},
    {"Helium", "high-accuracy", HeatCapacity, 0.004, "cp of its liquid at 4.9 K, 0.94 of its critical temperature"},
    {"R410A", MartinHou, EntropyAlongIsobar, 0.003, "as R407C's: 0.29 % at 244 K"},
    // The saturated phases of a zeotropic blend differ in composition: their
    // specific Gibbs energies need not be equal.
    {"R407C", MartinHou, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R404A", MartinHou, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R401A", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R401B", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R401C", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R402A", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R402B", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R404A", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R407A", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R407B", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R407C", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R408A", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R409A", Library, GibbsEnergies, NAN, "a zeotropic blend"},
    {"R410B", Library, GibbsEnergies, NAN, "a near-azeotropic blend with its own bubble and dew curves"},
    {"R729", Library, GibbsEnergies, NAN, "air, with its own bubble and dew curves"},
};

// The reference state each row's scale is held to.
enum TConvention {
    IIR,            // the saturated liquid at 273.15 K: h = 200 kJ/kg, s = 1 kJ/kg-K
    ASHRAE,         // the saturated liquid at 233.15 K: h = 0, s = 0
    TripleLiquid,   // the saturated liquid at the triple point, 273.16 K: u = 0, s = 0
    IdealGas,       // the ideal gas at 298.15 K: h = 0; s = 0 at the pressure P
    Formation,      // the ideal gas at 298.15 K: h the enthalpy of formation, s its entropy at 100 kPa
    OwnPoint,       // a stated state of the fluid's own scale: the saturated liquid at T, or (T, P)
    NoReference,    // none can be held (its reason in the source)
};

struct TReference {
    const char* names;  // "|" between
    const char* family;
    TConvention convention;
    double T, P, h, s;  // OwnPoint: T (P: NAN for the saturated liquid), h, s; IdealGas: P;
                        // Formation: h and s per kmol
    const char* source;
};

const TReference References[] = {
    {"R11|R12|R13|R22|R114|R123|R134a|R141b|R500|R502|Ammonia|R717|Propane|R290|n-Butane|R600|R407C|R410A|R404A",
     MartinHou, ASHRAE, NAN, NAN, NAN, NAN, "ASHRAE Handbook, Fundamentals: h and s of the saturated liquid 0 at -40 C"},
    {"R14", MartinHou, OwnPoint, 145.21, NAN, 114247, 1607.62,
     "its record's constants (its critical temperature lies below -40 C): the saturated liquid at 145.21 K"},
    {"Steam|Steam_NBS|R718|Water", "", TripleLiquid, NAN, NAN, NAN, NAN,
     "IAPWS: u and s of the saturated liquid 0 at the triple point"},
    {"Steam_IAPWS", "high-accuracy", TripleLiquid, NAN, NAN, NAN, NAN, "IAPWS-95"},
    {"R134a_ha|R22_ha|R23|R32|Ammonia_ha|Propane_ha|Isobutane|n-Butane_ha|R152a|RC318", "high-accuracy", IIR, NAN,
     NAN, NAN, NAN, "International Institute of Refrigeration: h' = 200 kJ/kg, s' = 1 kJ/kg-K at 0 C"},
    {"Nitrogen|CarbonDioxide|R744|Oxygen|Helium|Ethylene|Methane|Neon|Argon|Propylene", "high-accuracy", IdealGas,
     NAN, 101325, NAN, NAN, "the ideal part of each equation: h = 0, s = 0 for the ideal gas at 298.15 K, 101.325 kPa"},
    {"IsoPentane", "high-accuracy", IdealGas, NAN, 1000, NAN, NAN,
     "the constants of its ideal part: h = 0, s = 0 for the ideal gas at 298.15 K, 1 kPa"},
    {"Ethane", "high-accuracy", OwnPoint, 273.15, NAN, -26166.4, 5284.38,
     "the constants of its ideal part, which fix no common reference state: the saturated liquid at 0 C"},
    // Ideal gases: NIST-JANAF Thermochemical Tables (Chase 1998); the alkanes beyond
    // methane, the NBS tables (Wagman et al. 1982).
    {"CO", "ideal gas", Formation, NAN, NAN, -110.527e6, 197.660e3, "NIST-JANAF"},
    {"CO2", "ideal gas", Formation, NAN, NAN, -393.522e6, 213.795e3, "NIST-JANAF"},
    {"H2O", "ideal gas", Formation, NAN, NAN, -241.826e6, 188.834e3, "NIST-JANAF"},
    {"NO", "ideal gas", Formation, NAN, NAN, 90.291e6, 210.758e3, "NIST-JANAF"},
    {"NO2", "ideal gas", Formation, NAN, NAN, 33.095e6, 240.034e3, "NIST-JANAF"},
    {"SO2", "ideal gas", Formation, NAN, NAN, -296.842e6, 248.223e3, "NIST-JANAF"},
    {"N2", "ideal gas", Formation, NAN, NAN, 0, 191.609e3, "NIST-JANAF"},
    {"O2", "ideal gas", Formation, NAN, NAN, 0, 205.147e3, "NIST-JANAF"},
    {"H2", "ideal gas", Formation, NAN, NAN, 0, 130.680e3, "NIST-JANAF"},
    {"CH4", "ideal gas", Formation, NAN, NAN, -74.873e6, 186.251e3, "NIST-JANAF"},
    {"C2H6", "ideal gas", Formation, NAN, NAN, -84.68e6, 229.60e3, "NBS tables"},
    {"C3H8", "ideal gas", Formation, NAN, NAN, -103.85e6, 269.91e3, "NBS tables"},
    {"C4H10", "ideal gas", Formation, NAN, NAN, -126.15e6, 310.23e3, "NBS tables"},
    {"Air", "ideal gas", OwnPoint, 298.15, 1e5, 298580, 5695.37,
     "its air table's scale: h = 0 at 0 K (298.58 kJ/kg at 298.15 K), s 5.69537 kJ/kg-K at 100 kPa"},
    {"AirH2O", "moist air", NoReference, NAN, NAN, NAN, NAN, "its h and s are per kg of dry air, of three inputs"},
    // The library: the IIR scale, where each fluid's constants put it.
    {"R12|R22|R502|R134a|R717|R11|R290|R600|R600a|R152a|R744|R401A|R401B|R401C|R402A|R402B|R404A|R407A|R407B|R407C|"
     "R410A|R410B|R718|R23|R408A|R409A|R406A|R13|R21|R113|R114|R500|R507|R123|R1270|R1150|R170",
     Library, IIR, NAN, NAN, NAN, NAN, "International Institute of Refrigeration, on each fluid's own scale"},
    {"RC318", Library, OwnPoint, 273.15, NAN, -31779.4, -4258.87,
     "its published constants H0, S0 (its own scale lies 232 kJ/kg below the IIR's)"},
    {"R508A", Library, NoReference, NAN, NAN, NAN, NAN, "it has no equation of state: no h or s"},
    // Below 273.15 K critical temperatures: each fluid's own scale, at its normal boiling point.
    {"R14", Library, OwnPoint, 145.19, NAN, 219618, 1145.95, "its constants H0, S0"},
    {"R740", Library, OwnPoint, 87.306, NAN, 156331, 592.594, "its constants H0, S0"},
    {"R728", Library, OwnPoint, 77.347, NAN, 82188.2, -122.326, "its constants H0, S0"},
    {"R732", Library, OwnPoint, 90.189, NAN, 140145, 446.435, "its constants H0, S0"},
    {"R729", Library, OwnPoint, 78.897, NAN, 101821, 54.0709, "its constants H0, S0"},
    {"R50", Library, OwnPoint, 111.63, NAN, 159262, 655.623, "its constants H0, S0"},
};

using FluidTablesTest = TProgramFluidsTest;

// What one row measured of each check: the largest departure found (NAN: not checked).
struct TFindings {
    double value[CheckCount];
    std::string where[CheckCount];
    TFindings() {
        for (double& v : value) v = NAN;
    }
    void Note(TCheck check, double departure, const std::string& at) {
        if (std::isnan(departure)) return;
        if (std::isnan(value[check]) || departure > value[check]) {
            value[check] = departure;
            where[check] = at;
        }
    }
};

std::string At(double T, double P) {
    char text[80];
    std::snprintf(text, sizeof text, "T = %.6g K, P = %.6g Pa", T, P);
    return text;
}

void CheckConstants(TFluidRow& row, const TSubstanceConstants& s, TFindings& f) {
    const TCriticalEstimate c = ConstantsOf(s);
    f.Note(MolarMassCheck, std::fabs(row.MolarMass() / c.M - 1), "");
    const double Tc = row.Tc(), Pc = row.Pc();
    if (!std::isnan(c.Tc) || !std::isnan(Tc)) f.Note(CriticalTemperature, std::fabs(Tc / c.Tc - 1), "");
    if (!std::isnan(c.Pc) || !std::isnan(Pc)) f.Note(CriticalPressure, std::fabs(Pc / c.Pc - 1), "");
    const double TMin = row.TMin();
    if (!std::isnan(s.Ttriple) || !std::isnan(TMin)) f.Note(TriplePoint, std::max(0.0, s.Ttriple - TMin), "");
}

// The states of the grid: the gas at half the dew pressure and the liquid half a
// critical pressure above the bubble pressure at 0.05, 0.3, 0.6 and 0.9 of the way from
// the lowest to the critical temperature, and the supercritical fluid at 1.3 Tc; an ideal
// gas at 300, 600 and 1000 K.
std::vector<std::pair<double, double>> Grid(TFluidRow& row) {
    std::vector<std::pair<double, double>> states;
    const double Tc = row.Tc(), Pc = row.Pc();
    if (std::isnan(Tc)) {
        for (double T : {300.0, 600.0, 1000.0}) states.push_back({T, 1e5});
        return states;
    }
    const double low = std::isnan(row.TMin()) ? 0.5 * Tc : row.TMin();
    for (double f : {0.05, 0.3, 0.6, 0.9}) {
        const double T = low + f * (Tc - low);
        const double dew = row.DewPressure(T), bubble = row.BubblePressure(T);
        if (!std::isnan(dew) && 0.5 * dew > 1000) states.push_back({T, 0.5 * dew});
        if (!std::isnan(bubble)) states.push_back({T, bubble + 0.5 * Pc});
        if (!std::isnan(bubble)) states.push_back({T, bubble + 0.02 * Pc});
    }
    const double hot = std::isnan(row.TMax()) ? 1.3 * Tc : std::min(1.3 * Tc, row.TMax());
    for (double p : {0.5, 2.0}) states.push_back({hot, p * Pc});
    return states;
}

void CheckIdentities(TFluidRow& row, TFindings& f) {
    for (const auto& [T, P] : Grid(row)) {
        const double v = row.Volume(T, P), cp = row.Cp(T, P);
        if (std::isnan(v) || std::isnan(cp)) continue;  // a state the row refuses
        const std::string at = At(T, P);
        const double dT = std::max(1e-4 * T, 0.01), dP = 1e-4 * P;
        const double hUp = row.Enthalpy(T + dT, P), hDown = row.Enthalpy(T - dT, P);
        const double sUp = row.Entropy(T + dT, P), sDown = row.Entropy(T - dT, P);
        const double slope = (hUp - hDown) / (2 * dT);
        f.Note(HeatCapacity, std::fabs(cp / slope - 1), at);
        f.Note(EntropyAlongIsobar, std::fabs(T * (sUp - sDown) / (2 * dT) / slope - 1), at);
        const double dsdP = (row.Entropy(T, P + dP) - row.Entropy(T, P - dP)) / (2 * dP);
        const double dvdT = (row.Volume(T + dT, P) - row.Volume(T - dT, P)) / (2 * dT);
        f.Note(EntropyAlongIsotherm, std::fabs(dsdP + dvdT) / std::fabs(dvdT), at);
        // cv from u = h - P v along the isochore, and the slope of the isotherm.
        auto u = [&](double t) {
            const double p = row.PressureAt(t, v);
            return row.Enthalpy(t, p) - p * v;
        };
        const double cv = (u(T + dT) - u(T - dT)) / (2 * dT);
        const double dPdv = (row.PressureAt(T, v * (1 + 1e-5)) - row.PressureAt(T, v * (1 - 1e-5))) / (2e-5 * v);
        const double w = row.SoundSpeed(T, P), k = row.HeatCapacityRatio(T, P);
        if (!std::isnan(w)) f.Note(SoundSpeed, std::fabs(w / std::sqrt(-v * v * cp / cv * dPdv) - 1), at);
        if (!std::isnan(k)) f.Note(SoundSpeed, std::fabs(k / (cp / cv) - 1), at);
    }
}

void CheckSaturation(TFluidRow& row, TFindings& f) {
    const double Tc = row.Tc();
    if (std::isnan(Tc)) return;
    const double low = std::isnan(row.TMin()) ? 0.5 * Tc : row.TMin();
    for (double t : {0.2, 0.5, 0.8}) {
        const double T = low + t * (Tc - low);
        const double hl = row.SaturatedEnthalpy(T, false), hv = row.SaturatedEnthalpy(T, true);
        const double sl = row.SaturatedEntropy(T, false), sv = row.SaturatedEntropy(T, true);
        if (std::isnan(hl + hv + sl + sv)) continue;
        f.Note(GibbsEnergies, std::fabs((hl - T * sl) - (hv - T * sv)) / (hv - hl), At(T, row.DewPressure(T)));
    }
}

bool Names(const char* names, const std::string& name) {
    return (std::string("|") + names + "|").find("|" + name + "|") != std::string::npos;
}

// The row's reference state: the entry of its family first, then one for any family.
const TReference* ReferenceOf(TFluidRow& row) {
    const TReference* any = nullptr;
    for (const TReference& r : References) {
        if (!Names(r.names, row.Name())) continue;
        if (row.Family() == r.family) return &r;
        if (!*r.family && !any) any = &r;
    }
    return any;
}

// The row's own departure from a check, else its family's (fluid "*").
const TDeparture* DepartureOf(TFluidRow& row, TCheck check) {
    const TDeparture* family = nullptr;
    for (const TDeparture& d : Departures) {
        if (row.Family() != d.family || d.check != check) continue;
        if (row.Name() == d.fluid) return &d;
        if (std::string(d.fluid) == "*") family = &d;
    }
    return family;
}

// h and s where the row's convention puts them, against the values the convention
// gives (J/kg, J/kg-K); the tolerances of the formation scale per kg.
void CheckReference(TFluidRow& row, const TReference& r, TFindings& f, double tolerance[CheckCount]) {
    double h = NAN, s = NAN, hWanted = NAN, sWanted = NAN;
    auto saturated = [&](double T) {
        h = row.SaturatedEnthalpy(T, false);
        s = row.SaturatedEntropy(T, false);
    };
    switch (r.convention) {
        case IIR:
            saturated(273.15);
            hWanted = 200000;
            sWanted = 1000;
            break;
        case ASHRAE:
            saturated(233.15);
            hWanted = sWanted = 0;
            break;
        case TripleLiquid:
            // u = 0: h = P v of the saturated liquid, 0.6 J/kg.
            saturated(273.16);
            hWanted = sWanted = 0;
            break;
        case IdealGas: {
            // The ideal gas by the gas at 1 Pa, its entropy carried to P.
            const double R = 8314.46 / row.MolarMass();
            h = row.Enthalpy(298.15, 1);
            s = row.Entropy(298.15, 1) - R * std::log(r.P);
            hWanted = sWanted = 0;
            break;
        }
        case Formation: {
            const double M = row.MolarMass();
            h = row.Enthalpy(298.15, 1e5);
            s = row.Entropy(298.15, 1e5);
            hWanted = r.h / M;
            sWanted = r.s / M;
            tolerance[ReferenceEnthalpy] = 1e5 / M;
            tolerance[ReferenceEntropy] = 150 / M;
            break;
        }
        case OwnPoint:
            if (std::isnan(r.P)) {
                saturated(r.T);
            } else {
                h = row.Enthalpy(r.T, r.P);
                s = row.Entropy(r.T, r.P);
            }
            hWanted = r.h;
            sWanted = r.s;
            break;
        case NoReference: return;
    }
    // A reference state the row does not give at all fails too.
    f.Note(ReferenceEnthalpy, std::isnan(h) ? INFINITY : std::fabs(h - hWanted), "");
    f.Note(ReferenceEntropy, std::isnan(s) ? INFINITY : std::fabs(s - sWanted), "");
}

// Every check of one row; tolerance receives the row's own tolerances.
TFindings Findings(TFluidRow& row, double tolerance[CheckCount]) {
    std::copy(std::begin(Tolerance), std::end(Tolerance), tolerance);
    TFindings f;
    if (const TSubstanceConstants* s = FindSubstance(row.Name())) {
        CheckConstants(row, *s, f);
        if (std::isnan(s->Tc)) {
            tolerance[CriticalTemperature] = KayTemperature;
            tolerance[CriticalPressure] = KayPressure;
        }
    }
    if (const TReference* r = ReferenceOf(row)) CheckReference(row, *r, f, tolerance);
    CheckIdentities(row, f);
    CheckSaturation(row, f);
    return f;
}

void Print(TFluidRow& row, const TFindings& f) {
    std::printf("%-12s %-19s", row.Name().c_str(), row.Family().c_str());
    for (int c = 0; c < CheckCount; ++c) std::printf(" %9.3g", f.value[c]);
    std::printf("\n");
    for (int c = HeatCapacity; c < CheckCount; ++c)
        if (f.value[c] > Tolerance[c]) std::printf("    %s at %s\n", CheckNames[c], f.where[c].c_str());
}

TEST_F(FluidTablesTest, PrintFindings) {
    if (!std::getenv("QEL_PRINT_FIGURES")) GTEST_SKIP();
    for (auto& row : EveryFluidRow()) {
        if (auto* p = dynamic_cast<TProgramRow*>(row.get()); p && !p->Usable()) {
            std::printf("%-12s not built\n", row->Name().c_str());
            continue;
        }
        double tolerance[CheckCount];
        Print(*row, Findings(*row, tolerance));
    }
}

// Each row of each table against its constants' sources, its reference state and the
// identities, within the tolerances or its listed departure.
TEST_F(FluidTablesTest, EveryRowOfEveryTableHoldsItsConstantsReferenceAndIdentities) {
    std::set<const TDeparture*> used, needed;
    int rows = 0;
    for (auto& row : EveryFluidRow()) {
        SCOPED_TRACE(row->Name() + " (" + row->Family() + ")");
        if (auto* p = dynamic_cast<TProgramRow*>(row.get()); p && !p->Usable()) {
            // A high-accuracy fluid whose equation is not built yet is refused by name
            // (the factory's tests hold that).
            EXPECT_EQ(row->Family(), "unknown");
            continue;
        }
        ++rows;
        EXPECT_NE(row->Family(), "unknown") << "a family these checks do not know";
        EXPECT_NE(FindSubstance(row->Name()), nullptr) << "no constants: add them with their source";
        const TReference* reference = ReferenceOf(*row);
        EXPECT_NE(reference, nullptr) << "no reference state: add its convention with its source";
        double tolerance[CheckCount];
        const TFindings f = Findings(*row, tolerance);
        bool identities = false;
        for (int c = 0; c < CheckCount; ++c) {
            const TCheck check = static_cast<TCheck>(c);
            if (c >= HeatCapacity && !std::isnan(f.value[c])) identities = true;
            const TDeparture* d = DepartureOf(*row, check);
            if (d) used.insert(d);
            if (std::isnan(f.value[c])) continue;
            if (!d) {
                EXPECT_LE(f.value[c], tolerance[c]) << CheckNames[c] << " " << f.where[c];
                continue;
            }
            // A family's departure is needed where any of its rows needs it.
            if (f.value[c] > tolerance[c]) needed.insert(d);
            if (!std::isnan(d->allowed)) { EXPECT_LE(f.value[c], d->allowed) << CheckNames[c] << " " << d->reason; }
        }
        // Every row is held to the identities on some state, but moist air and the
        // fluids without an equation of state.
        const TDeparture* none = DepartureOf(*row, HeatCapacity);
        if (row->Family() != "moist air" && !(none && std::isnan(none->allowed))) {
            EXPECT_TRUE(identities) << "no state of its grid was answered";
        }
    }
    EXPECT_GT(rows, 100);
    for (const TDeparture& d : Departures) {
        EXPECT_TRUE(used.count(&d)) << d.fluid << " " << CheckNames[d.check] << ": no such row";
        // One without a measure (NAN) exempts a row from a check; any other must still be needed.
        if (!std::isnan(d.allowed)) {
            EXPECT_TRUE(needed.count(&d)) << d.fluid << " (" << d.family << ") " << CheckNames[d.check]
                                          << ": the departure listed is no longer needed";
        }
    }
}

}  // namespace
}  // namespace coldmere::test
