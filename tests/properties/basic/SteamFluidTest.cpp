#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include "core/errors/ErrorState.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/steam/SteamFormulation.h"
#include "WaterTestSupport.h"

namespace qel::test {
namespace {

class SteamFluidTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        steam.reset(TSteamNBSFluid::InitSteamNBSFluid());
    }
    Extended Call(TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2, Extended v2) {
        return CallProperty(*steam, op, k1, v1, k2, v2);
    }
    std::unique_ptr<TSteamNBSFluid> steam;
};

TEST_F(SteamFluidTest, StatesAndQualityConvention) {
    EXPECT_NEAR(Call(&TFluidObject::Enthalpy, piTemperature, 400, piPressure, 100), 2730.0405L, 1e-3L);
    EXPECT_EQ(Call(&TFluidObject::Quality, piTemperature, 400, piPressure, 100), 100);
    EXPECT_EQ(Call(&TFluidObject::Quality, piTemperature, 300, piPressure, 100), -100);
    EXPECT_EQ(SteamStateCache[WaterCacheValidity], WaterCacheSteamState);
    // Midway between the saturated liquid and vapour at 373.15 K.
    const Extended hf = Call(&TFluidObject::Enthalpy, piTemperature, 373.15L, piQuality, 0);
    const Extended hg = Call(&TFluidObject::Enthalpy, piTemperature, 373.15L, piQuality, 1);
    EXPECT_NEAR(Call(&TFluidObject::Enthalpy, piTemperature, 373.15L, piQuality, 0.5L), (hf + hg) / 2, 1e-9L);
    EXPECT_NEAR(hf, 419.06356L, 1e-3L);
    // By pressure the formulation's own coexistence: its normal boiling point is
    // 373.15 K (its temperature scale predates 1990).
    EXPECT_NEAR(Call(&TFluidObject::Temperature, piPressure, 101.325L, piQuality, 0.3L), 373.15L, 0.01L);
    EXPECT_NEAR(steam->TCrit(), 647.134L, 1e-9L);
    EXPECT_EQ(ErrorCode, 0);
}

// Every pair finds the state it was taken from: vapour, wet, compressed liquid and a
// supercritical state.
TEST_F(SteamFluidTest, EveryInputPairRoundTrips) {
    auto everyPair = [](const TPropertyIndicator(&)[2], TPropertyIndicator) { return false; };
    ExpectRoundTrips(*steam, {"vapour", piTemperature, 500, piPressure, 1000}, 1e-5L, everyPair);
    ExpectRoundTrips(*steam, {"wet", piTemperature, 450, piQuality, 0.3L}, 1e-5L, everyPair);
    ExpectRoundTrips(*steam, {"supercritical", piTemperature, 700, piPressure, 30000}, 1e-5L, everyPair);
    ExpectRoundTrips(*steam, {"liquid", piTemperature, 350, piPressure, 10000}, 1e-5L,
                     [](const TPropertyIndicator(&pair)[2], TPropertyIndicator wanted) {
                         // T and h below the saturated liquid have no state (ErrBelowLiquid);
                         // u and s of a liquid hardly change with pressure and fix it only
                         // to about 1e-4.
                         return (pair[0] == piTemperature && pair[1] == piEnthalpy) ||
                                (pair[0] == piIntEnergy && pair[1] == piEntropy && wanted == piPressure);
                     });
}

TEST_F(SteamFluidTest, MessagesForImpossibleInputs) {
    const TMessageCase cases[] = {
        {&TFluidObject::Enthalpy, piTemperature, 300, piTemperature, 400, 202},
        {&TFluidObject::Temperature, piEnthalpy, 1000, piIntEnergy, 900, 212},
        {&TFluidObject::Enthalpy, piTemperature, 300, piEnthalpy, 50, 203},
        {&TFluidObject::Pressure, piTemperature, 300, piEnthalpy, 50, 206},
        {&TFluidObject::Temperature, piPressure, 23000, piQuality, 0.5L, 209},
        {&TFluidObject::Enthalpy, piTemperature, 650, piQuality, 0.5L, 209},
        {&TFluidObject::Enthalpy, piTemperature, 400, piQuality, 2, 211},
        {&TFluidObject::Temperature, piPressure, -1, piQuality, 0.5L, 208},
        {&TFluidObject::Enthalpy, piTemperature, 400, piPressure, -5, 208},
        {&TFluidObject::Enthalpy, piTemperature, 250, piPressure, 100, 137},
        {&TFluidObject::Enthalpy, piTemperature, 50, piQuality, 0.5L, 137},
        {&TFluidObject::Temperature, piEnthalpy, 100000, piEntropy, 0.1L, 213},
        {&TFluidObject::Temperature, piEnthalpy, 9000, piQuality, 0.5L, 210},
    };
    for (const TMessageCase& c : cases) {
        ErrorCode = 0;
        const Extended value = Call(c.Op, c.Kind1, c.Value1, c.Kind2, c.Value2);
        EXPECT_EQ(ErrorCode, c.Message) << c.Kind1 << "," << c.Kind2 << " " << static_cast<double>(c.Value1);
        // A solver's failure leaves 999 everywhere, never a number that looks like a
        // state; the input rules refuse before anything is solved.
        if (c.Message > 203) {
            EXPECT_EQ(value, 999);
            EXPECT_EQ(SteamStateCache[3], 999);
        }
    }
}

