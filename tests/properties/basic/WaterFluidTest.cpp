#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include "core/errors/ErrorState.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/water/WaterFluid.h"
#include "WaterTestSupport.h"

namespace qel::test {
namespace {

class WaterFluidTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(true, false);
        water.reset(TWaterFluid::InitWaterFluid());
    }
    Extended Call(TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2, Extended v2) {
        return CallProperty(*water, op, k1, v1, k2, v2);
    }
    std::unique_ptr<TWaterFluid> water;
};

TEST_F(WaterFluidTest, SuperheatedStatesFromTemperatureAndPressure) {
    EXPECT_NEAR(Call(&TFluidObject::Volume, piTemperature, 300, piPressure, 14.696L), 30.533L, 5e-4L);
    EXPECT_NEAR(Call(&TFluidObject::Enthalpy, piTemperature, 300, piPressure, 14.696L), 1192.83L, 5e-3L);
    EXPECT_NEAR(Call(&TFluidObject::Entropy, piPressure, 14.696L, piTemperature, 300), 1.81598L, 5e-6L);
    EXPECT_NEAR(Call(&TFluidObject::Volume, piTemperature, 500, piPressure, 100), 5.5894L, 5e-4L);
    EXPECT_NEAR(Call(&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 100), 1279.13L, 5e-3L);
    EXPECT_NEAR(Call(&TFluidObject::Entropy, piTemperature, 500, piPressure, 100), 1.70853L, 5e-6L);
    EXPECT_EQ(Call(&TFluidObject::Quality, piTemperature, 500, piPressure, 100), 100);
    EXPECT_EQ(Call(&TFluidObject::Quality, piTemperature, 100, piPressure, 100), -100);
    EXPECT_EQ(ErrorCode, 0);
}

// Water's sublimation pressure over ice (its saturation pressure below freezing)
// against the IAPWS 2011 sublimation equation (Wagner, Riethmann, Feistel and Harvey,
// J. Phys. Chem. Ref. Data 40, 043103), computed here: within the figures the help
// states, 0.031 % from 180 K to the melting point, 0.53 % at 120 K and 1.5 % at 100 K,
// the lower end of the range.
TEST_F(WaterFluidTest, SublimationPressureWithinItsStatedFiguresOfIapws2011) {
    const auto iapws = [](Extended t) {
        const Extended theta = t / 273.16L;
        const Extended a[] = {-0.212144006e2L, 0.273203819e2L, -0.61059813e1L};
        const Extended b[] = {0.333333333e-2L, 0.120666667e1L, 0.170333333e1L};
        Extended sum = 0;
        for (int i = 0; i < 3; ++i) sum += a[i] * std::pow(theta, b[i]);
        return 0.611657L * std::exp(sum / theta);
    };
    struct Band {
        Extended from, to, within;
    };
    UseUnits(false, true);  // SI, K and kPa
    water.reset(TWaterFluid::InitWaterFluid());
    for (const Band band : {Band{180, 273.15L, 3.1e-4L}, Band{120, 180, 5.3e-3L}, Band{100.001L, 120, 1.51e-2L}}) {
        for (Extended t = band.from; t <= band.to + 1e-9L; t += (band.to - band.from) / 40) {
            SCOPED_TRACE(static_cast<double>(t));
            const Extended p = Call(&TFluidObject::Pressure, piTemperature, t, piQuality, 1);
            EXPECT_NEAR(p / iapws(t), 1, band.within);
        }
    }
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(WaterFluidTest, SaturationAt212F) {
    EXPECT_NEAR(Call(&TFluidObject::Enthalpy, piTemperature, 212, piQuality, 0), 180.07L, 5e-3L);
    EXPECT_NEAR(Call(&TFluidObject::Enthalpy, piTemperature, 212, piQuality, 1), 1150.33L, 5e-3L);
    EXPECT_NEAR(Call(&TFluidObject::Pressure, piTemperature, 212, piQuality, 0.5L), 14.69L, 0.01L);
    // P and h inside the dome: the saturation temperature and a quality between 0 and 1.
    EXPECT_NEAR(Call(&TFluidObject::Temperature, piPressure, 14.7L, piEnthalpy, 1000), 212, 0.1L);
    const Extended x = Call(&TFluidObject::Quality, piPressure, 14.7L, piEnthalpy, 1000);
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 1);
    EXPECT_EQ(ErrorCode, 0);
}

