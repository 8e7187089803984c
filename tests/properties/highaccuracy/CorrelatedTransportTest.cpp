// Viscosity and conductivity of the high-accuracy fluids with table-driven fits:
// the gas side with its dense-gas terms, the liquid fits, the hard-sphere liquid of
// the refrigerants, and the messages for states the fits do not cover.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include "core/errors/MessageIds.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/highaccuracy/TransportTestSupport.h"
#include "properties/fluids/kernel/transport/DenseGasConductivity.h"

namespace qel::test {
namespace {

class CorrelatedTransportTest : public HighAccuracyTransportTest {};

struct TransportCase {
    int32_t substance;  // 31 is Oxygen
    TOperation op;
    TPropertyIndicator k1;
    Extended v1;
    TPropertyIndicator k2;
    Extended v2;
    Extended expected;  // Pa s or W/(m K)
    Extended relTol;
    const char* source;
};

THighAccuracyFluid* Make(int32_t substance) { return InitTabulatedFluid(substance); }

const TransportCase kCases[] = {
    // Oxygen's dilute-gas fit at 300 K against Lemmon and Jacobsen's (2004) 20.6307 uPa s
    // and 26.4403 mW/(m K); the dense term adds less than 1e-8 Pa s at 1 bar.
    {31, kViscosity, piTemperature, 300, piPressure, 100, 20.6307E-6L, 3e-2L, "Lemmon-Jacobsen 2004, oxygen"},
    {31, kConductivity, piTemperature, 300, piPressure, 100, 0.0264403L, 2e-2L, "Lemmon-Jacobsen 2004, oxygen"},
    // Compressed liquid at 95 K: the saturated liquid's fits raised with the pressure,
    // against the reference tables' 1 and 20 MPa isobars (at 20 MPa the rise is 21 % and
    // 10 %; the fits of the saturated liquid and the rise add up to these tolerances).
    {31, kViscosity, piTemperature, 95, piPressure, 1000, 1.736762E-4L, 2e-2L, "compressed liquid at 95 K"},
    {31, kViscosity, piTemperature, 95, piPressure, 20000, 2.079747E-4L, 4e-2L, "compressed liquid at 95 K"},
    {31, kConductivity, piTemperature, 95, piPressure, 1000, 0.1444903L, 2e-3L, "compressed liquid at 95 K"},
    {31, kConductivity, piTemperature, 95, piPressure, 20000, 0.158598L, 5e-3L, "compressed liquid at 95 K"},
    // Saturated liquid takes the liquid side, saturated vapour the gas side.
    {31, kViscosity, piTemperature, 95, piQuality, 0, 1.721164E-4L, 2e-2L, "liquid fit at 95 K"},
    {31, kViscosity, piTemperature, 95, piQuality, 1, 7.330068E-6L, 3e-2L, "gas side at 95 K"},
    // Propylene's liquid viscosity in powers of 1/T at 200 K.
    {61, kViscosity, piTemperature, 200, piQuality, 0,
     1E-6L * (196.2013L - 96733.38L / 200 + 14849900.0L / (200 * 200) + 1304392000.0L / (200.0L * 200 * 200)), 1e-5L,
     "the 1/T liquid fit"},
    // R22 saturated liquid at 273.15 K: 0.2108 mPa s and 0.0948 W/(m K) in the ASHRAE
    // handbook's R22 table; the hard-sphere scheme comes within a few per cent.
    {57, kViscosity, piTemperature, 273.15L, piQuality, 0, 2.108E-4L, 6e-2L, "ASHRAE handbook, R22"},
    {57, kConductivity, piTemperature, 273.15L, piQuality, 0, 0.0948L, 6e-2L, "ASHRAE handbook, R22"},
};

TEST_F(CorrelatedTransportTest, ValuesOfTheFits) {
    for (const TransportCase& c : kCases) {
        SCOPED_TRACE(c.source);
        std::unique_ptr<THighAccuracyFluid> fluid(Make(c.substance));
        const Extended value = Call(*fluid, c.op, c.k1, c.v1, c.k2, c.v2);
        EXPECT_EQ(ErrorCode, 0) << MessageParams[1];
        EXPECT_NEAR(static_cast<double>(value / c.expected), 1.0, static_cast<double>(c.relTol))
            << static_cast<double>(value) << " at " << static_cast<double>(c.v1) << ", " << static_cast<double>(c.v2);
    }
}

TEST_F(CorrelatedTransportTest, TheLiquidFitRefusesTemperaturesOutsideItsRange) {
    std::unique_ptr<THighAccuracyFluid> o2(Make(31));
    // 65 K is inside the equation's range but below the liquid fit's 70 K.
    Call(*o2, kViscosity, piTemperature, 65, piPressure, 1000);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_EQ(MessageParams[1], "70 < T [K] < 130");
    EXPECT_EQ(MessageParams[2], "65 K");
}

TEST_F(CorrelatedTransportTest, ATwoPhaseStateNamesTheProperty) {
    std::unique_ptr<THighAccuracyFluid> o2(Make(31));
    for (auto [op, name] : {std::pair{kViscosity, "Viscosity"}, std::pair{kConductivity, "Conductivity"}}) {
        EXPECT_EQ(Call(*o2, op, piTemperature, 100, piQuality, 0.5L), FailureValue);
        EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
        EXPECT_EQ(MessageParams[1], name);
    }
}

// Above the critical temperature every state is on the gas side, however dense: the
// dense-gas terms end at reduced densities of 2.6 (viscosity) and 2.8 (conductivity).
// Such densities lie beyond the highest pressure of oxygen's equation (82 MPa gives
// 2.42 at 160 K), so the state itself is refused, before its transport properties.
TEST_F(CorrelatedTransportTest, StatesDenserThanTheDenseGasTermsAreRefused) {
    std::unique_ptr<THighAccuracyFluid> o2(Make(31));
    const Extended rhoC = 1 / o2->VCritical;
    for (const Extended reduced : {2.7L, 2.9L}) {
        for (auto op : {kViscosity, kConductivity}) {
            Call(*o2, op, piTemperature, 160, piVolume, 1 / (reduced * rhoC));
            EXPECT_EQ(ErrorCode, ErrPressureRange) << reduced;
            EXPECT_EQ(MessageParams[1], "0 < P [kPa] < 82000") << reduced;
        }
    }
}

TEST_F(CorrelatedTransportTest, ARefrigerantWithoutRoughnessHasNoLiquidConductivity) {
    std::unique_ptr<THighAccuracyFluid> fluid(Make(57));
    auto* r22 = dynamic_cast<TRefrigerantHaFluid*>(fluid.get());
    ASSERT_NE(r22, nullptr);
    r22->ConductivityRoughness[0] = -999;
    Call(*r22, kConductivity, piTemperature, 273.15L, piQuality, 0);
    EXPECT_EQ(ErrorCode, ErrTransportDataNotAvailable);
    // The hard-sphere viscosity needs no range: 150 K is below the liquid fit's 170 K.
    Call(*r22, kViscosity, piTemperature, 150, piPressure, 1000);
    EXPECT_EQ(ErrorCode, 0);
}

// On a molar basis the volume is per kilomole; the correlations still take the
// density per kilogram, so the values do not change.
TEST_F(CorrelatedTransportTest, TheMolarBasisGivesTheSameValues) {
    std::unique_ptr<THighAccuracyFluid> o2(Make(31));
    const Extended mass = Call(*o2, kConductivity, piTemperature, 200, piPressure, 5000);
    UseUnits(false, true, true);
    const Extended molar = Call(*o2, kConductivity, piTemperature, 200, piPressure, 5000);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NEAR(static_cast<double>(molar), static_cast<double>(mass), 1e-12);
}

// The published bands meet within half a per cent (0.36 % at 0.5, 0.12 % at 2.0).
TEST(DenseGasConductivityTest, TheBandsMeetWithinTheirPublishedRounding) {
    for (long double rr : {0.5L, 2.0L}) {
        const long double below = transport::DenseGasConductivityTerm(rr);
        const long double above = transport::DenseGasConductivityTerm(rr + 1e-12L);
        EXPECT_NEAR(static_cast<double>(above / below), 1.0, 5e-3) << static_cast<double>(rr);
    }
}

}  // namespace
}  // namespace qel::test
