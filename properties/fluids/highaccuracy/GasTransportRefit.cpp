#include "properties/fluids/highaccuracy/GasTransportRefit.h"

#include <cmath>
#include <cstdio>
#include <array>
#include <memory>
#include "properties/fluids/highaccuracy/AncillaryRefit.h"
#include "properties/fluids/highaccuracy/NitrogenFluid.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneTransport.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"
#include "properties/fluids/kernel/transport/ArgonTransport.h"
#include "properties/fluids/kernel/transport/CarbonDioxideTransport.h"
#include "properties/fluids/kernel/transport/KineticGas.h"
#include "properties/fluids/kernel/transport/R23Transport.h"

namespace qel::highaccuracy {

namespace {

constexpr const char* kSvehla =
    "Svehla, NASA TR R-132 (1962), as reprinted in Poling, Prausnitz and O'Connell, "
    "The Properties of Gases and Liquids, Appendix B";
constexpr const char* kChung =
    "Chung, Lee and Starling (1984) and Chung et al. (1988): sigma = 0.809 Vc^(1/3), "
    "epsilon/k = Tc / 1.2593 and the factor 1 - 0.2756 omega, from the critical point and "
    "acentric factor of the fluid's own equation";

// The ranges are those of the fluids' transport records, narrowed where the theory or
// the cubic is not to be trusted. Isopentane and the refrigerants take Chung's rules:
// no tabulated Lennard-Jones set of them could be checked here, and the rules come
// within 3 per cent of R22_ha's and the alkanes' published dilute-gas viscosity.
constexpr KineticGasData kFluids[] = {
    {HelmholtzFluid::AmmoniaHa, 0.2900L, 558.3L, {-1, -1}, {-1, -1}, kSvehla,
     "none: at 300 K the theory gives 10.9 micropascal-seconds and 30.1 mW/(m K) against the 10.15 and 24.7 "
     "of the published table (Incropera and DeWitt, Table A.4); ammonia is too polar for it"},
    {HelmholtzFluid::Helium, 0.2551L, 10.22L, {60, 600}, {60, 600}, kSvehla,
     "60 to 600 K of the record's 3 to 600 K: the classical collision integral misses helium's quantum "
     "behaviour at the cold end, and a cubic in T cannot follow the viscosity down to it (17 per cent off at 3 K)"},
    {HelmholtzFluid::Oxygen, 0.3467L, 106.7L, {80, 700}, {80, 700}, kSvehla, ""},
    {HelmholtzFluid::Neon, 0.2820L, 32.8L, {30, 300}, {30, 300}, kSvehla,
     "30 to 300 K of the record's 27 to 1000 K: over the whole range a cubic in T misses the theory by up to "
     "11 per cent, over this one by about 1"},
    {HelmholtzFluid::IsoPentane, 0, 0, {273, 500}, {-1, -1}, kChung, "the fluid has no conductivity data"},
    {HelmholtzFluid::Ethylene, 0.4163L, 224.7L, {169, 475}, {169, 475}, kSvehla, ""},
    {HelmholtzFluid::RC318, 0, 0, {232, 575}, {233, 575}, kChung, ""},
    {HelmholtzFluid::R134aHa, 0, 0, {230, 475}, {230, 475}, kChung, ""},
    {HelmholtzFluid::R32, 0, 0, {190, 350}, {190, 350}, kChung, ""},
    {HelmholtzFluid::R152a, 0, 0, {160, 440}, {160, 440}, kChung, ""},
};

constexpr KineticGasCheck kChecks[] = {
    {"Nitrogen", 0.3798L, 71.4L, kSvehla},
    {"Methane", 0.3758L, 148.6L, kSvehla},
    {"Ethane", 0.4443L, 215.7L, kSvehla},
    {"Propane_ha", 0.5118L, 237.1L, kSvehla},
    {"Isobutane", 0.5278L, 330.1L, kSvehla},
    {"n-Butane_ha", 0.4687L, 531.4L, kSvehla},
    {"Argon", 0.3542L, 93.3L, kSvehla},
    {"CarbonDioxide", 0.3941L, 195.2L, kSvehla},
    {"R23", 0.42781L, 243.91L, "the collision diameter and well depth of its own viscosity correlation"},
    {"Methane", 0, 0, kChung},
    {"Ethane", 0, 0, kChung},
    {"Propane_ha", 0, 0, kChung},
    {"Isobutane", 0, 0, kChung},
    {"n-Butane_ha", 0, 0, kChung},
    {"Propylene", 0.4678L, 298.9L, kSvehla},
    {"Propylene", 0, 0, kChung},
    {"R22_ha", 0, 0, kChung},
    {"R23", 0, 0, kChung},
};

// The alkane records with the transport constants of each alkane.
const AlkaneRecord* AlkaneTransportRecord(const std::string& name) {
    if (name == "Methane") return &MethaneTransportRecord();
    if (name == "Ethane") return &EthaneTransportRecord();
    if (name == "Propane_ha") return &PropaneHaRecord();
    if (name == "Isobutane") return &IsobutaneRecord();
    if (name == "n-Butane_ha") return &NButaneHaRecord();
    return nullptr;
}

// The published fits of the transport records (Nitrogen, Propylene, R22_ha).
const TCorrelatedTransport* PublishedFits(const std::string& name) {
    static const TCorrelatedTransport nitrogen = [] {
        std::unique_ptr<TNitrogenFluid> fluid(TNitrogenFluid::InitNitrogenFluid());
        return fluid->Transport;
    }();
    static const TCorrelatedTransport propylene = [] {
        std::unique_ptr<TCorrelatedFluid> fluid(TPropyleneFluid::InitPropyleneFluid());
        return fluid->Transport;
    }();
    static const TCorrelatedTransport r22 = [] {
        std::unique_ptr<TCorrelatedFluid> fluid(TR22HaFluid::InitR22HaFluid());
        return fluid->Transport;
    }();
    if (name == "Nitrogen") return &nitrogen;
    if (name == "Propylene") return &propylene;
    if (name == "R22_ha") return &r22;
    return nullptr;
}

}  // namespace

std::span<const KineticGasCheck> KineticGasChecks() { return kChecks; }

const HelmholtzEquation* CheckedEquation(const std::string& name) {
    static const NitrogenEquation nitrogen;
    static const AlkaneEquation propane(PropaneHaRecord()), isobutane(IsobutaneRecord()), butane(NButaneHaRecord());
    if (name == "Nitrogen") return &nitrogen;
    if (name == "Propane_ha") return &propane;
    if (name == "Isobutane") return &isobutane;
    if (name == "n-Butane_ha") return &butane;
    for (HelmholtzFluid fluid : kHelmholtzFluids)
        if (name == FluidName(fluid)) return &SharedEquation(fluid);
    return nullptr;
}

Real KnownDiluteViscosity(const std::string& name, Real T) {
    if (const TCorrelatedTransport* t = PublishedFits(name)) return DiluteGasViscosityFit(*t, T);
    if (const AlkaneRecord* r = AlkaneTransportRecord(name)) return 1E-6L * AlkaneDiluteViscosity(*r, T);
    if (name == "Argon") return transport::ArgonViscosity(T, 0);
    if (name == "CarbonDioxide") return 1E-6L * transport::CarbonDioxideViscosity(T, 0);
    if (name == "R23") return 1E-6L * transport::R23DiluteViscosity(T, CheckedEquation(name)->Constants().MolarWeight);
    return 0;
}

Real KnownDiluteConductivity(const std::string& name, Real T) {
    if (const TCorrelatedTransport* t = PublishedFits(name)) return DiluteGasConductivityFit(*t, T);
    if (const AlkaneRecord* r = AlkaneTransportRecord(name)) {
        const HelmholtzConstants& c = CheckedEquation(name)->Constants();
        return AlkaneConductivity(*r, T, 0, c.GasConstant, c.MolarWeight);
    }
    if (name == "Argon") return transport::ArgonConductivity(T, 0);
    if (name == "CarbonDioxide") return 0.001L * transport::CarbonDioxideDiluteConductivity(T);
    if (name == "R23") return transport::R23Conductivity(T, 0);
    return 0;
}

std::span<const KineticGasData> KineticGasFluids() { return kFluids; }

const KineticGasData* FindKineticGasData(const std::string& fluidName) {
    for (const KineticGasData& d : kFluids)
        if (fluidName == FluidName(d.Fluid)) return &d;
    return nullptr;
}

Real AcentricFactor(const HelmholtzEquation& equation) {
    const HelmholtzConstants& c = equation.Constants();
    EqualAreaPoint point;
    if (!SolveEqualArea(equation, 0.7L * c.TCritical, point)) return 0;
    return -1 - std::log10(point.P / c.PCritical);
}

KineticGasModel ModelOf(const HelmholtzEquation& equation, Real sigma, Real epsilonOverK) {
    const HelmholtzConstants& c = equation.Constants();
    KineticGasModel m{sigma, epsilonOverK, 1, c.MolarWeight, c.GasConstant, AcentricFactor(equation), c.TCritical};
    if (sigma == 0) {
        const Real vcCm3PerMol = c.VCritical * c.MolarWeight * 1000;
        m.Sigma = 0.0809L * std::cbrt(vcCm3PerMol);
        m.EpsilonOverK = c.TCritical / 1.2593L;
        m.Factor = 1 - 0.2756L * m.AcentricFactor;
    }
    return m;
}

Real IdealGasCp(const HelmholtzEquation& equation, Real T) {
    const HelmholtzConstants& c = equation.Constants();
    const Real tau = c.TCritical / T, h = 1E-5L * tau;
    // The ideal part does not depend on the density but for its logarithm.
    const Real phi0TauTau = (equation.Phi0Tau(tau + h, 1) - equation.Phi0Tau(tau - h, 1)) / (2 * h);
    return c.GasConstant * (1 - tau * tau * phi0TauTau);
}

Real TheoryViscosity(const KineticGasModel& m, Real T) {
    return 1E-6L * m.Factor * transport::ChapmanEnskogViscosity(m.Sigma, m.EpsilonOverK, m.MolarWeight, T);
}

Real TheoryConductivity(const KineticGasModel& m, const HelmholtzEquation& equation, Real T) {
    const Real eta0 = 1E6L * TheoryViscosity(m, T);
    const Real cp0 = IdealGasCp(equation, T);
    const Real f = transport::ChungEuckenFactor(cp0, m.GasConstant, m.AcentricFactor, T / m.TCritical);
    return transport::EuckenConductivity(eta0, cp0, m.GasConstant, m.MolarWeight, {f, 0}, m.EpsilonOverK, T);
}

CubicFit FitCubicInT(const std::vector<Real>& temperatures, const std::vector<Real>& values) {
    CubicFit fit;
    const int rows = static_cast<int>(temperatures.size());
    if (rows < 4) return fit;
    // In x = T / Tscale the columns are of one size; each row is divided by its value so
    // that the fit minimises the relative deviation.
    Real scale = 0;
    for (Real T : temperatures) scale = std::fmax(scale, T);
    std::vector<Real> a(rows * 4), b(rows);
    for (int i = 0; i < rows; ++i) {
        const Real x = temperatures[i] / scale;
        Real power = 1;
        for (int j = 0; j < 4; ++j, power *= x) a[i * 4 + j] = power / values[i];
        b[i] = 1;
    }
    std::vector<Real> p;
    if (!SolveLeastSquares(a, b, rows, 4, p)) return fit;
    fit.Coeffs.resize(4);
    for (int j = 0; j < 4; ++j) fit.Coeffs[j] = p[j] / std::pow(scale, static_cast<Real>(j));
    for (int i = 0; i < rows; ++i) {
        const Real T = temperatures[i];
        const Real cubic = fit.Coeffs[0] + T * (fit.Coeffs[1] + T * (fit.Coeffs[2] + T * fit.Coeffs[3]));
        const Real deviation = std::fabs(cubic / values[i] - 1);
        if (deviation > fit.WorstDeviation) {
            fit.WorstDeviation = deviation;
            fit.WorstT = T;
        }
    }
    fit.Ok = true;
    return fit;
}

GasTransportRefit RefitGasTransport(const HelmholtzEquation& equation, const KineticGasData& data, int points) {
    GasTransportRefit refit{data.Viscosity, data.Conductivity, {}, {}, points};
    const KineticGasModel model = ModelOf(equation, data);
    auto sample = [&](TemperatureRange range, auto&& theory) {
        std::vector<Real> ts, values;
        for (int i = 0; i < points; ++i) {
            // Evenly in ln T: the cubic has most trouble at the cold end, where the
            // viscosity bends most.
            const Real T = range.Min * std::pow(range.Max / range.Min, static_cast<Real>(i) / (points - 1));
            ts.push_back(T);
            values.push_back(theory(T));
        }
        return FitCubicInT(ts, values);
    };
    if (data.Viscosity.Min >= 0)
        refit.Viscosity = sample(data.Viscosity, [&](Real T) { return 1E12L * TheoryViscosity(model, T); });
    if (data.Conductivity.Min >= 0)
        refit.Conductivity = sample(data.Conductivity, [&](Real T) { return TheoryConductivity(model, equation, T); });
    return refit;
}

namespace {

std::string Format(const char* format, Real a, Real b = 0, Real c = 0) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// Text as comment lines of at most about 90 columns.
std::string CommentLines(const std::string& text) {
    std::string out, line = "//";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (line.size() + 1 + word.size() > 90 && line != "//") {
            out += line + "\n";
            line = "//  ";
        }
        line += " " + word;
        start = end + 1;
    }
    return out + line + "\n";
}

std::string Coefficients(const CubicFit& fit) {
    std::string text = "{";
    for (int j = 0; j < 4; ++j) {
        const Real c = fit.Ok ? fit.Coeffs[j] : 0;
        text += (j ? ", " : "") + Format("%.17LgL", c);
    }
    return text + "}";
}

std::string Side(const char* name, const char* unit, TemperatureRange range, const CubicFit& fit) {
    std::string text = "constexpr long double " + std::string(name) + "Range[] = {" +
                       Format("%.6Lg, %.6Lg", range.Min, range.Max) + "};\n";
    text += "constexpr long double " + std::string(name) + "[] = " + Coefficients(fit) + ";  // " + unit + "\n";
    return text;
}

}  // namespace

