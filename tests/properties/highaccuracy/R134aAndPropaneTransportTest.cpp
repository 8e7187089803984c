// The viscosity and conductivity of R134a_ha (kinetic-theory dilute gas with a
// hard-sphere dense term) and Propane_ha (the published propane forms), which were not
// fitted to the reference tables of the published correlations (transport-R134a-*,
// transport-Propane-*: Huber et al. 2003 and McLinden et al. 2000; Vogel et al. 1998 and
// Marsh et al. 2002): each row is held to the largest deviation measured over the
// tables' saturated states (200-365 K, 90-360 K) and 0.1 and 1 MPa vapour isobars (to
// 450 K) in its region, and the rows include each region's worst state:
//   R134a_ha   liquid viscosity +4.5 % (220 K); liquid conductivity -6.1 % (200 K) up to
//              340 K, -18 % at 365 K; vapour viscosity +7.8 % (saturated, 320 K), +7.5 %
//              (1 MPa, 315 K); vapour conductivity -5.2 % (saturated, 340 K), -24 % at
//              365 K, within 3 % on the isobars;
//   Propane_ha liquid viscosity -1.9 % (360 K); liquid conductivity -3.2 % up to 340 K,
//              -8.6 % at 360 K; vapour viscosity +5.9 % (saturated, 315 K), +5.5 % (1 MPa,
//              305 K); vapour conductivity +7.1 % from 150 K (saturated), +46 % at 90 K
//              (a vapour of 1 mPa), -3.1 % on the isobars (100 kPa, 275 K).
// The last rows near the critical point lack the critical enhancement the tables include.
#include <gtest/gtest.h>

#include <memory>
#include "core/errors/MessageIds.h"
#include "properties/fluids/highaccuracy/AlkaneFluid.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/highaccuracy/TransportTestSupport.h"

namespace qel::test {
namespace {

class R134aAndPropaneTransportTest : public HighAccuracyTransportTest {};

constexpr int32_t kReferenceR134aHa = 47, kReferencePropaneHa = 52;

const TTableFitRow kRows[] = {
    {kReferenceR134aHa, kViscosity, 220, kTableFitSaturatedLiquid, 0.0005821589L, 0.046L},
    {kReferenceR134aHa, kViscosity, 300, kTableFitSaturatedLiquid, 0.0001904569L, 0.046L},
    {kReferenceR134aHa, kConductivity, 200, kTableFitSaturatedLiquid, 0.1277443L, 0.061L},
    {kReferenceR134aHa, kConductivity, 290, kTableFitSaturatedLiquid, 0.08464371L, 0.061L},
    {kReferenceR134aHa, kConductivity, 365, kTableFitSaturatedLiquid, 0.0520941L, 0.18L},
    {kReferenceR134aHa, kViscosity, 320, kTableFitSaturatedVapour, 1.273464e-05L, 0.078L},
    {kReferenceR134aHa, kViscosity, 250, kTableFitSaturatedVapour, 9.885253e-06L, 0.078L},
    {kReferenceR134aHa, kConductivity, 340, kTableFitSaturatedVapour, 0.0197111L, 0.052L},
    {kReferenceR134aHa, kConductivity, 300, kTableFitSaturatedVapour, 0.01401115L, 0.052L},
    {kReferenceR134aHa, kConductivity, 365, kTableFitSaturatedVapour, 0.0316691L, 0.24L},
    {kReferenceR134aHa, kViscosity, 315, 1000, 1.245071e-05L, 0.076L},
    {kReferenceR134aHa, kViscosity, 400, 100, 1.571568e-05L, 0.076L},
    {kReferenceR134aHa, kConductivity, 450, 1000, 0.02577909L, 0.03L},
    {kReferenceR134aHa, kConductivity, 300, 100, 0.01353783L, 0.03L},
    {kReferencePropaneHa, kViscosity, 360, kTableFitSaturatedLiquid, 4.226606e-05L, 0.02L},
    {kReferencePropaneHa, kViscosity, 200, kTableFitSaturatedLiquid, 0.0002879935L, 0.02L},
    {kReferencePropaneHa, kConductivity, 250, kTableFitSaturatedLiquid, 0.1186134L, 0.033L},
    {kReferencePropaneHa, kConductivity, 360, kTableFitSaturatedLiquid, 0.06776595L, 0.086L},
    {kReferencePropaneHa, kViscosity, 315, kTableFitSaturatedVapour, 8.978758e-06L, 0.06L},
    {kReferencePropaneHa, kViscosity, 200, kTableFitSaturatedVapour, 5.51464e-06L, 0.06L},
    {kReferencePropaneHa, kConductivity, 150, kTableFitSaturatedVapour, 0.005341825L, 0.071L},
    {kReferencePropaneHa, kConductivity, 200, kTableFitSaturatedVapour, 0.008970983L, 0.071L},
    {kReferencePropaneHa, kConductivity, 90, kTableFitSaturatedVapour, 0.001919391L, 0.462L},
    {kReferencePropaneHa, kViscosity, 305, 1000, 8.473861e-06L, 0.055L},
    {kReferencePropaneHa, kViscosity, 400, 100, 1.081885e-05L, 0.055L},
    {kReferencePropaneHa, kConductivity, 275, 100, 0.01584037L, 0.031L},
    {kReferencePropaneHa, kConductivity, 450, 1000, 0.03938221L, 0.031L},
};

THighAccuracyFluid* MakeReferenceFluid(int32_t substance) {
    if (substance == kReferencePropaneHa) return TPropaneHaFluid::InitPropaneHaFluid();
    return InitTabulatedFluid(substance);
}

TEST_F(R134aAndPropaneTransportTest, AgainstTheReferenceTables) {
    for (const TTableFitRow& r : kRows) {
        std::unique_ptr<THighAccuracyFluid> fluid(MakeReferenceFluid(r.substance));
        ExpectTableValue(*fluid, r);
    }
}

// R134a_ha's gas correlations start at 230 K: the saturated vapour below says so.
TEST_F(R134aAndPropaneTransportTest, R134aGasBelowItsRangeIsRefused) {
    std::unique_ptr<THighAccuracyFluid> fluid(MakeReferenceFluid(kReferenceR134aHa));
    Call(*fluid, kViscosity, piTemperature, 225, piQuality, 1);
    EXPECT_EQ(ErrorCode, ErrTemperatureRange);
}

}  // namespace
}  // namespace qel::test