TEST_F(SteamFluidTest, CompressedLiquidFromTemperatureAndInternalEnergy) {
    const Extended uf = Call(&TFluidObject::IntEnergy, piTemperature, 300, piQuality, 0);
    const Extended p = Call(&TFluidObject::Pressure, piTemperature, 300, piIntEnergy, uf - 1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_GT(p, 1000);
    EXPECT_EQ(SteamStateCache[7], -100);
}

TEST_F(SteamFluidTest, MolarValuesAreMassValuesTimesTheMolarMass) {
    const Extended v = Call(&TFluidObject::Volume, piTemperature, 500, piPressure, 1000);
    const Extended h = Call(&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 1000);
    UseUnits(false, true, true);
    const Extended vMolar = Call(&TFluidObject::Volume, piTemperature, 500, piPressure, 1000);
    EXPECT_NEAR(vMolar, 18.016L * v, 1e-12L * vMolar);
    const Extended hMolar = Call(&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 1000);
    EXPECT_NEAR(hMolar, 18.016L * h, 1e-12L * hMolar);
    // A molar h given with T is found again unchanged.
    const Extended p = Call(&TFluidObject::Pressure, piTemperature, 500, piEnthalpy, hMolar);
    EXPECT_NEAR(p, 1000, 1e-4L);
    EXPECT_EQ(SteamStateCache[3], hMolar);
}

TEST_F(SteamFluidTest, TheSameInputsReuseTheCachedState) {
    const Extended h = Call(&TFluidObject::Enthalpy, piTemperature, 500, piEntropy, 6.8L);
    // A marked cache value shows that the second call did not solve again.
    SteamStateCache[2] = 12345;
    EXPECT_EQ(Call(&TFluidObject::Pressure, piEntropy, 6.8L, piTemperature, 500), 12345);
    EXPECT_EQ(Call(&TFluidObject::Enthalpy, piTemperature, 500, piEntropy, 6.8L), h);
    // T and P are always solved again.
    Call(&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 1000);
    SteamStateCache[3] = 1;
    EXPECT_NE(Call(&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 1000), 1);
    // A water state is no steam state.
    SteamStateCache[WaterCacheValidity] = WaterCacheWaterState;
    SteamStateCache[1] = 500;
    SteamStateCache[5] = 6.8L;
    SteamStateCache[2] = 12345;
    EXPECT_NE(Call(&TFluidObject::Pressure, piTemperature, 500, piEntropy, 6.8L), 12345);
}

TEST_F(SteamFluidTest, InheritedDerivedPropertiesUseTheSteamStates) {
    // cp of steam at 400 K and 100 kPa: 1.99732 kJ/kg-K by this formulation.
    EXPECT_NEAR(Call(&TFluidObject::SpecHeat, piTemperature, 400, piPressure, 100), 1.99732L, 2e-3L);
    EXPECT_NEAR(Call(&TFluidObject::SpecHeat, piTemperature, 300, piPressure, 100), 4.18312L, 5e-3L);
    EXPECT_NEAR(SteamStateCache[1], 300, 1e-9L);
    EXPECT_EQ(SteamStateCache[WaterCacheValidity], WaterCacheSteamState);
    EXPECT_EQ(ErrorCode, 0);
}

// Steam's viscosity and conductivity are the backgrounds of the IAPS 1985
// formulations, without their critical enhancement, at Steam's own density. Against
// the current releases (IAPWS 2008 viscosity, IAPWS 2011 conductivity; the reference
// values computed with python-iapws 1.5.2 at the IAPWS-95 density of each T and P)
// they depart by the figures the fluids help page states, held here to their last
// digit; likewise cp against IAPWS-95.
TEST_F(SteamFluidTest, DeviationsFromTheCurrentIapwsReleasesAreTheStatedOnes) {
    struct Figure {
        TOperation op;
        Extended T, P;       // K, kPa
        Extended reference;  // kg/m-s, W/m-K, kJ/kg-K
        double percent;
    };
    const Figure figures[] = {
        {&TFluidObject::Viscosity, 300, 100, 8.537426e-04L, 0.06},
        {&TFluidObject::Viscosity, 750, 50000, 4.400766e-05L, -1.17},  // the largest up to 900 K
        {&TFluidObject::Viscosity, 1173, 100000, 5.227258e-05L, 3.03},
        {&TFluidObject::Conductivity, 550, 100000, 0.6841558L, 1.87},  // the largest liquid one to 550 K
        {&TFluidObject::Conductivity, 600, 5000, 0.05531104L, -2.55},  // gas below a tenth of the critical density
        {&TFluidObject::Conductivity, 800, 100000, 0.3711651L, -11.46},
        {&TFluidObject::Conductivity, 640, 20000, 0.2119641L, -45.65},  // near the critical density
        {&TFluidObject::Conductivity, 650, 22500, 0.3174173L, -54.70},
        {&TFluidObject::SpecHeat, 600, 10000, 5.136468L, -0.01},
    };
    for (const Figure& f : figures) {
        const Extended value = Call(f.op, piTemperature, f.T, piPressure, f.P);
        ASSERT_EQ(ErrorCode, 0) << f.T << " K, " << f.P << " kPa";
        EXPECT_NEAR(100 * static_cast<double>(value / f.reference - 1), f.percent, 0.006) << f.T << " K, " << f.P << " kPa";
    }
}

}  // namespace
}  // namespace qel::test
