// Transport properties of the fluids with correlations of their own: the alkanes'
// kinetic theory, argon, R23 and carbon dioxide with its critical enhancement, at
// the values their published correlations give.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include "core/errors/MessageIds.h"
#include "properties/fluids/highaccuracy/AlkaneFluid.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/highaccuracy/TransportTestSupport.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneTransport.h"
#include "properties/fluids/kernel/transport/ArgonTransport.h"
#include "properties/fluids/kernel/transport/CarbonDioxideTransport.h"
#include "properties/fluids/kernel/transport/R23Transport.h"

namespace qel::test {
namespace {

// The dilute-gas parts at 300 K, against the values the correlations' authors give.
TEST(OwnTransportKernelTest, DiluteGasPartsAt300K) {
    const auto& propane = highaccuracy::PropaneHaRecord();
    EXPECT_NEAR(static_cast<double>(highaccuracy::AlkaneDiluteViscosity(propane, 300)), 8.23, 0.01);
    EXPECT_NEAR(static_cast<double>(highaccuracy::AlkaneIdealCp(propane, 300, propane.GasConstant)), 74.1, 0.1);
    EXPECT_NEAR(static_cast<double>(highaccuracy::AlkaneConductivity(propane, 300, 0, propane.GasConstant, propane.MolarWeight)), 0.0178,
                0.0001);
    EXPECT_NEAR(static_cast<double>(transport::ArgonViscosity(300, 0) * 1E6L), 22.8, 0.1);
    EXPECT_NEAR(static_cast<double>(transport::ArgonConductivity(300, 0) * 1E3L), 17.8, 0.1);
    EXPECT_NEAR(static_cast<double>(transport::CarbonDioxideViscosity(300, 1E-9L)), 15.0, 0.05);
    EXPECT_NEAR(static_cast<double>(transport::CarbonDioxideDiluteConductivity(300)), 16.7, 0.05);
    EXPECT_NEAR(static_cast<double>(transport::R23DiluteViscosity(300, 70.014L)), 15.0, 0.1);
    EXPECT_NEAR(static_cast<double>(transport::R23Conductivity(300, 0) * 1E3L), 13.561, 1e-9);
}

class OwnTransportTest : public HighAccuracyTransportTest {};

struct DenseCase {
    int32_t substance;  // 52 Propane_ha, 54 n-Butane_ha, else a tabulated fluid's index
    TOperation op;
    TPropertyIndicator k2;
    Extended T, second;
    Extended expected;  // Pa s or W/(m K)
    Extended relTol;
    const char* source;
};

THighAccuracyFluid* Make(int32_t substance) {
    if (substance == 52) return TPropaneHaFluid::InitPropaneHaFluid();
    if (substance == 54) return TNButaneHaFluid::InitNButaneHaFluid();
    return InitTabulatedFluid(substance);
}

const DenseCase kDenseCases[] = {
    {52, kViscosity, piQuality, 300, 0, 95.1E-6L, 2e-3L, "propane saturated liquid at 300 K"},
    {52, kConductivity, piQuality, 300, 0, 0.0919L, 2e-3L, "propane saturated liquid at 300 K"},
    {54, kViscosity, piVolume, 300, 1 / 570.5L, 156.5E-6L, 2e-3L, "n-butane at 570.5 kg/m3"},
    {54, kConductivity, piVolume, 300, 1 / 570.5L, 0.106L, 5e-3L, "n-butane at 570.5 kg/m3"},
    // The dense-liquid term dominates at 280 K and 930 kg/m3; the gas series at 320 K.
    {29, kViscosity, piVolume, 280, 1 / 930.0L, 104.3E-6L, 1e-3L, "carbon dioxide liquid"},
    {29, kViscosity, piVolume, 320, 1 / 20.0L, 16.08E-6L, 1e-3L, "carbon dioxide gas"},
};

TEST_F(OwnTransportTest, DenseStatesOfThePublishedCorrelations) {
    for (const DenseCase& c : kDenseCases) {
        SCOPED_TRACE(c.source);
        std::unique_ptr<THighAccuracyFluid> fluid(Make(c.substance));
        const Extended value = Call(*fluid, c.op, piTemperature, c.T, c.k2, c.second);
        EXPECT_EQ(ErrorCode, 0) << MessageParams[1];
        EXPECT_NEAR(static_cast<double>(value / c.expected), 1.0, static_cast<double>(c.relTol))
            << static_cast<double>(value);
    }
}

TEST_F(OwnTransportTest, CarbonDioxideConductivityRanges) {
    std::unique_ptr<THighAccuracyFluid> co2(Make(29));
    EXPECT_GT(Call(*co2, kConductivity, piTemperature, 1000, piPressure, 1000), 0.05L);
    EXPECT_EQ(ErrorCode, 0);
    Call(*co2, kConductivity, piTemperature, 1000.1L, piPressure, 1000);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
    EXPECT_EQ(MessageParams[1], "200 K <= T <= 1000 K");
    EXPECT_EQ(MessageParams[2], "1000 K");  // three digits
    Call(*co2, kConductivity, piTemperature, 400, piPressure, 100000);
    EXPECT_EQ(ErrorCode, 0);
    Call(*co2, kConductivity, piTemperature, 400, piPressure, 100100);
    EXPECT_EQ(ErrorCode, ErrPressureRange);
    EXPECT_EQ(MessageParams[1], "P <= 100 MPa");
    // The viscosity's own temperature range lies outside the equation's: only its
    // pressure limit can be met.
    Call(*co2, kViscosity, piTemperature, 400, piPressure, 100100);
    EXPECT_EQ(ErrorCode, ErrPressureRange);
    EXPECT_EQ(MessageParams[1], "P <= 100 MPa");
}

// Near the critical point the enhancement raises the conductivity well above the
// background (the published correlation gives about twice it at 310 K and 8 MPa).
TEST_F(OwnTransportTest, CarbonDioxideConductivityIsEnhancedNearTheCriticalPoint) {
    std::unique_ptr<THighAccuracyFluid> co2(Make(29));
    const Extended k = Call(*co2, kConductivity, piTemperature, 310, piPressure, 8000);
    ASSERT_EQ(ErrorCode, 0);
    Call(*co2, &TFluidObject::Volume, piTemperature, 310, piPressure, 8000);
    const Extended rho = 1 / FlashStateCache[piVolume];
    const Extended background =
        (transport::CarbonDioxideDiluteConductivity(310) + transport::CarbonDioxideExcessConductivity(rho)) / 1000;
    EXPECT_GT(k, 1.3L * background);
    // Far from it there is none: 600 K is above the fading of the enhancement.
    const Extended hot = Call(*co2, kConductivity, piTemperature, 600, piPressure, 1000);
    Call(*co2, &TFluidObject::Volume, piTemperature, 600, piPressure, 1000);
    const Extended rhoHot = 1 / FlashStateCache[piVolume];
    EXPECT_NEAR(static_cast<double>(hot * 1000),
                static_cast<double>(transport::CarbonDioxideDiluteConductivity(600) +
                                    transport::CarbonDioxideExcessConductivity(rhoHot)),
                1e-6);
}

TEST_F(OwnTransportTest, OnAMolarBasisTheCorrelationsSeeTheSameDensity) {
    for (int32_t substance : {29, 59, 49, 52}) {
        std::unique_ptr<THighAccuracyFluid> fluid(Make(substance));
        for (TOperation op : {kViscosity, kConductivity}) {
            UseUnits(false, true);
            const Extended mass = Call(*fluid, op, piTemperature, 290, piPressure, 3000);
            UseUnits(false, true, true);
            const Extended molar = Call(*fluid, op, piTemperature, 290, piPressure, 3000);
            EXPECT_EQ(ErrorCode, 0) << substance;
            EXPECT_NEAR(static_cast<double>(molar / mass), 1.0, 1e-9) << substance;
        }
    }
}

TEST_F(OwnTransportTest, ATwoPhaseAlkaneNamesTheProperty) {
    std::unique_ptr<THighAccuracyFluid> propane(Make(52));
    Call(*propane, kConductivity, piTemperature, 300, piQuality, 0.5L);
    EXPECT_EQ(ErrorCode, ErrTwoPhaseProperty);
    EXPECT_EQ(MessageParams[1], "Conductivity");
}

}  // namespace
}  // namespace qel::test
