// The property objects of the tabulated high-accuracy fluids: which type and constants
// each substance index gets, and what their transport sides answer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include "core/errors/ErrorState.h"
#include "properties/basic/WaterTestSupport.h"
#include <typeinfo>
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/AlkaneFluid.h"
#include "properties/fluids/highaccuracy/NitrogenFluid.h"
#include "properties/fluids/highaccuracy/SteamIAPWSFluid.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"

namespace qel::test {
namespace {

// Checks the objects made for the tabulated fluids against tables of expected types, indexes and
// constants, then asks them for transport properties. A test makes its fluid from a substance
// index, or directly for CarbonDioxide, holds it in a unique_ptr and compares its answers.
// Property requests go through CallProperty and report failure in the shared ErrorCode, so the
// tests call ClearErrorState first and read the code before the next request. SetUp fixes the
// units beforehand, which is what makes the literal temperatures kelvin.
class TabulatedFluidsTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // Has to follow the base SetUp, so that nothing done there can replace these units; under
        // other units the literal temperatures below would mean other states.
        UseUnits(false, true);  // K, kPa, kJ/kg
    }
};

// Refrigerant is a narrower case of Correlated: such a fluid must pass the casts to both
// TCorrelatedFluid and TRefrigerantHaFluid, a Correlated one only the first, and an Other one
// neither.
enum class Family { Correlated, Refrigerant, Other };

struct IndexCase {
    // The index asked for; substanceIndex is the one the object must report. They differ only for
    // R744, where 43 is asked for and 29 comes back.
    int32_t index;
    const char* name;
    // The first two are compared exactly, so fractional values need the L suffix: a double literal
    // rounds differently where long double is wider. The density is per mass, the reciprocal of
    // VCritical; some rows write it as a product with the molar weight, as Neon's 23.88 * 20.179,
    // about 481.87.
    Extended molarWeight, tCritical, criticalDensity;
    int32_t substanceIndex;
    Family family;
};

// Each substance index with its fluid's molar mass, critical temperature and density.
const IndexCase kIndexCases[] = {
    {29, "CarbonDioxide", 44.01L, 304.128L, 467.6L, 29, Family::Other},
    {31, "Oxygen", 31.9988L, 154.581L, 436.1436L, 31, Family::Correlated},
    {33, "Helium", 4.0026L, 5.1953L, 69.6412374L, 33, Family::Correlated},
    {34, "Ethylene", 28.054L, 282.3452L, 214.164236L, 34, Family::Correlated},
    {37, "R32", 52.024L, 351.255L, 424, 37, Family::Refrigerant},
    {43, "R744", 44.01L, 304.128L, 467.6L, 29, Family::Other},
    {47, "R134a_ha", 102.032L, 374.1799L, 508, 47, Family::Refrigerant},
    {48, "Ethane", 30.07L, 305.33L, 206.5904L, 48, Family::Other},
    {49, "R23", 70.014L, 299.2793L, 525.903L, 49, Family::Other},
    {50, "Ammonia_ha", 17.03L, 405.4L, 225, 50, Family::Correlated},
    {51, "Methane", 16.043L, 190.564L, 162.66L, 51, Family::Other},
    {55, "Neon", 20.179L, 44.49L, 23.88L * 20.179L, 55, Family::Correlated},
    {57, "R22_ha", 86.4686L, 369.28L, 520, 57, Family::Refrigerant},
    {58, "R152a", 66.051L, 386.41L, 368, 58, Family::Refrigerant},
    {59, "Argon", 39.948L, 150.687L, 535.6L, 59, Family::Other},
    {60, "IsoPentane", 72.151L, 460.39L, 3.2709179L * 72.151L, 60, Family::Correlated},
    {61, "Propylene", 42.0804L, 365.5699L, 223.388L, 61, Family::Correlated},
    {62, "RC318", 200.04L, 388.38L, 3.09938L * 200.04L, 62, Family::Correlated},
};

