// The range of the Martin-Hou fluids: states given or found outside it, and inputs
// that are no numbers or no volume, get the family's messages instead of a number;
// the states at its edges, and the derived properties there, still compute.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "core/errors/MessageIds.h"
#include "core/errors/MessageTable.h"
#include "core/functions/Substances.h"
#include "properties/PropertyTestSupport.h"
#include "properties/fluids/MartinHouFluidSupport.h"
#include "properties/fluids/martinhou/MartinHouRange.h"

namespace qel::test {
namespace {

using TF = TFluidObject;

class MartinHouRangeTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        BuildSubstanceTable();  // the messages name the substance
        UseUnits(false, true);  // K, kPa, kJ/kg, m3/kg
    }
    // The object of a substance as the factory makes it, its index set for messages.
    static std::unique_ptr<TMartinHouFluid> Named(int32_t substance) {
        auto fluid = Fluid(substance);
        fluid->FluidIndex = substance;
        return fluid;
    }
    static TMartinHouRange RangeOf(const TMartinHouFluid& fluid) {
        return MartinHouRangeOf(fluid.DataSet, fluid.Coefficients->data());
    }
};

// Each built-in fluid's range: the published triple point (or the lowest temperature
// its record was fitted from) to 600 K (500 K for the zeotropic blends), up to three
// critical pressures.
TEST_F(MartinHouRangeTest, EachFluidHasItsRange) {
    const struct {
        int32_t substance;
        Extended TMin, TMax, PcKPa;
    } cases[] = {
        {siR11, 162.68L, 600, 4408}, {siR12, 116.10L, 600, 4114},  {siR13, 92.0L, 600, 3869},
        {siR14, 89.54L, 600, 3744},  {siR22, 115.73L, 600, 4976},  {siR114, 180.63L, 600, 3262},
        {siR500, 200, 600, 4424},    {siR502, 200, 600, 4074},     {siR134a, 169.85L, 600, 4065},
        {siAmmonia, 200, 600, 11359}, {siR717, 200, 600, 11359},   {siR123, 200, 600, 3671},
        {siPropane, 180, 600, 4249}, {siR290, 180, 600, 4249},     {siButane, 200, 600, 3795},
        {siR600, 200, 600, 3795},    {siR141b, 220, 600, 4211},    {siR407C, 200, 500, 4630},
        {siR410A, 200, 500, 4925},   {siR404A, 200, 500, 3734},
    };
    for (const auto& c : cases) {
        auto fluid = Named(c.substance);
        const TMartinHouRange range = RangeOf(*fluid);
        EXPECT_EQ(range.TMin, c.TMin) << Substances[c.substance].Name;
        EXPECT_EQ(range.TMax, c.TMax) << Substances[c.substance].Name;
        EXPECT_NEAR(range.PMax, 3 * fluid->PCrit(), 1e-9L) << Substances[c.substance].Name;
        EXPECT_NEAR(fluid->PCrit(), c.PcKPa, 1) << Substances[c.substance].Name;
        // A vapour at TMax and PMin fills the largest free volume the equation takes.
        const Extended v = Call(*fluid, &TF::Volume, piTemperature, range.TMax, piPressure, range.PMin);
        EXPECT_EQ(ErrorCode, 0) << Substances[c.substance].Name;
        EXPECT_NEAR(v * 16.01846L - fluid->Coefficients->at(15), 1e5L, 0.01e5L) << Substances[c.substance].Name;
    }
}

