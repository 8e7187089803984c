// The ancillary refit: the equation's equal-area saturation line, and least squares
// that recover known coefficients of every kind of ancillary form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "properties/fluids/highaccuracy/AncillaryRefit.h"
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

namespace qel::highaccuracy {
namespace {

double Relative(Real value, Real expected) { return static_cast<double>(std::fabs(value / expected - 1)); }

// Fluid constants the forms read: Tc, Pc, rho_c, M, molar R.
constexpr AncillaryFluidData kR32{351.255L, 5784, 424, 52.024L, 8.3144L};
constexpr AncillaryFluidData kHelium{5.1953L, 227.46L, 69.6412374L, 4.0026L, 8.31431L};
constexpr AncillaryFluidData kNeon{44.49L, 2680, 23.88L * 20.179L, 20.179L, 8.3144L};
constexpr AncillaryFluidData kEthane{305.33L, 4871.8L, 206.5904L, 30.07L, 8.3144L};
constexpr AncillaryFluidData kEthylene{282.3452L, 5040.1L, 214.164236L, 28.054L, 8.31434L};
constexpr AncillaryFluidData kNitrogen{126.193L, 3397.8L, 313.1057718L, 28.0134L, 8.314344L};
constexpr AncillaryFluidData kCarbonDioxide{304.128L, 7377.3L, 467.6L, 44.01L, 8.3144L};
constexpr AncillaryFluidData kArgon{150.687L, 4863, 535.6L, 39.948L, 8.31451L};

const AncillaryShapes& Shapes(const char* fluid) { return *FindAncillaryShapes(fluid); }

// A pressure form to feed the density forms that read the vapour pressure.
constexpr Real kR32Pressure[] = {-7.4L, 1.8L, -2.2L, -2.9L};

enum class Which { Pressure, Liquid, Vapour };

struct RecoveryCase {
    const char* fluid;
    Which which;
    AncillaryFluidData data;
    Real tLow;
    std::vector<Real> n;
};

const AncillaryShape& ShapeOf(const RecoveryCase& c) {
    const AncillaryShapes& s = Shapes(c.fluid);
    return c.which == Which::Pressure ? s.Pressure : c.which == Which::Liquid ? s.Liquid : s.Vapour;
}

// Saturation points made from known coefficients; the fit must find them again.
TEST(AncillaryRefitTest, LeastSquaresRecoverTheCoefficientsOfEveryForm) {
    const SaturationAncillaries& n2 = *FindAncillaries("Nitrogen");
    const SaturationAncillaries& co2 = *FindAncillaries("CarbonDioxide");
    const SaturationAncillaries& ar = *FindAncillaries("Argon");
    const std::vector<RecoveryCase> cases = {
        {"R32", Which::Pressure, kR32, 140, {kR32Pressure, kR32Pressure + 4}},
        {"R32", Which::Liquid, kR32, 140, {610, 390, 120, -60}},
        {"R32", Which::Vapour, kR32, 221, {-2.1L, -3.3L, -1.4L, -5.2L}},
        {"Helium", Which::Pressure, kHelium, 2.2L, {-0.3L, 3.5L, 2.0L, -1.0L, 0.5L, 0.2L, -0.1L, 0.05L, -0.02L, 0.01L, 0.3L}},
        {"Helium", Which::Liquid, kHelium, 2.2L, {0.3L, -0.5L, 0.1L, -0.05L, 0.02L, 0.35L}},
        {"Helium", Which::Vapour, kHelium, 2.2L, {-0.5L, -0.3L, -0.2L, -0.1L, 0.01L, 0.005L, 0.001L, 0.2L}},
        {"Neon", Which::Pressure, kNeon, 24.6L, {4.0L, -3.5L, -2.3L, 1.0L, -0.3L, 0.8L, 0.3L}},
        {"Neon", Which::Liquid, kNeon, 24.6L, {1.8L, 0.6L, -0.2L, 0.05L, -0.1L}},
        {"Neon", Which::Vapour, kNeon, 24.6L, {1.2L, 0.8L, 1.5L, -0.6L, 2.0L, 0.3L, 0.01L}},
        {"Ethane", Which::Pressure, kEthane, 91, {-6.5L, 0.1L, 1.5L, -1.2L, -1.8L}},
        {"Ethane", Which::Liquid, kEthane, 91, {1.9L, -0.8L, 0.5L, -0.2L, 0.4L}},
        {"Ethane", Which::Vapour, kEthane, 91, {-0.2L, 1.1L, -0.5L, 0.3L, 0.2L, 0.6L}},
        {"Ethylene", Which::Liquid, kEthylene, 104, {0.01L, 1.5L, 0.3L, 0.2L, -0.1L, 0.05L, -0.01L}},
        {"Ethylene", Which::Vapour, kEthylene, 104, {-2.0L, -1.0L, 0.5L, -1.5L, 0.3L, -0.2L, 1.5L}},
        {"RC318", Which::Vapour, kR32, 234, {-2.0L, -3.0L, 1.0L, -2.0L, 0.3L}},
        {"Nitrogen", Which::Pressure, kNitrogen, 63.2L, {n2.Pressure.N.begin(), n2.Pressure.N.end()}},
        {"Nitrogen", Which::Liquid, kNitrogen, 63.2L, {n2.Liquid.N.begin(), n2.Liquid.N.end()}},
        {"Nitrogen", Which::Vapour, kNitrogen, 63.2L, {n2.Vapour.N.begin(), n2.Vapour.N.end()}},
        {"CarbonDioxide", Which::Liquid, kCarbonDioxide, 216.6L, {co2.Liquid.N.begin(), co2.Liquid.N.end()}},
        {"Argon", Which::Vapour, kArgon, 83.9L, {ar.Vapour.N.begin(), ar.Vapour.N.end()}},
    };
    for (const RecoveryCase& c : cases) {
        const AncillaryShape& shape = ShapeOf(c);
        SCOPED_TRACE(testing::Message() << c.fluid << " form " << static_cast<int>(shape.Form));
        ASSERT_EQ(static_cast<int>(c.n.size()), CoefficientCount(shape));
        const AncillaryEquation known{shape, c.n};
        const AncillaryEquation pressure{Shapes("R32").Pressure, kR32Pressure};
        std::vector<FitSample> samples;
        const Real tc = shape.LiteralTc > 0 ? shape.LiteralTc : c.data.TCritical;
        for (int j = 0; j < 60; ++j) {
            const Real T = c.tLow + (0.998L * tc - c.tLow) * j / 59;
            const Real psat = EvaluatePressureAncillary(pressure, c.data, T);
            const Real value = c.which == Which::Pressure ? EvaluatePressureAncillary(known, c.data, T)
                                                          : EvaluateDensityAncillary(known, c.data, T, psat);
            samples.push_back({T, value, psat});
        }
        const AncillaryFit fit = FitAncillaryShape(shape, c.data, samples, c.which == Which::Pressure);
        ASSERT_TRUE(fit.Ok);
        Real scale = 0;
        for (Real n : c.n) scale = std::fmax(scale, std::fabs(n));
        for (std::size_t i = 0; i < c.n.size(); ++i) EXPECT_NEAR(fit.N[i], c.n[i], 1e-7L * scale) << "n" << i;
        EXPECT_LT(fit.WorstDeviation, 1e-10L);
    }
}

// A vapour-pressure line the four-term form cannot follow exactly (a fifth term added):
// the least worst fit leaves a smaller worst deviation than least squares, and its
// deviations ripple evenly, the largest ones alternating in sign at least once more
// often than the form has coefficients (the mark of the best uniform fit).
TEST(AncillaryRefitTest, TheLeastWorstFitRipplesEvenly) {
    const AncillaryShape& shape = Shapes("R32").Pressure;
    constexpr Real kExtra[] = {-7.4L, 1.8L, -2.2L, -2.9L};
    std::vector<FitSample> samples;
    for (int j = 0; j < 120; ++j) {
        const Real T = 140 + (350 - 140) * j / 119.0L;
        const Real theta = 1 - T / 351.255L;
        const Real lnP = 351.255L / T * (kExtra[0] * theta + kExtra[1] * std::pow(theta, 1.5L) +
                                         kExtra[2] * std::pow(theta, 2.5L) + kExtra[3] * std::pow(theta, 5.0L) +
                                         0.8L * std::pow(theta, 3.5L));
        samples.push_back({T, 5781.16L * std::exp(lnP), 0});
    }
    const AncillaryFit squares = FitAncillaryShape(shape, kR32, samples, true, FitCriterion::LeastSquares);
    const AncillaryFit worst = FitAncillaryShape(shape, kR32, samples, true, FitCriterion::LeastWorst);
    ASSERT_TRUE(squares.Ok && worst.Ok);
    EXPECT_GT(worst.WorstDeviation, 1e-5L);
    EXPECT_LT(worst.WorstDeviation, 0.8L * squares.WorstDeviation);
    int alternations = 0, lastSign = 0;
    for (const FitSample& s : samples) {
        const Real r = EvaluatePressureAncillary(AncillaryEquation{shape, worst.N}, kR32, s.T) / s.Value - 1;
        EXPECT_LE(std::fabs(r), worst.WorstDeviation);
        if (std::fabs(r) < 0.97L * worst.WorstDeviation) continue;
        const int sign = r > 0 ? 1 : -1;
        if (sign != lastSign) ++alternations;
        lastSign = sign;
    }
    EXPECT_GE(alternations, CoefficientCount(shape) + 1);
}

TEST(AncillaryRefitTest, EqualAreaSaturationOfNitrogenAtItsNormalBoilingPoint) {
    const NitrogenEquation n2;
    EqualAreaPoint p;
    ASSERT_TRUE(SolveEqualArea(n2, 77.355L, p));
    EXPECT_NEAR(p.P, 101.402L, 0.0005L);
    EXPECT_NEAR(p.RhoLiquid, 806.60L, 0.005L);
    EXPECT_NEAR(p.RhoVapour, 4.6246L, 0.00005L);
    // Equal pressure on the two branches of the isotherm.
    EXPECT_LT(Relative(n2.EquationPressure(77.355L, p.RhoLiquid), p.P), 1e-12);
    EXPECT_LT(Relative(n2.EquationPressure(77.355L, p.RhoVapour), p.P), 1e-12);
    // No two-phase line at or above the critical temperature.
    EXPECT_FALSE(SolveEqualArea(n2, 126.193L, p));
}

TEST(AncillaryRefitTest, RefitOfNitrogenFollowsItsEquationCloserThanItsPublishedAncillaries) {
    const NitrogenEquation n2;
    const RefitOutcome outcome = RefitAncillaries(n2, Shapes("Nitrogen"), 40);
    ASSERT_TRUE(outcome.Ok);
    EXPECT_NEAR(outcome.TLow, 63.148L, 1e-9L);
    ASSERT_EQ(outcome.Line.size(), 40u);
    // Refitted with the published forms and exponents, each ancillary keeps closer to
    // the equation than the published one, which was fitted to measurements.
    const AncillaryDeviations published = DeviationsFromLine(AncillaryDataOf(n2), *FindAncillaries("Nitrogen"), outcome.Line);
    EXPECT_LT(outcome.Pressure.WorstDeviation, published.Worst[0]);
    EXPECT_LT(outcome.Liquid.WorstDeviation, published.Worst[1]);
    EXPECT_LT(outcome.Vapour.WorstDeviation, published.Worst[2]);
    EXPECT_LT(outcome.Pressure.WorstDeviation, 5e-4L);
    EXPECT_LT(outcome.Liquid.WorstDeviation, 1e-4L);
    EXPECT_LT(outcome.Vapour.WorstDeviation, 1e-4L);
    // The coefficient file carries the coefficients it was made from.
    const std::string text = AncillaryFileText("Nitrogen", Shapes("Nitrogen"), outcome);
    EXPECT_NE(text.find("namespace Nitrogen {"), std::string::npos);
    const std::size_t at = text.find("constexpr Real Pressure[] = {");
    ASSERT_NE(at, std::string::npos);
    const char* cursor = text.c_str() + at + 29;
    for (Real n : outcome.Pressure.N) {
        char* end = nullptr;
        const long double read = std::strtold(cursor, &end);
        EXPECT_LT(Relative(read, n), 1e-15);
        cursor = end + 1;  // past the L
        while (*cursor == ',' || *cursor == ' ') ++cursor;
    }
}

TEST(AncillaryRefitTest, RefitsOfPublishedAncillariesMatchThemOnTheirEquations) {
    // The published ancillaries of these equations follow them within about 1e-4 in
    // pressure and 2e-4 in density; a refit with the same forms does at least as well.
    for (const HelmholtzFluid fluid : {HelmholtzFluid::CarbonDioxide, HelmholtzFluid::Methane}) {
        SCOPED_TRACE(FluidName(fluid));
        const HelmholtzEquation& equation = SharedEquation(fluid);
        const RefitOutcome outcome = RefitAncillaries(equation, Shapes(FluidName(fluid)), 30);
        ASSERT_TRUE(outcome.Ok);
        const AncillaryDeviations published =
            DeviationsFromLine(AncillaryDataOf(equation), *FindAncillaries(FluidName(fluid)), outcome.Line);
        EXPECT_LT(published.Worst[0], 1e-4L);
        EXPECT_LT(published.Worst[1], 2e-4L);
        EXPECT_LT(published.Worst[2], 2e-4L);
        EXPECT_LT(outcome.Pressure.WorstDeviation, 1e-4L);
        EXPECT_LT(outcome.Liquid.WorstDeviation, 2e-4L);
        EXPECT_LT(outcome.Vapour.WorstDeviation, 2e-4L);
    }
}

// Ethane's vapour form is rational in its coefficients; its linearised fit starts
// several times the density off, and the fit on the deviations themselves must still
// find the close one (undamped steps stalled there at 50 %).
TEST(AncillaryRefitTest, EthanesRationalVapourFormIsFittedFromAFarStart) {
    const RefitOutcome outcome = RefitAncillaries(SharedEquation(HelmholtzFluid::Ethane), Shapes("Ethane"), RefitChoices{});
    ASSERT_TRUE(outcome.Ok);
    EXPECT_LT(outcome.Pressure.WorstDeviation, 5e-4L);
    EXPECT_LT(outcome.Vapour.WorstDeviation, 1e-3L);
}

// An equation of the ideal gas: its isotherms have no two-phase loop.
class IdealGasEquation : public NitrogenEquation {
public:
    Real PhiR(Real, Real) const override { return 0; }
    Real PhiRDelta(Real, Real) const override { return 0; }
    Real PhiRTau(Real, Real) const override { return 0; }
};

TEST(AncillaryRefitTest, ALineThatCannotBeSolvedStopsTheRefitAtItsTemperature) {
    const IdealGasEquation gas;
    const RefitOutcome outcome = RefitAncillaries(gas, Shapes("Nitrogen"), 40);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_NEAR(outcome.FailedT, 0.995L * 126.193L, 1e-9L);
    EXPECT_TRUE(outcome.Pressure.N.empty());
}

}  // namespace
}  // namespace qel::highaccuracy