TEST_F(TabulatedFluidsTest, EachSubstanceIndexMakesItsFluidsType) {
    for (const IndexCase& c : kIndexCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(c.index));
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(fluid, nullptr);
        EXPECT_EQ(fluid->SubstanceIndex, c.substanceIndex);
        EXPECT_EQ(fluid->MolarMass(), c.molarWeight);
        EXPECT_EQ(fluid->TCrit(), c.tCritical);
        // Not an exact comparison, unlike the two above, because taking the reciprocal of
        // VCritical adds rounding.
        EXPECT_NEAR(static_cast<double>(1 / fluid->VCritical), static_cast<double>(c.criticalDensity), 1e-9);
        const bool correlated = dynamic_cast<TCorrelatedFluid*>(fluid.get()) != nullptr;
        const bool refrigerant = dynamic_cast<TRefrigerantHaFluid*>(fluid.get()) != nullptr;
        EXPECT_EQ(correlated, c.family != Family::Other);
        EXPECT_EQ(refrigerant, c.family == Family::Refrigerant);
    }
    // CarbonDioxide and R744 are one type; the Propane_ha, Steam_IAPWS and unknown
    // indexes are not this family's.
    std::unique_ptr<THighAccuracyFluid> r744(InitTabulatedFluid(43));
    EXPECT_NE(dynamic_cast<TCarbonDioxideFluid*>(r744.get()), nullptr);
    // Of these, 28, 52, 53, 54 and 56 are high-accuracy fluids that BuildFluidObject does make, as
    // the next test shows; 0, 30 and 63 are in neither table.
    for (int32_t other : {0, 28, 30, 52, 53, 54, 56, 63}) EXPECT_EQ(InitTabulatedFluid(other), nullptr) << other;
}

// The factory the program installs gives each of the 23 substance indexes of the 22
// high-accuracy fluids its type; CarbonDioxide and R744 share one, as 29.
TEST_F(TabulatedFluidsTest, TheFactoryMakesEveryHighAccuracyIndexsType) {
    const struct {
        int32_t index;
        // A reference because type_info cannot be copied; the objects typeid refers to last until
        // the program ends.
        const std::type_info& type;
    } cases[] = {
        {28, typeid(TNitrogenFluid)},    {29, typeid(TCarbonDioxideFluid)}, {31, typeid(TOxygenFluid)},
        {33, typeid(THeliumFluid)},      {34, typeid(TEthyleneFluid)},      {37, typeid(TR32Fluid)},
        {43, typeid(TCarbonDioxideFluid)}, {47, typeid(TR134aHaFluid)},     {48, typeid(TEthaneFluid)},
        {49, typeid(TR23Fluid)},         {50, typeid(TAmmoniaHaFluid)},     {51, typeid(TMethaneFluid)},
        {52, typeid(TPropaneHaFluid)},   {53, typeid(TIsobutaneFluid)},     {54, typeid(TNButaneHaFluid)},
        {55, typeid(TNeonFluid)},        {56, typeid(TSteamIAPWSFluid)},    {57, typeid(TR22HaFluid)},
        {58, typeid(TR152aFluid)},       {59, typeid(TArgonFluid)},         {60, typeid(TIsoPentaneFluid)},
        {61, typeid(TPropyleneFluid)},   {62, typeid(TRC318Fluid)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TFluidObject> object = BuildFluidObject(c.index);
        ASSERT_NE(object, nullptr) << c.index;
        // Compares the exact dynamic type, where a dynamic_cast would also accept a class derived
        // from the expected one.
        EXPECT_EQ(typeid(*object), c.type) << c.index;
        // Only a view for reading SubstanceIndex; the unique_ptr keeps the ownership.
        auto* fluid = dynamic_cast<THighAccuracyFluid*>(object.get());
        ASSERT_NE(fluid, nullptr) << c.index;
        EXPECT_EQ(fluid->SubstanceIndex, c.index == 43 ? 29 : c.index);
    }
}

TEST_F(TabulatedFluidsTest, CarbonDioxideResidualTermSelectsThePart) {
    std::unique_ptr<TCarbonDioxideFluid> co2(TCarbonDioxideFluid::InitCarbonDioxideFluid());
    const Extended tau = 1.03L, delta = 1.2L;
    // Exact equality is meant: the selector must return the very value of the function it stands
    // for, with 1 for the tau derivative and 2 for the delta derivative.
    EXPECT_EQ(co2->ResidualTerm(0, tau, delta), co2->PhiR(tau, delta));
    EXPECT_EQ(co2->ResidualTerm(1, tau, delta), co2->PhiRTau(tau, delta));
    EXPECT_EQ(co2->ResidualTerm(2, tau, delta), co2->PhiRDelta(tau, delta));
    // A selector on either side of 0 to 2 yields zero.
    EXPECT_EQ(co2->ResidualTerm(3, tau, delta), 0);
    EXPECT_EQ(co2->ResidualTerm(-1, tau, delta), 0);
}

TEST_F(TabulatedFluidsTest, SurfaceTensionSpansTheSaturationLineWhereNoRangeIsGiven) {
    struct Case {
        int32_t index;
        // The range's ends and the two coefficients of sigma0 * (1 - T / TCritical)^exponent.
        // Argon at 145 K: 1 - 145 / 150.687 is 0.03774, raised to 1.2804 it is 0.01506, and times
        // 0.03797 about 5.7e-4 N/m.
        Extended tMin, tMax, sigma0, exponent;
    };
    // R22_ha and R23 take TMin to TCritical; Argon and R134a_ha have ranges of their own.
    const Case cases[] = {{57, 116, 369.28L, 0.061918L, 1.2348L},
                          {49, 118.02L, 299.2793L, 0.06562L, 1.29L},
                          {59, 90, 145, 0.03797L, 1.2804L},
                          {47, 170, 374.1L, 0.06015L, 1.2596L}};
    for (const Case& c : cases) {
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(c.index));
        const Extended tc = fluid->TCritical;
        // Both ends belong to the range. For R22_ha and R23 the upper end is the critical
        // temperature itself, where the base of the power is zero and the tension must come out as
        // zero without an error.
        for (const Extended T : {c.tMin, (c.tMin + c.tMax) / 2, c.tMax}) {
            ClearErrorState();
            const Extended sigma = CallProperty(*fluid, &TFluidObject::SurfaceTension, piTemperature, T);
            EXPECT_EQ(ErrorCode, 0) << c.index << " at " << static_cast<double>(T);
            EXPECT_NEAR(static_cast<double>(sigma), static_cast<double>(c.sigma0 * std::pow(1 - T / tc, c.exponent)),
                        1e-12);
        }
        ClearErrorState();
        // One kelvin below the range, 115 K for R22_ha, must leave code 137; the returned number
        // is not looked at.
        CallProperty(*fluid, &TFluidObject::SurfaceTension, piTemperature, c.tMin - 1);
        EXPECT_EQ(ErrorCode, 137) << c.index;
    }
}