std::string GasFitFileText(const KineticGasData& data, const KineticGasModel& model, const GasTransportRefit& refit) {
    const std::string name = FluidName(data.Fluid);
    std::string text = "// Dilute-gas viscosity and conductivity fits of " + name +
                       ", computed by hagasfit from kinetic theory:\n"
                       "// the Chapman-Enskog viscosity with the Lennard-Jones parameters below and the\n"
                       "// Eucken conductivity with Chung's factor on the internal part and the ideal-gas\n"
                       "// heat capacity of the fluid's own equation of state; least-squares cubics in T,\n" +
                       Format("// in relative deviation, at %.0Lf temperatures evenly in ln T over each range.\n", refit.Points);
    text += CommentLines("Parameters: " + std::string(data.Source) + ".");
    text += Format("//   sigma %.5Lf nm, epsilon/k %.3Lf K, viscosity factor %.5Lf\n", model.Sigma, model.EpsilonOverK,
                   model.Factor);
    if (*data.RangeNote) text += CommentLines("Range: " + std::string(data.RangeNote) + ".");
    text += "// Written by the tool; do not edit by hand (run hagasfit " + name + " again).\n";
    text += "// Worst relative deviations of the cubics from the theory:\n";
    auto worst = [&](const char* what, const CubicFit& fit) {
        text += std::string("//   ") + what +
                (fit.Ok ? Format(" %.2Le at %.1Lf K\n", fit.WorstDeviation, fit.WorstT) : std::string(" no data\n"));
    };
    worst("Viscosity", refit.Viscosity);
    worst("Conductivity", refit.Conductivity);
    text += "namespace " + name + " {\n";
    text += Side("Viscosity", "1e-12 Pa s", refit.Viscosity.Ok ? refit.ViscosityRange : TemperatureRange{},
                 refit.Viscosity);
    text += Side("Conductivity", "W/(m K)", refit.Conductivity.Ok ? refit.ConductivityRange : TemperatureRange{},
                 refit.Conductivity);
    text += "}  // namespace " + name + "\n";
    return text;
}

}  // namespace qel::highaccuracy