// The liquid at the lowest temperature and the highest pressure, and the vapour at
// the highest temperature and the lowest pressure, are states; a step beyond any of
// them is not, and its message names the range.
TEST_F(MartinHouRangeTest, TheEdgesAreInsideAndAStepBeyondIsRefused) {
    for (const int32_t substance : {siR134a, siR22, siAmmonia, siPropane, siR410A, siR404A}) {
        auto fluid = Named(substance);
        const TMartinHouRange range = RangeOf(*fluid);
        const std::string name = Substances[substance].Name;
        EXPECT_EQ(Call(*fluid, &TF::Quality, piTemperature, range.TMin, piPressure, range.PMax), -100) << name;
        EXPECT_EQ(ErrorCode, 0) << name;
        EXPECT_EQ(Call(*fluid, &TF::Quality, piTemperature, range.TMax, piPressure, range.PMin), 100) << name;
        EXPECT_EQ(ErrorCode, 0) << name;
        const struct {
            Extended T, P;
            int32_t message;
        } beyond[] = {
            {range.TMin * 0.999L, range.PMax, ErrTemperatureRange},
            {range.TMax * 1.001L, range.PMin, ErrTemperatureRange},
            {range.TMin, range.PMax * 1.001L, ErrPressureRange},
            {range.TMax, range.PMin * 0.999L, ErrPressureRange},
        };
        for (const auto& b : beyond) {
            MartinHouState.fill(7);
            Call(*fluid, &TF::Enthalpy, piTemperature, b.T, piPressure, b.P);
            EXPECT_EQ(ErrorCode, b.message) << name << " " << b.T << " K " << b.P << " kPa";
            EXPECT_EQ(MartinHouState[1], 7) << "the stored state stays";
        }
    }
    auto r134a = Named(siR134a);
    Call(*r134a, &TF::Pressure, piTemperature, 100, piQuality, 0);
    EXPECT_EQ(LoadMessageText(ErrTemperatureRange),
              "Temperature is out of range.  The allowable range is 169.9 < T [K] < 600. The temperature provided to "
              "this function is 100 K.");
    Call(*r134a, &TF::Enthalpy, piTemperature, 300, piPressure, 1E6L);
    EXPECT_EQ(LoadMessageText(ErrPressureRange), "Pressure is out of range.  The allowable range is " +
                                                     MartinHouPressureRangeText(RangeOf(*r134a)) + ".");
}

// A state found from other inputs than T and P lies in the range too: an enthalpy,
// an entropy or a volume that only a state beyond it has is refused by that state.
TEST_F(MartinHouRangeTest, AStateFoundOutsideTheRangeIsRefused) {
    auto r134a = Named(siR134a);
    const TMartinHouRange range = RangeOf(*r134a);
    const Extended h = Call(*r134a, &TF::Enthalpy, piTemperature, 590, piPressure, 100);
    const Extended s = MartinHouState[piEntropy], v = MartinHouState[piVolume];
    ASSERT_EQ(ErrorCode, 0);
    // In range, the round trips come back.
    EXPECT_NEAR(Call(*r134a, &TF::Temperature, piPressure, 100, piEnthalpy, h), 590, 1e-3L);
    EXPECT_NEAR(Call(*r134a, &TF::Pressure, piTemperature, 590, piVolume, v), 100, 1e-3L);
    const struct {
        TOperation op;
        TPropertyIndicator k1;
        Extended v1;
        TPropertyIndicator k2;
        Extended v2;
        int32_t message;
    } cases[] = {
        // 40 K hotter than the range's end at the same pressure.
        {&TF::Temperature, piPressure, 100, piEnthalpy, h + 40, ErrTemperatureRange},
        {&TF::Pressure, piTemperature, 300, piVolume, 1E300L, ErrPressureRange},
        // No vapour at 300 K has this entropy: the search says so.
        {&TF::Pressure, piTemperature, 300, piEntropy, 1E3L, ErrPropertyNotConverged},
        {&TF::Temperature, piEnthalpy, 1E300L, piEntropy, s, ErrPropertyNotConverged},
    };
    for (const auto& c : cases) {
        MartinHouState.fill(7);
        Call(*r134a, c.op, c.k1, c.v1, c.k2, c.v2);
        EXPECT_EQ(ErrorCode, c.message) << c.k1 << " " << c.v1 << ", " << c.k2 << " " << c.v2;
        EXPECT_EQ(MartinHouState[1], 7);
    }
    // The message gives the temperature of the state found.
    Call(*r134a, &TF::Temperature, piPressure, 100, piEnthalpy, h + 40);
    EXPECT_NE(LoadMessageText(ErrTemperatureRange).find(MartinHouTemperatureRangeText(range)), std::string::npos);
}

