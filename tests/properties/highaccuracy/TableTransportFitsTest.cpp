// The transport fits made on reference tables (tablefits/): Ammonia_ha's gas viscosity and
// conductivity (Fenghour et al.; Tufeu et al. without its critical enhancement) and
// IsoPentane's conductivity (Vassiliou et al.), checked at the tables' rows between those
// the fits were made on, with each fit's largest deviation as the bound; the denser
// supercritical states, where the general dense-gas term falls short, with theirs.
#include <gtest/gtest.h>

#include <memory>
#include "core/errors/MessageIds.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/highaccuracy/TransportTestSupport.h"

namespace qel::test {
namespace {

class TableTransportFitsTest : public HighAccuracyTransportTest {};

constexpr int32_t kTableFitAmmonia = 50;
constexpr int32_t kTableFitIsoPentane = 60;

const TTableFitRow kTableFitRows[] = {
    // Ammonia_ha gas viscosity: within 3.8 % (saturated vapour and 0.1 MPa at 360 K).
    {kTableFitAmmonia, kViscosity, 205, kTableFitSaturatedVapour, 7.079721e-06L, 0.039L},
    {kTableFitAmmonia, kViscosity, 285, kTableFitSaturatedVapour, 9.421301e-06L, 0.039L},
    {kTableFitAmmonia, kViscosity, 365, kTableFitSaturatedVapour, 1.267549e-05L, 0.039L},
    {kTableFitAmmonia, kViscosity, 395, kTableFitSaturatedVapour, 1.668212e-05L, 0.039L},
    {kTableFitAmmonia, kViscosity, 325, 100, 1.108995e-05L, 0.039L},
    {kTableFitAmmonia, kViscosity, 595, 100, 2.149361e-05L, 0.039L},
    {kTableFitAmmonia, kViscosity, 365, 1000, 1.252973e-05L, 0.039L},
    // Ammonia_ha gas conductivity: within 2.9 % (saturated vapour, 325 K).
    {kTableFitAmmonia, kConductivity, 205, kTableFitSaturatedVapour, 0.0197599L, 0.029L},
    {kTableFitAmmonia, kConductivity, 325, kTableFitSaturatedVapour, 0.03048798L, 0.029L},
    {kTableFitAmmonia, kConductivity, 295, 100, 0.02465382L, 0.029L},
    {kTableFitAmmonia, kConductivity, 595, 100, 0.06792031L, 0.029L},
    {kTableFitAmmonia, kConductivity, 305, 1000, 0.02673604L, 0.029L},
    // Dense supercritical ammonia: the general dense-gas term is 12.2 % off at 20 MPa.
    {kTableFitAmmonia, kViscosity, 410, 20000, 5.287125e-05L, 0.13L},
    // Ammonia's conductivity there is 19 % above a table that lacks its critical enhancement.
    {kTableFitAmmonia, kConductivity, 410, 20000, 0.2392737L, 0.2L},
    // IsoPentane gas conductivity: within 2.1 % from 200 to 500 K.
    {kTableFitIsoPentane, kConductivity, 205, kTableFitSaturatedVapour, 0.006417598L, 0.021L},
    {kTableFitIsoPentane, kConductivity, 265, kTableFitSaturatedVapour, 0.01116347L, 0.021L},
    {kTableFitIsoPentane, kConductivity, 385, kTableFitSaturatedVapour, 0.02483859L, 0.021L},
    {kTableFitIsoPentane, kConductivity, 405, 100, 0.02758363L, 0.021L},
    {kTableFitIsoPentane, kConductivity, 395, 1000, 0.02622275L, 0.021L},
    {kTableFitIsoPentane, kConductivity, 495, 100, 0.04150128L, 0.021L},
    // IsoPentane liquid conductivity: within 0.9 % from 200 to 440 K.
    {kTableFitIsoPentane, kConductivity, 205, kTableFitSaturatedLiquid, 0.135925L, 0.009L},
    {kTableFitIsoPentane, kConductivity, 325, kTableFitSaturatedLiquid, 0.09371277L, 0.009L},
    {kTableFitIsoPentane, kConductivity, 415, kTableFitSaturatedLiquid, 0.0665934L, 0.009L},
    {kTableFitIsoPentane, kConductivity, 435, kTableFitSaturatedLiquid, 0.06090282L, 0.009L},
    // Dense supercritical isopentane: 15.2 % at 10 MPa.
    {kTableFitIsoPentane, kConductivity, 500, 10000, 0.06459247L, 0.16L},
};

TEST_F(TableTransportFitsTest, StatesBetweenTheFittedRowsFollowTheTables) {
    for (const TTableFitRow& r : kTableFitRows) {
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(r.substance));
        ExpectTableValue(*fluid, r);
    }
}

// Outside the tables the fits name their range instead of extrapolating.
TEST_F(TableTransportFitsTest, BeyondTheTablesTheRangeIsNamed) {
    const struct {
        int32_t substance;
        TOperation op;
        Extended T;
        Extended P;
        const char* range;
    } cases[] = {
        {kTableFitAmmonia, kViscosity, 650, 100, "200 < T [K] < 600"},
        {kTableFitAmmonia, kConductivity, 650, 100, "200 < T [K] < 600"},
        {kTableFitIsoPentane, kConductivity, 450, kTableFitSaturatedLiquid, "200 < T [K] < 440"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<THighAccuracyFluid> fluid(InitTabulatedFluid(c.substance));
        const Extended value = c.P > 0 ? Call(*fluid, c.op, piTemperature, c.T, piPressure, c.P)
                                   : Call(*fluid, c.op, piTemperature, c.T, piQuality, 0);
        EXPECT_EQ(ErrorCode, ErrTemperatureRange) << static_cast<double>(value);
        EXPECT_EQ(MessageParams[1], c.range);
    }
}

}  // namespace
}  // namespace qel::test