// Every pair of inputs finds the state it was taken from: one superheated, one wet and
// one liquid state (pairs that cannot fix a liquid state are left out for it).
TEST_F(WaterFluidTest, EveryInputPairRoundTrips) {
    const TRoundTripReference vapour{"vapour", piTemperature, 500, piPressure, 100};
    const TRoundTripReference wet{"wet", piTemperature, 250, piQuality, 0.4L};
    const TRoundTripReference liquid{"liquid", piTemperature, 150, piPressure, 500};
    auto everyPair = [](const TPropertyIndicator(&)[2], TPropertyIndicator) { return false; };
    ExpectRoundTrips(*water, vapour, 1e-4L, everyPair);
    ExpectRoundTrips(*water, wet, 1e-4L, everyPair);
    // The fast model takes a liquid given by T with h, u, s or v as saturated liquid,
    // and its energy/entropy/volume pairs solve wet and vapour states only.
    ExpectRoundTrips(*water, liquid, 1e-4L, [](const TPropertyIndicator(&pair)[2], TPropertyIndicator) {
        return (pair[0] == piTemperature && pair[1] != piPressure) || pair[0] >= piEnthalpy;
    });
}

TEST_F(WaterFluidTest, InputRulesAndImpossiblePairs) {
    const TMessageCase cases[] = {
        {&TFluidObject::Enthalpy, piTemperature, 100, piTemperature, 200, 202},
        {&TFluidObject::Enthalpy, piTemperature, 100, piEnthalpy, 200, 203},
        {&TFluidObject::Temperature, piEnthalpy, 1000, piIntEnergy, 900, 212},
        {&TFluidObject::Enthalpy, piTemperature, 800, piQuality, 0.5L, 209},
        {&TFluidObject::Temperature, piPressure, 4000, piQuality, 0.5L, 209},
        // Between liquid and vapour above the critical pressure the correlations know nothing.
        {&TFluidObject::Temperature, piPressure, 3300, piEnthalpy, 900, 209},
        {&TFluidObject::Enthalpy, piTemperature, 200, piQuality, 1.5L, 211},
        {&TFluidObject::Enthalpy, piPressure, 100, piQuality, -0.1L, 211},
        {&TFluidObject::Enthalpy, piTemperature, -500, piPressure, 14.7L, 143},
        {&TFluidObject::Enthalpy, piTemperature, 300, piPressure, -1, 144},
        {&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 6000, 151},
        {&TFluidObject::Temperature, piEnthalpy, 5000, piEntropy, 0.2L, 213},
        {&TFluidObject::Enthalpy, piTemperature, 300, piDewPoint, 50, 205},
    };
    for (const TMessageCase& c : cases) {
        ErrorCode = 0;
        const Extended value = Call(c.Op, c.Kind1, c.Value1, c.Kind2, c.Value2);
        EXPECT_EQ(ErrorCode, c.Message) << c.Kind1 << "," << c.Kind2 << " " << static_cast<double>(c.Value1);
        EXPECT_TRUE(std::isfinite(value));
    }
    ErrorCode = 0;
    water->NumInputs = 1;
    water->InputKinds = {piTemperature, 0, 0};
    water->Enthalpy({300, 0, 0});
    EXPECT_EQ(ErrorCode, ErrTwoInputs);
}

TEST_F(WaterFluidTest, HighPressureWarningComesAfterTheStateIsStored) {
    const Extended h = Call(&TFluidObject::Enthalpy, piTemperature, 500, piPressure, 6000);
    EXPECT_EQ(ErrorCode, ErrWaterPressureTooHigh);
    EXPECT_EQ(h, SteamStateCache[3]);
    EXPECT_EQ(SteamStateCache[WaterCacheValidity], WaterCacheWaterState);
}

TEST_F(WaterFluidTest, TemperatureAndItsSaturationPressureFixNoPhase) {
    const Extended pSat = Call(&TFluidObject::Pressure, piTemperature, 212, piQuality, 0);
    Call(&TFluidObject::Enthalpy, piTemperature, 212, piPressure, pSat);
    EXPECT_EQ(ErrorCode, ErrAtSaturation);
}

// T and P fix the phase everywhere but on the saturation line.
TEST_F(WaterFluidTest, QualityOfTandPGivesThePhaseAwayFromSaturation) {
    water->Checking = 1;
    Call(&TFluidObject::Quality, piTemperature, 1, piPressure, 1);
    EXPECT_EQ(ErrorCode, 0);
    water->Checking = 0;
    // 14.696 psia boils at 212 F.
    EXPECT_EQ(Call(&TFluidObject::Quality, piTemperature, 300, piPressure, 14.696L), 100);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Call(&TFluidObject::Quality, piTemperature, 100, piPressure, 14.696L), -100);
    EXPECT_EQ(ErrorCode, 0);
    const Extended pSat = Call(&TFluidObject::Pressure, piTemperature, 212, piQuality, 0);
    Call(&TFluidObject::Quality, piTemperature, 212, piPressure, pSat);
    EXPECT_EQ(ErrorCode, ErrAtSaturation);
}

