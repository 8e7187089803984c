// A compressed liquid given by its volume and its entropy or energy is that liquid, not
// the saturated liquid of a colder isotherm: its volume lies below the saturated
// liquid's, which no two-phase state has. R134a at 187.125 K and 3658.7 kPa printed
// 186.326 K and 2.25 kPa from its s and v. The oracle is the state (T, P) the inputs
// came from: each inverse gives it back or refuses with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "properties/fluids/MartinHouFluidSupport.h"

namespace qel::test {
namespace {

using TF = TFluidObject;

class MartinHouLiquidFromVolumeTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg, m3/kg
    }
};

struct Inverse {
    const char* name;
    TPropertyIndicator k1, k2;
};
const Inverse kInverses[] = {
    {"(s,v)", piEntropy, piVolume}, {"(u,v)", piIntEnergy, piVolume}, {"(h,v)", piEnthalpy, piVolume}};

TEST_F(MartinHouLiquidFromVolumeTest, ACompressedLiquidIsFoundAgainFromItsVolume) {
    const int32_t fluids[] = {siAmmonia, siR11,    siR12,    siR123, siR13,   siR134a, siR14,
                              siR22,     siR114,   siR500,   siR502, siPropane, siButane, siR141b,
                              siR407C,   siR410A,  siR404A};
    int checked = 0;
    for (const int32_t substance : fluids) {
        auto fluid = Fluid(substance);
        const Extended Tc = fluid->TCrit(), Pc = fluid->PCrit();
        for (const Extended reduced : {0.5L, 0.6L, 0.7L, 0.8L, 0.9L, 0.94L}) {
            const Extended T = reduced * Tc;
            const Extended Ps = Fresh(*fluid, &TF::Pressure, piTemperature, T, piQuality, 0);
            if (ErrorCode != 0) continue;  // below the fluid's range
            for (const Extended P : {1.05L * Ps, Ps + 0.1L * Pc, 0.5L * Pc, 0.99L * Pc, 2 * Pc}) {
                if (P <= Ps) continue;
                const std::string at = std::to_string(substance) + " at " + std::to_string(double(T)) + " K, " +
                                       std::to_string(double(P)) + " kPa";
                Extended state[8] = {};
                state[piTemperature] = T;
                state[piPressure] = P;
                state[piEntropy] = Fresh(*fluid, &TF::Entropy, piTemperature, T, piPressure, P);
                if (ErrorCode != 0) continue;  // no liquid of the model there
                state[piIntEnergy] = Fresh(*fluid, &TF::IntEnergy, piTemperature, T, piPressure, P);
                state[piEnthalpy] = Fresh(*fluid, &TF::Enthalpy, piTemperature, T, piPressure, P);
                state[piVolume] = Fresh(*fluid, &TF::Volume, piTemperature, T, piPressure, P);
                ASSERT_EQ(ErrorCode, 0) << at;
                for (const Inverse& inv : kInverses) {
                    const Extended t = Fresh(*fluid, &TF::Temperature, inv.k1, state[inv.k1], inv.k2, state[inv.k2]);
                    if (ErrorCode != 0) continue;  // refused: an honest answer
                    ++checked;
                    EXPECT_NEAR(double(t), double(T), 1E-5 * double(T)) << "T" << inv.name << " " << at;
                    const Extended p = Fresh(*fluid, &TF::Pressure, inv.k1, state[inv.k1], inv.k2, state[inv.k2]);
                    if (ErrorCode != 0) continue;
                    // The liquid's pressure hangs on its volume: dP = -dv / (v kappa).
                    EXPECT_NEAR(double(p), double(P), 2E-3 * double(P)) << "P" << inv.name << " " << at;
                    const Extended x = Fresh(*fluid, &TF::Quality, inv.k1, state[inv.k1], inv.k2, state[inv.k2]);
                    if (ErrorCode != 0) continue;
                    EXPECT_TRUE(x < 0) << "x" << inv.name << " " << at << ": " << double(x);
                }
            }
        }
    }
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace qel::test
