// The state of a Martin-Hou fluid from two properties, through its property object:
// the one-state cache, phases and their conventions, the searches without T or P, the
// derived properties and every message of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include "core/base/RunState.h"
#include "core/errors/MessageIds.h"
#include "properties/fluids/MartinHouFluidSupport.h"
#include "properties/fluids/martinhou/MartinHouStateEvaluation.h"

namespace qel::test {
namespace {

using TF = TFluidObject;

TEST_F(MartinHouFluidTest, RepeatedInputsAreServedFromTheStoredStateButTAndPAreNot) {
    auto r134a = Fluid(siR134a);
    const Extended hg = Call(*r134a, &TF::Enthalpy, piTemperature, 32, piQuality, 1);
    ASSERT_EQ(ErrorCode, 0);
    MartinHouState[piEnthalpy] = 12345;
    EXPECT_EQ(Call(*r134a, &TF::Enthalpy, piQuality, 1, piTemperature, 32), 12345) << "served, in either order";
    MartinHouState[piEnthalpy] = hg;
    const Extended h = Call(*r134a, &TF::Enthalpy, piTemperature, 100, piPressure, 20);
    MartinHouState[piEnthalpy] = 12345;
    EXPECT_EQ(Call(*r134a, &TF::Enthalpy, piTemperature, 100, piPressure, 20), h) << "(T, P) computed again";
    // A compressed liquid is computed again too.
    const Extended v = Call(*r134a, &TF::Volume, piTemperature, 32, piQuality, 0) * (1 - 1e-5L);
    const Extended s = Call(*r134a, &TF::Entropy, piTemperature, 32, piVolume, v);
    EXPECT_EQ(MartinHouState[piQuality], -100);
    MartinHouState[piEntropy] = 12345;
    EXPECT_EQ(Call(*r134a, &TF::Entropy, piTemperature, 32, piVolume, v), s);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MartinHouFluidTest, SaturationPressureFixesNoPhaseOfAPureFluidButIsTheBubbleOfABlend) {
    auto r134a = Fluid(siR134a);
    const Extended Ps = Call(*r134a, &TF::Pressure, piTemperature, 32, piQuality, 0);
    Call(*r134a, &TF::Enthalpy, piTemperature, 32, piPressure, Ps);
    EXPECT_EQ(ErrorCode, ErrAtSaturation);
    EXPECT_EQ(LoadMessageText(ErrAtSaturation),
              "It appears that P is the saturation pressure corresponding to the given temperature.  The phase "
              "(liquid or vapor) cannot be determined from this information.");
    auto r410a = Fluid(siR410A);
    const Extended Pb = Call(*r410a, &TF::Pressure, piTemperature, 32, piQuality, 0);
    const Extended hf = Call(*r410a, &TF::Enthalpy, piTemperature, 32, piQuality, 0);
    EXPECT_EQ(Call(*r410a, &TF::Quality, piTemperature, 32, piPressure, Pb), 0);
    EXPECT_NEAR(Call(*r410a, &TF::Enthalpy, piTemperature, 32, piPressure, Pb), hf, 1e-9L);
    EXPECT_EQ(ErrorCode, 0);
}

// A compressed liquid is its temperature's saturated liquid carried along its isotherm:
// at the saturation pressure it is that liquid, above it v, u and s fall, and its h and
// s belong to its v by the Maxwell relations (ds/dP)T = -J (dv/dT)P and (dh/dP)T =
// J (v - T (dv/dT)P), which the differences below test (R, psia, Btu/lbm).
TEST_F(MartinHouFluidTest, CompressedLiquidIsTheSaturatedLiquidCarriedAlongItsIsotherm) {
    UseUnits(true, true);
    auto r134a = Fluid(siR134a);
    constexpr Extended J = 0.185053L;
    const Extended Tc = r134a->TCrit();
    for (const Extended T : {Extended(491.67L), 0.945L * Tc - 0.01L}) {
        const Extended Ps = Call(*r134a, &TF::Pressure, piTemperature, T, piQuality, 0);
        const Extended vf = MartinHouState[piVolume], uf = MartinHouState[piIntEnergy], sf = MartinHouState[piEntropy];
        Call(*r134a, &TF::Enthalpy, piTemperature, T, piPressure, Ps * (1 + 1e-7L));
        EXPECT_EQ(ErrorCode, 0) << T;
        EXPECT_EQ(MartinHouState[piQuality], -100) << T;
        EXPECT_NEAR(MartinHouState[piVolume], vf, 1e-7L * vf) << T;
        EXPECT_NEAR(MartinHouState[piIntEnergy], uf, 1e-6L) << T;
        EXPECT_NEAR(MartinHouState[piEntropy], sf, 1e-9L) << T;
        const auto at = [&](Extended t, Extended p, TPropertyIndicator kind) {
            Call(*r134a, &TF::Enthalpy, piTemperature, t, piPressure, p);
            EXPECT_EQ(ErrorCode, 0) << t << " R, " << p << " psia";
            return MartinHouState[kind];
        };
        for (const Extended P : {Ps + 50, Extended(800), Extended(1700)}) {
            const Extended dT = 0.01L, dP = 0.5L;
            const Extended v = at(T, P, piVolume);
            EXPECT_LT(v, vf) << T << " R, " << P << " psia";
            EXPECT_LT(at(T, P, piIntEnergy), uf) << T << " R, " << P << " psia";
            EXPECT_LT(at(T, P, piEntropy), sf) << T << " R, " << P << " psia";
            const Extended dvdT = (at(T + dT, P, piVolume) - at(T - dT, P, piVolume)) / (2 * dT);
            const Extended dsdP = (at(T, P + dP, piEntropy) - at(T, P - dP, piEntropy)) / (2 * dP);
            const Extended dhdP = (at(T, P + dP, piEnthalpy) - at(T, P - dP, piEnthalpy)) / (2 * dP);
            EXPECT_NEAR(dsdP, -J * dvdT, 1e-4L * J * dvdT) << T << " R, " << P << " psia";
            EXPECT_NEAR(dhdP, J * (v - T * dvdT), 1e-4L * J * v) << T << " R, " << P << " psia";
        }
    }
    // From T and a value beyond the saturated liquid's: the compressed liquid that has it,
    // and its pressure gives the value back; from 32 F 1 Btu/lbm of u is reached at
    // about 620 psia (du = -J T v beta dP, beta 0.0014/R), s 0.01 Btu/lbm-R lower and 10 % of
    // v only beyond three critical pressures.
    UseUnits(true, false);
    const Extended uf = Call(*r134a, &TF::IntEnergy, piTemperature, 32, piQuality, 0);
    const Extended sf = MartinHouState[piEntropy], vf = MartinHouState[piVolume], hf = MartinHouState[piEnthalpy];
    const Extended Ps = MartinHouState[piPressure];
    const Extended P = Call(*r134a, &TF::Pressure, piTemperature, 32, piIntEnergy, uf - 1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(MartinHouState[piQuality], -100);
    EXPECT_GT(P, Ps + 400);
    EXPECT_LT(P, Ps + 900);
    EXPECT_NEAR(Call(*r134a, &TF::IntEnergy, piTemperature, 32, piPressure, P), uf - 1, 1e-6L);
    const struct {
        TPropertyIndicator kind;
        Extended value;
        int32_t message;
    } beyond[] = {
        {piVolume, 0.9L * vf, ErrPressureRange},
        {piEntropy, sf - 0.01L, ErrPressureRange},
        {piEnthalpy, hf - 1, ErrBelowLiquid},  // h rises as this liquid is compressed
    };
    for (const auto& b : beyond) {
        MartinHouState.fill(7);
        Call(*r134a, &TF::Pressure, piTemperature, 32, b.kind, b.value);
        EXPECT_EQ(ErrorCode, b.message) << b.kind;
        EXPECT_EQ(MartinHouState[1], 7);
    }
}

// A liquid far below its saturation temperature, from P and each of h, u, s and v of
// the state at (T, P): the temperature it came from (the bracket steps down from the
// saturation temperature of P in steps of 0.05 Tc).
TEST_F(MartinHouFluidTest, ColdLiquidFromPressureAndAValueIsTheStateItCameFrom) {
    auto r134a = Fluid(siR134a);
    const TPropertyIndicator kinds[] = {piEnthalpy, piIntEnergy, piEntropy, piVolume};
    for (const Extended T : {-100.0L, -39.71L, 20.0L}) {
        for (const Extended P : {100.0L, 380.0L}) {
            Call(*r134a, &TF::Enthalpy, piTemperature, T, piPressure, P);
            ASSERT_EQ(ErrorCode, 0) << T << " F, " << P << " psia";
            Extended values[8];
            for (TPropertyIndicator k = piTemperature; k <= piQuality; ++k) values[k] = MartinHouState[k];
            for (const TPropertyIndicator kind : kinds) {
                const Extended found = Call(*r134a, &TF::Temperature, piPressure, P, kind, values[kind]);
                EXPECT_EQ(ErrorCode, 0) << T << " F, " << P << " psia from " << kind;
                EXPECT_NEAR(found, T, 1e-4L) << T << " F, " << P << " psia from " << kind;
            }
        }
    }
}

TEST_F(MartinHouFluidTest, BadInputGetsItsMessage) {
    auto r134a = Fluid(siR134a);
    auto r407c = Fluid(siR407C);
    const TMessageCase cases[] = {
        {&TF::Enthalpy, piTemperature, 32, piQuality, 1.2L, ErrQualityRange},
        {&TF::Enthalpy, piPressure, 30, piQuality, 1.2L, ErrQualityRange},
        {&TF::Enthalpy, piVolume, 1, piQuality, 1.5L, ErrQualityRange},
        {&TF::Temperature, piEntropy, 0.2L, piQuality, 1.5L, ErrQualityRange},
        {&TF::Temperature, piEnthalpy, 50, piQuality, 1.5L, ErrQualityRange},
        {&TF::Temperature, piIntEnergy, 50, piQuality, -0.5L, ErrQualityRange},
        {&TF::Enthalpy, piTemperature, 250, piQuality, 0.5L, ErrAboveCritical},
        {&TF::Enthalpy, piPressure, 700, piQuality, 0.5L, ErrAboveCritical},
        {&TF::Temperature, piEnthalpy, 50, piIntEnergy, 40, ErrNoCorrelation},
        {&TF::Temperature, piEnthalpy, 50, piEnthalpy, 40, ErrSameInputs},
        {&TF::Enthalpy, piEnthalpy, 50, piPressure, 40, ErrInputIsWanted},
        {&TF::Enthalpy, piTemperature, -500, piPressure, 40, ErrNegativeAbsoluteTemperature},
        {&TF::Enthalpy, piTemperature, 50, piPressure, -4, ErrNegativeAbsolutePressure},
        {&TF::Temperature, piPressure, -4, piEnthalpy, 50, ErrNegativePressureInput},
        {&TF::Temperature, piEntropy, 0.2L, piPressure, -4, ErrNegativePressureInput},
        {&TF::Enthalpy, piTemperature, -459.67L, piQuality, 0.5L, ErrTemperatureRange},
    };
    for (TF* fluid : {static_cast<TF*>(r134a.get()), static_cast<TF*>(r407c.get())}) {
        for (const TMessageCase& c : cases) {
            MartinHouState.fill(7);
            Call(*fluid, c.Op, c.Kind1, c.Value1, c.Kind2, c.Value2);
            EXPECT_EQ(ErrorCode, c.Message) << c.Kind1 << " " << c.Value1 << ", " << c.Kind2 << " " << c.Value2;
            // A failed evaluation leaves the stored state alone.
            EXPECT_EQ(MartinHouState[1], 7);
        }
    }
    ErrorCode = 0;
    r134a->NumInputs = 1;
    r134a->InputKinds = {piTemperature, 0, 0};
    r134a->Enthalpy({32, 0, 0});
    EXPECT_EQ(ErrorCode, ErrTwoInputs);
    EXPECT_EQ(LoadMessageText(ErrAboveCritical),
              "The temperature or pressure is above the critical point.  A two-phase condition can not exist. ");
    EXPECT_EQ(LoadMessageText(ErrNegativePressureInput),
              "Pressure < 0. It may help to set a lower limit on the pressure variable");
}

TEST_F(MartinHouFluidTest, EscStopsAnIterationWithCancelled) {
    auto r134a = Fluid(siR134a);
    AbortRequested = 1;
    Call(*r134a, &TF::Temperature, piPressure, 30, piEnthalpy, 150);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    AbortRequested = 0;
}

TEST_F(MartinHouFluidTest, TransportRequestLeavesOnlyVolumeAndSaturationPressure) {
    auto r134a = Fluid(siR134a);
    Call(*r134a, &TF::Enthalpy, piTemperature, 32, piQuality, 1);
    CurrentDataSet = 9;
    EvaluateMartinHouState(false, false, 2, 102.03L, 9, piTemperature, piPressure, 600, 20);
    EXPECT_EQ(LastStateDataSet, -99);
    for (int k = 1; k <= 10; ++k) {
        if (k == 6 || k == 8) EXPECT_NE(MartinHouState[k], BlankValue) << k;
        else EXPECT_EQ(MartinHouState[k], BlankValue) << k;
    }
    const Extended Ps = MartinHouState[8];
    const Extended h = Call(*r134a, &TF::Enthalpy, piTemperature, 32, piQuality, 1);
    // The saturation pressure of 600 R (140.33 F).
    EXPECT_NEAR(Call(*r134a, &TF::Pressure, piTemperature, 600 - 459.67L, piQuality, 0), Ps, 1e-9L);
    EXPECT_NE(h, BlankValue);
    EXPECT_EQ(LastStateDataSet, 9);
}

TEST_F(MartinHouFluidTest, SuperheatedStatesFoundFromEnergyAndTOrPAreVapour) {
    auto r22 = Fluid(siR22);
    const Extended u = Call(*r22, &TF::IntEnergy, piTemperature, 100, piPressure, 50);
    EXPECT_EQ(Call(*r22, &TF::Quality, piTemperature, 100, piIntEnergy, u), 100);
    EXPECT_NEAR(MartinHouState[piPressure], 50, 1e-3L);
    EXPECT_EQ(Call(*r22, &TF::Quality, piPressure, 50, piIntEnergy, u), 100);
    EXPECT_NEAR(MartinHouState[piTemperature], 100, 1e-3L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MartinHouFluidTest, EachObjectAnswersForItsOwnFluid) {
    auto r134a = Fluid(siR134a);
    auto r12 = Fluid(siR12);
    const Extended h1 = Call(*r134a, &TF::Enthalpy, piTemperature, 32, piQuality, 1);
    const Extended h2 = Call(*r12, &TF::Enthalpy, piTemperature, 32, piQuality, 1);
    const Extended b1 = Call(*r134a, &TF::VolExpCoef, piTemperature, 100, piPressure, 20);
    const Extended b2 = Call(*r12, &TF::VolExpCoef, piTemperature, 100, piPressure, 20);
    EXPECT_GT(std::fabs(h1 - h2), 1);
    EXPECT_GT(std::fabs(b1 - b2), 1e-6L);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Call(*r134a, &TF::Enthalpy, piTemperature, 32, piQuality, 1), h1);
        EXPECT_EQ(Call(*r12, &TF::Enthalpy, piTemperature, 32, piQuality, 1), h2);
        EXPECT_EQ(Call(*r134a, &TF::VolExpCoef, piTemperature, 100, piPressure, 20), b1);
        EXPECT_EQ(Call(*r12, &TF::VolExpCoef, piTemperature, 100, piPressure, 20), b2);
    }
    // An ideal gas at 100 F has beta = 1/T; the vapour at 1 psia is close to it.
    EXPECT_NEAR(Call(*r134a, &TF::VolExpCoef, piTemperature, 100, piPressure, 1), 1 / 559.67L, 0.01L / 559.67L);
    EXPECT_EQ(ErrorCode, 0);
}

// T and P fix the phase everywhere but on the saturation line: the vapour and the
// liquid beside it have their markers, as the high-accuracy fluids give them.
TEST_F(MartinHouFluidTest, QualityWithTAndPGivesThePhaseAwayFromSaturation) {
    auto r134a = Fluid(siR134a);
    r134a->Checking = 1;
    Call(*r134a, &TF::Quality, piPressure, 1, piTemperature, 1);
    EXPECT_EQ(ErrorCode, 0);
    Call(*r134a, &TF::Quality, piTemperature, 1, piEnthalpy, 1);
    EXPECT_EQ(ErrorCode, 0);
    r134a->Checking = 0;
    const Extended Ps = Call(*r134a, &TF::Pressure, piTemperature, 32, piQuality, 0);
    EXPECT_EQ(Call(*r134a, &TF::Quality, piTemperature, 32, piPressure, 0.5L * Ps), 100);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Call(*r134a, &TF::Quality, piTemperature, 32, piPressure, 2 * Ps), -100);
    EXPECT_EQ(ErrorCode, 0);
    Call(*r134a, &TF::Quality, piTemperature, 32, piPressure, Ps);
    EXPECT_EQ(ErrorCode, ErrAtSaturation);
    ErrorCode = 0;
    const Extended hf = Call(*r134a, &TF::Enthalpy, piTemperature, 32, piQuality, 0);
    const Extended hg = Call(*r134a, &TF::Enthalpy, piTemperature, 32, piQuality, 1);
    EXPECT_NEAR(Call(*r134a, &TF::Quality, piTemperature, 32, piEnthalpy, 0.25L * hg + 0.75L * hf), 0.25L, 1e-9L);
}

TEST_F(MartinHouFluidTest, SpecHeatOfASaturatedStateIsTakenOnTheSideOfItsPhase) {
    auto r134a = Fluid(siR134a);
    const Extended Ps = Call(*r134a, &TF::Pressure, piTemperature, 32, piQuality, 0);
    const Extended liquid = Call(*r134a, &TF::SpecHeat, piTemperature, 32, piQuality, 0);
    const Extended vapour = Call(*r134a, &TF::SpecHeat, piTemperature, 32, piQuality, 1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NEAR(liquid, Call(*r134a, &TF::SpecHeat, piTemperature, 32, piPressure, Ps * 1.01L), 0.01L * liquid);
    EXPECT_NEAR(vapour, Call(*r134a, &TF::SpecHeat, piTemperature, 32, piPressure, Ps * 0.99L), 0.03L * vapour);
    // R134a at 0 C: liquid cp about 0.32, vapour about 0.21 Btu/lbm-R.
    EXPECT_NEAR(liquid, 0.32L, 0.03L);
    EXPECT_NEAR(vapour, 0.21L, 0.03L);
    Call(*r134a, &TF::SpecHeat, piTemperature, 32, piQuality, 0.5L);
    EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
    EXPECT_EQ(LoadMessageText(ErrTwoPhaseProperty), "SpecHeat can not be determined for a two-phase state with a quality of 0.5.");
    Call(*r134a, &TF::IsentropicIndex, piTemperature, 32, piQuality, 0.5L);
    EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
    EXPECT_EQ(LoadMessageText(ErrTwoPhaseProperty),
              "IsentropicIndex can not be determined for a two-phase state with a quality of 0.5.");
    // A dilute vapour: cp/cv of the ideal gas, cv0 + R over cv0.
    const Extended k = Call(*r134a, &TF::IsentropicIndex, piTemperature, 200, piPressure, 1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_GT(k, 1.05L);
    EXPECT_LT(k, 1.15L);
}

TEST_F(MartinHouFluidTest, VolExpCoefInTheTrialCallEvaluatesTheStateOnly) {
    auto r134a = Fluid(siR134a);
    r134a->Checking = 1;
    Call(*r134a, &TF::VolExpCoef, piTemperature, 100, piPressure, 20);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NEAR(MartinHouState[piTemperature], 100, 1e-9L);
    EXPECT_EQ(MartinHouState[piQuality], 100);
    EXPECT_EQ(r134a->Checking, 1);
}

TEST_F(MartinHouFluidTest, CriticalDataAndMolarMassInTheUsersUnits) {
    UseUnits(false, true);  // K, kPa, kJ/kg, m3/kg
    struct Case {
        int32_t substance;
        Extended tcR, pcPsia, vcFt3;
    };
    const Case cases[] = {{siR134a, 673.65L, 589.8L, 0.03127346L}, {siR12, 693.3L, 596.9L, 0.02870264L}};
    for (const Case& c : cases) {
        auto fluid = Fluid(c.substance);
        EXPECT_NEAR(fluid->TCrit(), c.tcR / 1.8L, 1e-9L);
        // The English-unit models convert with 0.145084 psia per kPa.
        EXPECT_NEAR(fluid->PCrit(), c.pcPsia / 0.145084L, 1e-6L);
        EXPECT_NEAR(fluid->VCrit(), c.vcFt3 / 16.01846L, 1e-8L);
    }
    EXPECT_EQ(Fluid(siPropane)->MolarMass(), 44.097L);
    EXPECT_EQ(Fluid(siR290)->MolarMass(), 44.097L);
    EXPECT_EQ(Fluid(siPropane)->Coefficients, Fluid(siR290)->Coefficients) << "one shared record";
}

TEST_F(MartinHouFluidTest, QualityPairsOfABlendReportTheirPressures) {
    auto r407c = Fluid(siR407C);
    const Extended Pb = Call(*r407c, &TF::Pressure, piTemperature, 32, piQuality, 0);
    const Extended P = Call(*r407c, &TF::Pressure, piTemperature, 32, piQuality, 0.5L);
    const Extended h = MartinHouState[piEnthalpy], u = MartinHouState[piIntEnergy];
    const Extended s = MartinHouState[piEntropy], v = MartinHouState[piVolume];
    ASSERT_GT(Pb - P, 0.1L);
    BlankMartinHouState();  // else (h, x) is served from the state just computed
    EXPECT_NEAR(Call(*r407c, &TF::Pressure, piEnthalpy, h, piQuality, 0.5L), Pb, 1e-3L);
    EXPECT_NEAR(MartinHouState[piTemperature], 32, 1e-3L);
    EXPECT_NEAR(Call(*r407c, &TF::Pressure, piIntEnergy, u, piQuality, 0.5L), Pb, 1e-2L);
    EXPECT_NEAR(Call(*r407c, &TF::Pressure, piVolume, v, piQuality, 0.5L), P, 1e-3L);
    BlankMartinHouState();
    EXPECT_NEAR(Call(*r407c, &TF::Pressure, piEntropy, s, piQuality, 0.5L), P, 1e-3L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MartinHouFluidTest, PairsWithoutTOrPFindLiquidVapourAndSupercriticalStates) {
    auto r134a = Fluid(siR134a);
    // (h, s) above the saturated-liquid enthalpy of s: the liquid compressed along that
    // isentrope, nearly at P' = Ps + dh / (J vf) (the liquid hardly shrinks), and warmed by
    // dT = T v beta dP / cp, 2.2 F (beta, cp of the liquid at 32 F and that pressure).
    const Extended sf = Call(*r134a, &TF::Entropy, piTemperature, 32, piQuality, 0);
    const Extended uf = MartinHouState[piIntEnergy], vf = MartinHouState[piVolume], hf = MartinHouState[piEnthalpy];
    const Extended Ps = MartinHouState[piPressure];
    const Extended P = Call(*r134a, &TF::Pressure, piEnthalpy, hf + 1, piEntropy, sf);
    const Extended T = MartinHouState[piTemperature];
    EXPECT_EQ(MartinHouState[piQuality], -100);
    EXPECT_NEAR(P, (hf + 1 - uf) / (0.18509L * vf), 0.005L * (P - Ps));
    const Extended beta = Call(*r134a, &TF::VolExpCoef, piTemperature, 32, piPressure, P);
    const Extended cp = Call(*r134a, &TF::SpecHeat, piTemperature, 32, piPressure, P);
    const Extended dT = 491.67L * vf * beta * (P - Ps) * 0.185053L / cp;
    EXPECT_NEAR(T - 32, dT, 0.05L * dT);
    // (s, v) of a superheated vapour: its pressure by the equation of state.
    const Extended s = Call(*r134a, &TF::Entropy, piTemperature, 150, piPressure, 30);
    const Extended v = MartinHouState[piVolume];
    EXPECT_NEAR(Call(*r134a, &TF::Pressure, piEntropy, s, piVolume, v), 30, 1e-3L);
    EXPECT_EQ(MartinHouState[piQuality], 100);
    // (h, v) and (u, v) above Tc.
    const Extended h = Call(*r134a, &TF::Enthalpy, piTemperature, 300, piPressure, 400);
    const Extended u = MartinHouState[piIntEnergy], v2 = MartinHouState[piVolume];
    EXPECT_NEAR(Call(*r134a, &TF::Temperature, piEnthalpy, h, piVolume, v2), 300, 1e-3L);
    EXPECT_NEAR(Call(*r134a, &TF::Temperature, piIntEnergy, u, piVolume, v2), 300, 1e-3L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MartinHouFluidTest, EnthalpyAndEntropyWithoutAStateAreNotConverged) {
    auto r134a = Fluid(siR134a);
    // Far below every liquid of that entropy: the search ends without a two-phase or
    // vapour state, and no number may come back as the answer.
    MartinHouState.fill(7);
    Call(*r134a, &TF::Temperature, piEnthalpy, -200, piEntropy, 0.3L);
    EXPECT_EQ(ErrorCode, ErrPropertyNotConverged);
    EXPECT_EQ(MartinHouState[1], 7);
    Call(*r134a, &TF::Temperature, piIntEnergy, -200, piEntropy, 0.3L);
    EXPECT_EQ(ErrorCode, ErrPropertyNotConverged);
}

}  // namespace
}  // namespace qel::test