// The dilute gas at 300 K of the fluids with table-driven fits has a value: a refit from
// kinetic theory or a fit to a reference table stands behind every gas side.
TEST_F(TabulatedFluidsTest, TheGasSideHasAFit) {
    for (const IndexCase& c : kIndexCases) {
        if (c.family == Family::Other) continue;
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(c.index));
        // Both pointers to members have the same type, so one loop serves the two properties, and
        // the name only labels a failure.
        for (auto [op, name] : {std::pair{&TFluidObject::Viscosity, "Viscosity"},
                                std::pair{&TFluidObject::Conductivity, "Conductivity"}}) {
            ClearErrorState();
            // The volume of 1000 means a density of 0.001, against critical densities in the
            // hundreds for most of these fluids, which keeps the state a thin gas even where 300 K
            // is below the critical temperature, as for Ammonia_ha.
            const Extended value = CallProperty(*fluid, op, piTemperature, 300, piVolume, 1000);
            EXPECT_EQ(ErrorCode, 0) << c.name << " " << name;
            EXPECT_GT(value, 0) << c.name << " " << name;
        }
    }
}

// Ammonia_ha and Helium against the published surface-tension correlations of Mulero,
// Cachadina and Parra (2012), across their ranges: within 1.9 % and 2.3 %.
TEST_F(TabulatedFluidsTest, SurfaceTensionFollowsThePublishedCorrelations) {
    const struct {
        int32_t index;
        Extended T, published;  // K, N/m
        // Relative to the published value: 0.02 at Ammonia_ha's 200 K allows about 0.00086 N/m.
        double tolerance;
    } cases[] = {
        {50, 200, 0.0430034L, 0.02},  {50, 250, 0.0317415L, 0.02},      {50, 300, 0.0200633L, 0.02},
        {50, 350, 0.00922933L, 0.02}, {50, 395, 0.00121751L, 0.02},     {33, 2.5L, 0.000259375L, 0.024},
        {33, 3.5L, 0.000162483L, 0.024}, {33, 4.2L, 9.07889e-05L, 0.024}, {33, 5, 1.56008e-05L, 0.024},
    };
    for (const auto& c : cases) {
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(c.index));
        ClearErrorState();
        const Extended sigma = CallProperty(*fluid, &TFluidObject::SurfaceTension, piTemperature, c.T);
        ASSERT_EQ(ErrorCode, 0) << c.index << " at " << static_cast<double>(c.T);
        // The ratio is compared because the tensions run from 0.043 down to 1.56e-05 N/m; one
        // absolute tolerance wide enough for the first would accept anything near the last.
        EXPECT_NEAR(static_cast<double>(sigma / c.published), 1.0, c.tolerance)
            << c.index << " at " << static_cast<double>(c.T);
    }
}

}  // namespace
}  // namespace qel::test
