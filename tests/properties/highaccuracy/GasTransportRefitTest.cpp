// The dilute-gas transport fits refitted from kinetic theory: the method against the
// fluids whose dilute-gas transport is known, the fitted fluids against the theory and
// the published tables, the narrowed ranges, and the sides left without data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "core/errors/MessageIds.h"
#include "properties/fluids/highaccuracy/GasTransportRefit.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneTransport.h"
#include "properties/fluids/kernel/transport/KineticGas.h"
#include "properties/highaccuracy/TransportTestSupport.h"

namespace qel::test {
namespace {

using namespace highaccuracy;

class GasTransportRefitTest : public HighAccuracyTransportTest {};

// The method, with published Lennard-Jones parameters (0, 0: Chung's rules from the
// equation's critical point), against each fluid's own dilute-gas correlation.
struct MethodCase {
    const char* fluid;
    Real sigma, epsilonOverK, T;
    Real tolerance;  // relative, for both properties
};

const MethodCase kMethodCases[] = {
    {"Nitrogen", 0.3798L, 71.4L, 300, 0.03L},  // Svehla's nitrogen; its fit gives 1.80e-5 Pa s
    {"Argon", 0.3542L, 93.3L, 300, 0.01L},
    {"CarbonDioxide", 0.3941L, 195.2L, 400, 0.04L},
    {"Methane", 0.3758L, 148.6L, 300, 0.01L},
    {"Propylene", 0.4678L, 298.9L, 300, 0.03L},
    {"Propane_ha", 0, 0, 300, 0.05L},
    {"Isobutane", 0, 0, 300, 0.05L},
    {"n-Butane_ha", 0, 0, 300, 0.05L},
    {"Propylene", 0, 0, 300, 0.03L},
    {"R22_ha", 0, 0, 300, 0.03L},
    {"R22_ha", 0, 0, 400, 0.04L},
};

TEST(KineticGasMethodTest, TheTheoryMeetsTheKnownDiluteGases) {
    for (const MethodCase& c : kMethodCases) {
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(static_cast<double>(c.T)) + " K");
        const HelmholtzEquation* equation = CheckedEquation(c.fluid);
        ASSERT_NE(equation, nullptr);
        const KineticGasModel model = ModelOf(*equation, c.sigma, c.epsilonOverK);
        EXPECT_NEAR(static_cast<double>(TheoryViscosity(model, c.T) / KnownDiluteViscosity(c.fluid, c.T)), 1.0,
                    static_cast<double>(c.tolerance));
        EXPECT_NEAR(static_cast<double>(TheoryConductivity(model, *equation, c.T) / KnownDiluteConductivity(c.fluid, c.T)),
                    1.0, static_cast<double>(c.tolerance));
    }
}

// The shared collision integral and Eucken form reproduce the alkane dilute gas, and a
// monatomic gas has no internal part whatever the factor.
TEST(KineticGasMethodTest, TheKernelPiecesAreThoseOfTheAlkanes) {
    const AlkaneRecord& propane = PropaneHaRecord();
    EXPECT_NEAR(static_cast<double>(transport::ChapmanEnskogViscosity(propane.CollisionDiameter, propane.EpsilonOverK,
                                                                      propane.MolarWeight, 300)),
                8.23, 0.01);
    EXPECT_NEAR(static_cast<double>(AlkaneDiluteViscosity(propane, 300)), 8.23, 0.01);
    const Real R = 8.314471L;
    for (Real f1 : {1.0L, 1.32L})
        EXPECT_NEAR(static_cast<double>(transport::EuckenConductivity(20, 2.5L * R, R, 4.0026L, {f1, 0.5L}, 10, 300)),
                    static_cast<double>(20 * 0.001L / 4.0026L * 3.75L * R), 1e-15);
}

// The fluids' gas side at a dilute state (v = 1000 m3/kg): the fitted cubic against
// the theory it was fitted to, and against published table values. The fits span the
// records' ranges; the warm and cold ends are those the equations of state reach.
struct GasCase {
    int32_t substance;
    const char* fluid;
    TOperation op;
    Real T;
    Real expected;   // 0: the theory's value
    Real tolerance;  // relative
    const char* source;
};

const GasCase kGasCases[] = {
    {33, "Helium", kViscosity, 60, 0, 0.015L, "helium, cold end"},
    {33, "Helium", kConductivity, 600, 0, 0.015L, "helium, warm end"},
    {33, "Helium", kViscosity, 300, 1.99E-5L, 0.03L, "helium, Incropera and DeWitt, Table A.4"},
    {33, "Helium", kConductivity, 300, 0.152L, 0.03L, "helium, Incropera and DeWitt, Table A.4"},
    {31, "Oxygen", kViscosity, 80, 0, 0.01L, "oxygen, cold end"},
    {31, "Oxygen", kConductivity, 250, 0, 0.012L, "oxygen"},
    {31, "Oxygen", kViscosity, 300, 2.072E-5L, 0.03L, "oxygen, Incropera and DeWitt, Table A.4"},
    {31, "Oxygen", kConductivity, 300, 0.0268L, 0.03L, "oxygen, Incropera and DeWitt, Table A.4"},
    {55, "Neon", kViscosity, 30, 0, 0.012L, "neon, cold end"},
    {55, "Neon", kConductivity, 150, 0, 0.012L, "neon"},
    {60, "IsoPentane", kViscosity, 400, 0, 0.002L, "isopentane"},
    {34, "Ethylene", kViscosity, 169, 0, 0.002L, "ethylene, cold end"},
    {34, "Ethylene", kConductivity, 300, 0, 0.005L, "ethylene"},
    {62, "RC318", kViscosity, 575, 0, 0.002L, "RC318, warm end"},
    {62, "RC318", kConductivity, 234, 0, 0.002L, "RC318, cold end"},
    {47, "R134a_ha", kViscosity, 300, 0, 0.002L, "R134a_ha"},
    {47, "R134a_ha", kConductivity, 455, 0, 0.002L, "R134a_ha, warm end"},
    {37, "R32", kViscosity, 190, 0, 0.002L, "R32, cold end"},
    {37, "R32", kConductivity, 350, 0, 0.002L, "R32, warm end"},
    {58, "R152a", kViscosity, 433, 0, 0.002L, "R152a, warm end"},
    {58, "R152a", kConductivity, 213, 0, 0.002L, "R152a, cold end"},
};

TEST_F(GasTransportRefitTest, TheGasFitsFollowTheTheoryAndThePublishedTables) {
    for (const GasCase& c : kGasCases) {
        SCOPED_TRACE(c.source);
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(c.substance));
        Real expected = c.expected;
        if (expected == 0) {
            const std::string name = c.fluid;
            const KineticGasData* data = FindKineticGasData(name);
            ASSERT_NE(data, nullptr);
            const HelmholtzEquation& equation = *CheckedEquation(name);
            const KineticGasModel model = ModelOf(equation, *data);
            expected = c.op == kViscosity ? TheoryViscosity(model, c.T) : TheoryConductivity(model, equation, c.T);
        }
        const Extended value = Call(*fluid, c.op, piTemperature, c.T, piVolume, 1000);
        EXPECT_EQ(ErrorCode, 0) << MessageParams[1];
        EXPECT_NEAR(static_cast<double>(value / expected), 1.0, static_cast<double>(c.tolerance))
            << static_cast<double>(value) << " at " << static_cast<double>(c.T) << " K " << MessageParams[1];
    }
}