// Inputs that are no numbers, and volumes at or below zero, belong to no state.
TEST_F(MartinHouRangeTest, NoNumberAndNoVolumeAreRefusedWithTheirValue) {
    auto r22 = Named(siR22);
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const struct {
        TPropertyIndicator k1;
        Extended v1;
        TPropertyIndicator k2;
        Extended v2;
        const char* text;
    } cases[] = {
        {piTemperature, nan, piPressure, 100, "NaN"},         {piTemperature, 300, piPressure, inf, "Infinity"},
        {piPressure, 100, piEnthalpy, -inf, "Infinity"},      {piEnthalpy, 300, piEntropy, nan, "NaN"},
        {piTemperature, 300, piQuality, nan, "NaN"},          {piPressure, 100, piVolume, 1E4000L, "Infinity"},
        {piTemperature, 300, piVolume, 0, "0"},               {piTemperature, 300, piVolume, -1, "-1"},
        {piEntropy, 1, piVolume, -0.5L, "-0.5"},
    };
    for (const auto& c : cases) {
        Call(*r22, c.k2 == piQuality ? &TF::Volume : &TF::Quality, c.k1, c.v1, c.k2, c.v2);
        EXPECT_EQ(ErrorCode, ErrParameterOutOfRange) << c.text;
        EXPECT_EQ(LoadMessageText(ErrParameterOutOfRange),
                  std::string("Calculations have been halted because a parameter is out of range.  The value of the "
                              "parameter is ") + c.text + " in R22.")
            << c.text;
    }
    // Transport and the derived properties go through the same state.
    for (const TOperation op : {&TF::Viscosity, &TF::Conductivity, &TF::SpecHeat, &TF::VolExpCoef}) {
        Call(*r22, op, piTemperature, 300, piPressure, nan);
        EXPECT_EQ(ErrorCode, ErrParameterOutOfRange);
        Call(*r22, op, piTemperature, 300, piPressure, 1E300L);
        EXPECT_EQ(ErrorCode, ErrPressureRange);
    }
    auto r12 = Named(siR12);
    r12->NumInputs = 1;
    r12->InputKinds = {piTemperature, 0, 0};
    ErrorCode = 0;
    r12->SurfaceTension({nan, 0, 0});
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
}

// The finite differences of the derived properties step just beyond a state at the
// edge of the range, and the compiler's trial call takes its inputs of 1 as they are.
// cp/cv of a liquid is refused (its model's compressibility is too far off).
TEST_F(MartinHouRangeTest, DerivedPropertiesComputeAtTheEdges) {
    auto r134a = Named(siR134a);
    const TMartinHouRange range = RangeOf(*r134a);
    for (const TOperation op : {&TF::SpecHeat, &TF::VolExpCoef, &TF::IsentropicIndex}) {
        const Extended liquid = Call(*r134a, op, piTemperature, range.TMin, piPressure, range.PMax);
        if (op == &TF::IsentropicIndex) {
            EXPECT_EQ(ErrorCode, ErrLiquidIsentropicIndex);
        } else {
            EXPECT_EQ(ErrorCode, 0);
            EXPECT_TRUE(std::isfinite(liquid) && liquid != FailureValue);
        }
        const Extended vapour = Call(*r134a, op, piTemperature, range.TMax, piPressure, range.PMin);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_GT(vapour, 0);
    }
    // A dilute vapour at 600 K: cp of the ideal gas, about 1.2 kJ/kg-K.
    EXPECT_NEAR(Call(*r134a, &TF::SpecHeat, piTemperature, range.TMax, piPressure, 1), 1.2L, 0.1L);
    for (const TOperation op : {&TF::SpecHeat, &TF::VolExpCoef, &TF::IsentropicIndex, &TF::Enthalpy}) {
        ErrorCode = 0;
        TrialCall(*r134a, op, {piTemperature, piPressure});
        EXPECT_EQ(ErrorCode, 0);
    }
}

// A user fluid's file gives no range: a quarter of its critical temperature to
// 600 K or 1.6 Tc, whichever is higher.
TEST_F(MartinHouRangeTest, AUserFluidsRangeFollowsItsCriticalPoint) {
    auto record = martinhou::BuiltinMartinHouRecord(9);
    const Extended TcK = record[42] / 1.8L;
    TMartinHouRange range = MartinHouRangeOf(63, record.data());
    EXPECT_NEAR(range.TMin, 0.25L * TcK, 1e-9L);
    EXPECT_EQ(range.TMax, 600);
    record[42] = 500 * 1.8;
    range = MartinHouRangeOf(63, record.data());
    EXPECT_NEAR(range.TMax, 800, 1e-9L);
}

}  // namespace
}  // namespace qel::test
