// The generic operations of the fluid base class, on a gas whose every inversion
// has a closed-form answer.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "ClosedFormGas.h"

namespace coldmere::test {
namespace {

using F = TClosedFormGas;

// Liquid enthalpy by the generic rule from the closed forms (exact dew volume).
double LiquidEnthalpy(const F& fluid, double T) {
    // Traces the liquid from the vapour side: the enthalpy at the dew point less the latent heat.
    // The ideal-gas volume at the dew pressure stands for the vapour, so nothing here depends on
    // an iteration of the class under test.
    const double ps = F::DewPressure(T);
    const double vg = F::R * T / ps;
    // Clapeyron's relation, latent heat = T * dP/dT * (vg - vl), with ps * B * Tc / T^2 as the
    // slope of the dew curve.
    const double rt = T * ps * F::B * F::Tc / (T * T) * (vg - F::LiquidVolume(T));
    return fluid.Enthalpy(T, vg) - rt;
}

TEST(RefrigerantTest, SaturationFollowsTheDewCurveAndTheEquationOfState) {
    F fluid;
    for (double T : {180.0, 240.0, 290.0}) {
        SCOPED_TRACE(T);
        const double ps = F::DewPressure(T);
        EXPECT_NEAR(fluid.TDewP(ps, -1), T, 0.01);
        // The volume tolerance is relative, because the vapour volume changes by orders of
        // magnitude between 180 K and 290 K while the temperature tolerance above can stay
        // absolute.
        EXPECT_NEAR(fluid.VDewT(T, -1), F::R * T / ps, 2e-4 * F::R * T / ps);
        EXPECT_NEAR(fluid.HDewT(T, -1), fluid.Enthalpy(T, F::R * T / ps), 0.5);
        EXPECT_NEAR(fluid.HBubT(T, -1), LiquidEnthalpy(fluid, T), 0.5);
        // The bubble side of a pure fluid is the dew side.
        EXPECT_EQ(fluid.PBubT(T), fluid.PDewT(T));
        EXPECT_NEAR(fluid.VBubP(ps, -1), F::LiquidVolume(T), 1e-7);
    }
}

TEST(RefrigerantTest, InversionsFindTheClosedFormState) {
    F fluid;
    const double T = 320, P = 2e5, V = F::R * T / P;
    // Enthalpy and entropy come straight from the state (T, V), so each inversion below gets
    // inputs that belong to one known state and must return the member left out.
    const double h = fluid.Enthalpy(T, V), s = fluid.Entropy(T, V);
    EXPECT_NEAR(fluid.VTP(1, T, P, -1), V, 1e-4 * V);
    EXPECT_NEAR(fluid.TVP(1, V, P, -1), T, 0.1);
    EXPECT_NEAR(fluid.THV(1, h, V, -1), T, 0.01);
    EXPECT_NEAR(fluid.TSV(1, s, V, -1), T, 0.01);
    EXPECT_NEAR(fluid.VTS(1, T, s, -1), V, 1e-3 * V);
    EXPECT_NEAR(fluid.PHT(1, h, T, -1), P, 1e-3 * P);
    // The liquid volume of 260 K lies within 1 % of Vck of the start's (270 K): the
    // iteration must not stop there.
    EXPECT_NEAR(fluid.TBubV(F::LiquidVolume(260), -1), 260, 0.01);
    // Here a positive guess of 190 K is the starting point, 10 K below the answer; the result must
    // not depend on having started there.
    EXPECT_NEAR(fluid.TBubV(F::LiquidVolume(200), 190), 200, 0.01);
    double t = 0, v = 0;
    // These three return temperature and volume together through references; the trailing
    // arguments are the guesses for both, and -1 means none.
    fluid.TVHP(h, P, t, v, 1, -1, -1);
    EXPECT_NEAR(t, T, 0.01);
    EXPECT_NEAR(v, V, 1e-3 * V);
    fluid.TVSP(s, P, t, v, 1, -1, -1);
    EXPECT_NEAR(t, T, 0.01);
    EXPECT_NEAR(v, V, 1e-3 * V);
    fluid.TVHS(h, s, t, v, 1, -1, -1);
    EXPECT_NEAR(t, T, 0.01);
    EXPECT_NEAR(v, V, 1e-3 * V);
}

TEST(RefrigerantTest, DewInversionsMeetTheCurve) {
    F fluid;
    // The saturated vapour of 250 K.
    const double T = 250, ps = F::DewPressure(T), vg = F::R * T / ps;
    EXPECT_NEAR(fluid.TDewV(vg, -1), T, 0.01);
    double t = 0, p = 0, v = 0;
    // The outputs come back in the order temperature, pressure, volume. Pressure and volume get
    // relative tolerances, since a small error in T is magnified by the steep dew curve.
    fluid.TPVDewS(fluid.Entropy(T, vg), t, p, v, -1);
    EXPECT_NEAR(t, T, 0.05);
    EXPECT_NEAR(p, ps, 2e-3 * ps);
    EXPECT_NEAR(v, vg, 2e-3 * vg);
    EXPECT_NEAR(fluid.TBubH(LiquidEnthalpy(fluid, T), -1), T, 0.05);
}

TEST(RefrigerantTest, DerivativesAndHeatCapacitiesOfTheGas) {
    F fluid;
    const double T = 400, V = 0.2, P = F::R * T / V;
    EXPECT_NEAR(fluid.DPDT(T, V), F::R / V, 1e-6);
    // With P = R * T / V the slope at constant temperature is -R * T / V^2, which is -P / V.
    EXPECT_NEAR(fluid.DPDV(T, V), -P / V, 1e-3 * P / V);
    EXPECT_NEAR(fluid.DHDT(T, V), F::Cp, 1e-6);
    // The entropy slopes are those of an ideal gas: Cv / T at constant volume and R / V at
    // constant temperature.
    EXPECT_NEAR(fluid.DSDT(T, V), F::Cv / T, 1e-9);
    EXPECT_NEAR(fluid.DSDV(T, V), F::R / V, 1e-6 * F::R / V);
    // cv of the gas: dh/dT - v dp/dT = cp - R.
    EXPECT_NEAR(fluid.CVGas(T, V), F::Cv, 1e-6);
    // cp from the equation's derivatives, cv - T (dP/dT)^2 / (dP/dv): cv + R for the
    // ideal-gas pressure. (The fixture's h carries a volume term that no pressure
    // equation of its own produces, so its slope along the isobar is not cp.)
    EXPECT_NEAR(fluid.CPGas(T, P, -1), F::Cv + F::R, 1e-6);
    // The speed of sound and the isentropic exponent of the ideal gas.
    const double k = F::Cp / F::Cv;
    EXPECT_NEAR(fluid.IsentExp(T, V), k, 1e-9);
    EXPECT_NEAR(fluid.SoundVelocity(T, V, P), std::sqrt(k * F::R * T), 1e-6);
}

// A guess of 0 or below is no guess: each operation gives the very same result.
TEST(RefrigerantTest, AGuessOfZeroOrBelowIsNoGuess) {
    // Every entry fixes its physical inputs and leaves only the guess open, so one loop can
    // compare operations with different signatures. A new operation that takes a guess can be
    // added as one more line.
    const std::vector<std::pair<const char*, std::function<double(F&, double)>>> operations = {
        {"TDewP", [](F& f, double g) { return f.TDewP(5e5, g); }},
        {"VTP", [](F& f, double g) { return f.VTP(1, 300, 1e5, g); }},
        {"TVP", [](F& f, double g) { return f.TVP(1, 0.3, 1e5, g); }},
        {"TSV", [](F& f, double g) { return f.TSV(1, 2000, 0.3, g); }},
        {"PHT", [](F& f, double g) { return f.PHT(1, 120000, 300, g); }},
        {"VTS", [](F& f, double g) { return f.VTS(1, 300, 2000, g); }},
        {"TBubV", [](F& f, double g) { return f.TBubV(0.00102, g); }},
        {"VLiqTP", [](F& f, double g) { return f.VLiqTP(250, 5e5, g); }},
    };
    for (const auto& [name, operation] : operations) {
        // Reference and trial each use a fresh fluid, so no state kept from an earlier call can
        // influence the comparison.
        F reference;
        const double none = operation(reference, -1);
        for (double guess : {0.0, -5.0}) {
            F fluid;
            // Exact equality is intended: a guess that is treated as absent leads through the same
            // iteration and so to the same bits, whereas a different start would normally end a
            // little apart.
            EXPECT_EQ(operation(fluid, guess), none) << name << " with guess " << guess;
        }
    }
}

TEST(RefrigerantTest, GuessesThatTheBisectionsIgnore) {
    // Unlike the operations above, these three disregard even a usable positive guess: 280 K for
    // an answer at 250 K must change nothing, not even the last digit.
    F fluid;
    const double vg = F::R * 250 / F::DewPressure(250);
    EXPECT_EQ(fluid.TDewV(vg, 280), fluid.TDewV(vg, -1));
    const double h = LiquidEnthalpy(fluid, 250);
    EXPECT_EQ(fluid.TBubH(h, 280), fluid.TBubH(h, -1));
    const double s = fluid.SBubT(250, -1);
    EXPECT_EQ(fluid.TBubS(s, 280), fluid.TBubS(s, -1));
}

TEST(RefrigerantTest, DewTemperatureStartsAtSevenTenthsOfTheCriticalOrAtTheGuess) {
    for (double guess : {-1.0, 0.0, 275.0}) {
        F fluid;
        // Makes the fixture log the temperatures at which the dew pressure is asked for; the first
        // entry is therefore the start of the iteration.
        fluid.recordDew = true;
        fluid.TDewP(5e5, guess);
        // Must be a fatal assertion, since front() on an empty vector is undefined.
        ASSERT_FALSE(fluid.dewTemperatures.empty());
        EXPECT_EQ(fluid.dewTemperatures.front(), guess > 0 ? guess : 0.7 * F::Tc) << guess;
    }
}

TEST(RefrigerantTest, AFlatDewCurveStepsUpwardButNotPastTheCriticalPoint) {
    F fluid;
    // A dew pressure that does not change with temperature offers no slope to follow, so the
    // iteration can only creep upward by its fixed step.
    fluid.flatDewCurve = true;
    fluid.recordDew = true;
    // From Tc - 0.105 four steps of 0.02 reach Tc - 0.025. The limit at Tc - 0.01 thus comes into
    // play early, and most of the iterations run against it.
    const double start = F::Tc - 0.105;
    EXPECT_EQ(fluid.TDewP(F::Pc / 2, start), ErrorValue);  // a step of 0.02 K never converges
    // Calls: the start, then for each iteration T + 0.05 and the new temperature.
    std::vector<double> steps;
    // New temperatures sit at the even indices from 2 on. With 101 iterations the log holds 1 + 2
    // * 101 = 203 entries, the last step at index 202.
    for (std::size_t i = 2; i < fluid.dewTemperatures.size(); i += 2) steps.push_back(fluid.dewTemperatures[i]);
    ASSERT_EQ(steps.size(), 101u);
    double previous = start;
    for (double T : steps) {
        // A step held at the limit is exempt from the 0.02 rule: from Tc - 0.01 a full step would
        // land at Tc + 0.01, beyond the critical point.
        if (std::fabs(T - (F::Tc - 0.01)) > 1e-9) {
            EXPECT_NEAR(T, previous + 0.02, 1e-9);
        }
        EXPECT_LE(T, F::Tc);
        previous = T;
    }
    EXPECT_NEAR(steps.back(), F::Tc - 0.01, 1e-9);
}

TEST(RefrigerantTest, CompressedLiquidVolumeStartsAtHalfTheCriticalVolume) {
    for (double guess : {-1.0, 0.0042}) {
        F fluid;
        fluid.recordStates = true;
        // At 1.2 Pc the liquid is compressed, and the guess of 0.0042 must be passed over just
        // like the missing one.
        fluid.VTP(1, 0.9 * F::Tc, 1.2 * F::Pc, guess);
        ASSERT_FALSE(fluid.stateVolumes.empty());
        EXPECT_EQ(fluid.stateVolumes.front(), 0.5 * fluid.Vck()) << guess;
    }
    // Below 1.05 Pck the guess counts.
    F fluid;
    fluid.recordStates = true;
    fluid.VTP(1, 0.9 * F::Tc, F::Pc, 0.0042);
    EXPECT_EQ(fluid.stateVolumes.front(), 0.0042);
}

TEST(RefrigerantTest, LiquidVolumeAboveTheCriticalTemperatureIsAnErrorWithoutIterating) {
    F fluid;
    EXPECT_EQ(fluid.VLiqTP(F::Tc + 1, 5e6, -1), ErrorValue);
    // The count shows that the refusal comes before any evaluation of the equation of state, not
    // after a failed search.
    EXPECT_EQ(fluid.stateCalls, 0);
}

TEST(RefrigerantTest, DewStateOfAnUnreachableEntropyIsAnErrorInAllThreeOutputs) {
    // A saturated vapour whose entropy stays below 1000.002 never reaches 2000.
    struct TFluid : F {
        // The arctangent stays below pi / 2, so the entropy rises with T but ends under 1000.0016.
        // The search always sees a proper slope and still has no solution.
        double SDewT(double T, double) override { return 1000 + 1e-3 * std::atan(T); }
    } fluid;
    double t = 0, p = 0, v = 0;
    fluid.TPVDewS(2000, t, p, v, -1);
    EXPECT_EQ(t, ErrorValue);
    EXPECT_EQ(p, ErrorValue);
    EXPECT_EQ(v, ErrorValue);
}

TEST(RefrigerantTest, TwoPhaseSplitsGiveTheQuality) {
    F fluid;
    const double T = 260, ps = F::DewPressure(T);
    const double hl = fluid.HBubT(T, -1), r = fluid.RT(T);
    double t = 0, x = 0, p = 0;
    // The enthalpy lies a quarter of the latent heat above the liquid, so the quality is (h - hl)
    // / r = 0.25. The temperature has to be found from the pressure first, hence the looser
    // tolerance than for PXTH, which is given T.
    fluid.TXPH(ps, hl + 0.25 * r, t, x, -1);
    EXPECT_NEAR(t, T, 0.01);
    EXPECT_NEAR(x, 0.25, 1e-3);
    fluid.PXTH(T, hl + 1.5 * r, p, x);  // above 1: superheated
    EXPECT_DOUBLE_EQ(p, ps);
    EXPECT_NEAR(x, 1.5, 1e-9);
    // Evaporation at constant temperature raises the entropy by r / T, so half of that above the
    // liquid means a quality of 0.5.
    fluid.TXPS(ps, fluid.SBubT(T, -1) + 0.5 * r / T, t, x, -1);
    EXPECT_NEAR(x, 0.5, 1e-3);
    // On the saturation curve of a pure fluid, temperature and pressure fix each other and leave
    // the quality undetermined.
    EXPECT_EQ(fluid.XTP(T, ps), ErrorValue);
}

// A fluid whose liquid enthalpy fails at one temperature.
class TFailingLiquid : public TClosedFormGas {
public:
    // The default of -1 matches no real temperature, so the class behaves like its base until a
    // test sets this.
    double failAt = -1;
    double HBubT(double T, double VGuess) override {
        if (T == failAt) throw TArithmeticFault(TArithmeticFaultKind::InvalidOperation);
        return TClosedFormGas::HBubT(T, VGuess);
    }
};

TEST(RefrigerantTest, AFaultInTheQualityStepLeavesTheTemperature) {
    TFailingLiquid fluid;
    const double T = 260, P = F::DewPressure(T);
    double t = 0, x = 0;
    // The override compares with ==, so the temperature must be bit for bit the one TXPH arrives
    // at. It is taken from TDewP with the same pressure and no guess.
    fluid.failAt = fluid.TDewP(P, -1);
    fluid.TXPH(P, 1e5, t, x, -1);
    // The fault must not escape from TXPH: the temperature already found stays valid, and only the
    // quality is marked as an error.
    EXPECT_EQ(t, fluid.failAt);
    EXPECT_EQ(x, ErrorValue);
}

TEST(RefrigerantTest, ReferenceStatesShiftTheScale) {
    {
        F fluid;
        // The fields are kind, enthalpy, entropy, temperature and pressure, as the user state
        // further down shows. The named conventions bring their own values, so the rest is 0 here.
        fluid.SetReference({ReferenceIIR, 0, 0, 0, 0});
        EXPECT_NEAR(fluid.HBubT(273.15, -1), 200000, 1e-6);
        EXPECT_NEAR(fluid.SBubT(273.15, -1), 1000, 1e-9);
    }
    {
        F fluid;
        fluid.SetReference({ReferenceASHRAE, 0, 0, 0, 0});
        EXPECT_NEAR(fluid.HBubT(233.15, -1), 0, 1e-6);
        EXPECT_NEAR(fluid.SBubT(233.15, -1), 0, 1e-9);
        // The reference point itself is found again: the tolerance has a floor.
        EXPECT_NEAR(fluid.TBubH(0, -1), 233.15, 0.05);
        EXPECT_NEAR(fluid.TBubS(0, -1), 233.15, 0.05);
    }
    {
        F fluid;
        fluid.SetReference({ReferenceUserState, 5000, 7, 300, 1e5});
        // The user state is checked through the gas functions of T and P, whereas the two
        // conventions above are anchored on the boiling liquid.
        EXPECT_NEAR(fluid.HGTP(1, 300, 1e5, -1), 5000, 1e-6);
        EXPECT_NEAR(fluid.SGTP(1, 300, 1e5, -1), 7, 1e-9);
    }
}

TEST(RefrigerantTest, ReferenceChoicesThatLeaveTheOwnScale) {
    struct Case {
        uint8_t kind;
        double tck;
        double t0;
    };
    // The ASHRAE point of 233.15 K lies above a critical temperature of 227.45 K, and the user
    // liquid at 300 K sits exactly on its critical temperature, so neither has a saturated liquid
    // to refer to.
    for (const Case& c : {Case{0, 300, 0}, Case{1, 300, 0}, Case{7, 300, 0}, Case{ReferenceASHRAE, 227.45, 0},
                          Case{ReferenceUserLiquid, 300, 300}}) {
        struct TFluid : F {
            explicit TFluid(double tck) { FTck = tck; }
        } fluid(c.tck);
        // Nonzero offsets are set first, so that the zeros below prove a reset and not merely an
        // untouched fluid.
        fluid.SetHOffset(123);
        fluid.SetSOffset(4);
        fluid.SetReference({c.kind, 10, 1, c.t0, 0});
        EXPECT_EQ(fluid.GetHOffset(), 0) << int(c.kind);
        EXPECT_EQ(fluid.GetSOffset(), 0) << int(c.kind);
    }
}

TEST(RefrigerantTest, AFaultDuringTheReferenceKeepsTheOffsetsReachedAndNoOther) {
    // The enthalpy offset is reached; the entropy step fails on a log of a
    // negative volume and leaves its offset 0.
    struct TFluid : F {
        double SBubT(double, double) override { return CheckedLn(-1); }
    } fluid;
    // Taken before the reference is set, so that it is on the fluid's own scale; the expected
    // offset is the difference from 200000.
    const double own = LiquidEnthalpy(fluid, 273.15);
    fluid.SetReference({ReferenceIIR, 0, 0, 0, 0});
    EXPECT_NEAR(fluid.GetHOffset(), 200000 - own, 1.0);
    EXPECT_EQ(fluid.GetSOffset(), 0);
    // An absurd offset is dropped.
    struct THuge : F {
        // Reaching 200000 from here would need an offset of about 1e30, which is finite and raises
        // no fault, so it has to be rejected by its size.
        double HBubT(double, double) override { return -1e30; }
    } huge;
    huge.SetReference({ReferenceIIR, 0, 0, 0, 0});
    EXPECT_EQ(huge.GetHOffset(), 0);
}

TEST(RefrigerantTest, FullNameJoinsTheThreeTexts) {
    struct TFluid : F {
        TFluid() {
            // The texts are set in a constructor of a derived class. The chemical name has commas
            // of its own, so the joined string cannot be split back at its commas.
            FRNumber = "R134a";
            FFormula = "CH2FCF3";
            FChemicalName = "1,1,1,2-tetrafluoroethane";
        }
    } fluid;
    std::string name;
    fluid.FullName(name);
    EXPECT_EQ(name, "R134a, CH2FCF3, 1,1,1,2-tetrafluoroethane");
}

TEST(RefrigerantTest, DefaultsOfANewFluid) {
    F fluid;
    EXPECT_EQ(fluid.GetT0(), 273.15);
    EXPECT_EQ(fluid.NumComponents(), 1);
    // The composition arrays are used from index 1 to 12; a pure fluid has its whole share in the
    // first place.
    EXPECT_EQ(fluid.Concentrations[1], 1);
    for (int i = 2; i <= 12; ++i) EXPECT_EQ(fluid.Concentrations[i], 0) << i;
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(fluid.VapourComposition[i] + fluid.LiquidComposition[i], 0) << i;
    EXPECT_DOUBLE_EQ(fluid.PMin(), F::DewPressure(150));
}

TEST(CheckedMathTest, FaultsRaiseInsteadOfRunningOn) {
    struct Case {
        const char* what;
        std::function<double()> compute;
        TArithmeticFaultKind kind;
    };
    // Power refuses a base of 0 or below even where arithmetic has an answer, such as 0 squared or
    // the cube root of -8, so callers must keep the base positive. The overflow cases exceed the
    // range of a double: exp passes it near 709.8, and 1e300 cubed would be 1e900.
    const std::vector<Case> cases = {
        {"log of 0", [] { return CheckedLn(0); }, TArithmeticFaultKind::InvalidOperation},
        {"log of -2", [] { return TRefrigerant::Log10(-2); }, TArithmeticFaultKind::InvalidOperation},
        {"power of -8", [] { return TRefrigerant::Power(-8, 1.0 / 3); }, TArithmeticFaultKind::InvalidOperation},
        {"power of 0", [] { return TRefrigerant::Power(0, 2); }, TArithmeticFaultKind::InvalidOperation},
        {"division by 0", [] { return CheckedDivide(1, 0); }, TArithmeticFaultKind::DivisionByZero},
        {"exp overflow", [] { return CheckedExp(800); }, TArithmeticFaultKind::Overflow},
        {"power overflow", [] { return TRefrigerant::Power(1e300, 3); }, TArithmeticFaultKind::Overflow},
        {"square root of -1", [] { return CheckedSqrt(-1); }, TArithmeticFaultKind::InvalidOperation},
        {"not a number", [] { return CheckedFinite(std::nan("")); }, TArithmeticFaultKind::InvalidOperation},
    };
    for (const Case& c : cases) {
        try {
            c.compute();
            // Reached only if nothing was thrown; it records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.what << " did not raise";
        } catch (const TArithmeticFault& fault) {
            EXPECT_EQ(fault.Kind(), c.kind) << c.what;
        }
    }
    // Valid arguments must still give the ordinary result, within rounding.
    EXPECT_NEAR(TRefrigerant::Power(8, 1.0 / 3), 2, 1e-12);
    EXPECT_NEAR(TRefrigerant::Log10(1000), 3, 1e-11);
}

}  // namespace
}  // namespace coldmere::test