// Where the theory or the cubic is not trusted the range is narrower than the record's.
TEST_F(GasTransportRefitTest, NarrowedRangesRefuseTheColdOrWarmEnd) {
    const struct {
        int32_t substance;
        Real T;
        const char* range;
    } cases[] = {{33, 20, "60 < T [K] < 600"}, {55, 500, "30 < T [K] < 300"}};
    for (const auto& c : cases) {
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(c.substance));
        for (TOperation op : {kViscosity, kConductivity}) {
            Call(*fluid, op, piTemperature, c.T, piVolume, 1000);
            EXPECT_EQ(ErrorCode, ErrTemperatureRange) << c.substance;
            EXPECT_EQ(MessageParams[1], c.range);
        }
    }
}

// Sides with neither a published fit, a trusted refit nor a reference table report 215
// naming the property, never a number: the liquids of the fluids whose liquid transport
// has no correlation at hand (IsoPentane's liquid has a conductivity, not a viscosity).
TEST_F(GasTransportRefitTest, SidesWithoutDataSayTheyHaveNone) {
    const struct {
        int32_t substance;
        Real T, P;
        bool conductivityToo;
    } states[] = {
        {33, 4, 200, true},      // helium liquid
        {55, 27, 1000, true},    // neon liquid
        {60, 250, 100, false},   // isopentane liquid
        {34, 150, 1000, true},   // ethylene liquid
        {62, 300, 1000, true},   // RC318 liquid
    };
    for (const auto& s : states) {
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(s.substance));
        for (auto [op, name] : {std::pair{kViscosity, "Viscosity"}, std::pair{kConductivity, "Conductivity"}}) {
            if (op == kConductivity && !s.conductivityToo) continue;
            Call(*fluid, op, piTemperature, s.T, piPressure, s.P);
            EXPECT_EQ(ErrorCode, ErrPropertyNotAvailable) << s.substance << " at " << static_cast<double>(s.T);
            EXPECT_EQ(MessageParams[1], name);
        }
    }
}

// The saturated liquids of Oxygen and Ammonia_ha follow their reference tables (the
// correlations of Lemmon and Jacobsen, of Fenghour et al. and Tufeu et al.) at the
// tables' rows between those the fits were made on; below a fit's range the range is
// named.
TEST_F(GasTransportRefitTest, LiquidsFollowTheirReferenceTables) {
    const struct {
        int32_t substance;
        Real T, viscosity, conductivity;
    } rows[] = {
        {31, 75, 0.0003086595L, 0.1725808L},    {31, 95, 0.0001721164L, 0.1438089L},
        {31, 115, 0.0001088117L, 0.1145701L},   {31, 125, 8.708637e-05L, 0.0999125L},
        {50, 245, 0.0002374674L, 0.6478063L},   {50, 285, 0.000150305L, 0.5239469L},
        {50, 325, 0.0001020619L, 0.4111457L},   {50, 365, 6.914485e-05L, 0.3033995L},
    };
    for (const auto& r : rows) {
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(r.substance));
        const Real eta = Call(*fluid, kViscosity, piTemperature, r.T, piQuality, 0);
        ASSERT_EQ(ErrorCode, 0) << r.substance << " at " << static_cast<double>(r.T);
        EXPECT_NEAR(eta / r.viscosity, 1, 0.02) << r.substance << " at " << static_cast<double>(r.T);
        const Real k = Call(*fluid, kConductivity, piTemperature, r.T, piQuality, 0);
        ASSERT_EQ(ErrorCode, 0) << r.substance << " at " << static_cast<double>(r.T);
        EXPECT_NEAR(k / r.conductivity, 1, 0.002) << r.substance << " at " << static_cast<double>(r.T);
    }
    std::unique_ptr<THighAccuracyFluid> ammonia(InitTabulatedFluid(50));
    Call(*ammonia, kViscosity, piTemperature, 205, piQuality, 0);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
}

}  // namespace
}  // namespace qel::test