TEST_F(WaterFluidTest, AnErrorOnEntrySurvivesTheCall) {
    Call(&TFluidObject::Enthalpy, piTemperature, 300, piPressure, 14.696L);
    ErrorCode = ErrPropertyNotConverged;
    Call(&TFluidObject::Volume, piTemperature, 300, piPressure, 14.696L);
    EXPECT_EQ(ErrorCode, ErrPropertyNotConverged);
}

TEST_F(WaterFluidTest, DerivedPropertiesOfLiquidAndVapour) {
    // cp of liquid water near 1 Btu/lb-R, of steam at 1 atm and 300 F near 0.48.
    EXPECT_NEAR(Call(&TFluidObject::SpecHeat, piTemperature, 100, piPressure, 100), 1.0L, 0.01L);
    EXPECT_NEAR(Call(&TFluidObject::SpecHeat, piTemperature, 300, piPressure, 14.696L), 0.48L, 0.02L);
    // The cache describes the call's own state afterwards.
    EXPECT_NEAR(SteamStateCache[1], 300, 1e-9L);
    const Extended k = Call(&TFluidObject::IsentropicIndex, piTemperature, 300, piPressure, 14.696L);
    EXPECT_NEAR(k, 1.32L, 0.03L);
    // Viscosity of water at 100 F: 0.681 cP = 1.647 lb/ft-hr.
    EXPECT_NEAR(Call(&TFluidObject::Viscosity, piTemperature, 100, piPressure, 100), 1.647L, 0.02L);
    // Conductivity of water at 100 F: 0.363 Btu/hr-ft-R.
    EXPECT_NEAR(Call(&TFluidObject::Conductivity, piTemperature, 100, piPressure, 100), 0.363L, 0.005L);
    const Extended pr = Call(&TFluidObject::Prandtl, piTemperature, 100, piPressure, 100);
    EXPECT_NEAR(pr, 4.5L, 0.2L);
    const Extended beta = Call(&TFluidObject::VolExpCoef, piTemperature, 100, piPressure, 100);
    EXPECT_NEAR(beta, 0.2e-3L, 0.05e-3L);  // per F
    EXPECT_EQ(ErrorCode, 0);
    Call(&TFluidObject::Prandtl, piTemperature, 100, piEnthalpy, 100);
    EXPECT_EQ(ErrorCode, ErrNeedsTAndP);
}

TEST_F(WaterFluidTest, WetStatesHaveNoSpecificHeat) {
    Call(&TFluidObject::SpecHeat, piTemperature, 212, piQuality, 0.5L);
    EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
    EXPECT_EQ(MessageParams[1], "SpecHeat");
    EXPECT_EQ(MessageParams[2], "0.5");
}

TEST_F(WaterFluidTest, SurfaceTensionAndItsRange) {
    UseUnits(false, true);
    EXPECT_NEAR(CallProperty(*water, &TFluidObject::SurfaceTension, piTemperature, 298.15L), 0.071970L, 5e-6L);
    EXPECT_EQ(ErrorCode, 0);
    CallProperty(*water, &TFluidObject::SurfaceTension, piTemperature, 647.1L);
    EXPECT_EQ(ErrorCode, 0);
    CallProperty(*water, &TFluidObject::SurfaceTension, piTemperature, 647.2L);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    ErrorCode = 0;
    CallProperty(*water, &TFluidObject::SurfaceTension, piTemperature, 300, piPressure, 100);
    EXPECT_EQ(ErrorCode, ErrTemperatureOnly);
}

TEST_F(WaterFluidTest, SIUnitsAndMolarBasis) {
    UseUnits(false, false);
    // 148.89 C and 101.325 kPa is 300 F and 14.696 psia.
    const Extended h = Call(&TFluidObject::Enthalpy, piTemperature, 148.888889L, piPressure, 101.29L);
    EXPECT_NEAR(h, 1192.83L / 0.42992L, 1.0L);
    UseUnits(false, false, true);
    const Extended hMolar = Call(&TFluidObject::Enthalpy, piTemperature, 148.888889L, piPressure, 101.29L);
    EXPECT_NEAR(hMolar, 18.016L * h, 1e-6L * hMolar);
    // The molar value given back finds the same temperature.
    EXPECT_NEAR(Call(&TFluidObject::Temperature, piPressure, 101.29L, piEnthalpy, hMolar), 148.888889L, 1e-4L);
}

}  // namespace
}  // namespace qel::test
