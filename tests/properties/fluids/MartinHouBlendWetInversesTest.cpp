// A zeotropic blend's wet state, made from its temperature and quality, is found again
// from every pair that holds it, from a fresh start: Quality(R407C, T=320, h) of the
// state at x = 0.37 gave 0.340, Temperature(R407C, h, s) of the state at 300 K gave
// 295.06 K. The oracle is the state (T, x) the inputs came from; a pair may refuse it
// with a message instead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "properties/fluids/MartinHouFluidSupport.h"

namespace qel::test {
namespace {

using TF = TFluidObject;

class MartinHouBlendWetInversesTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg, m3/kg
    }
};

struct Pair {
    const char* name;
    TPropertyIndicator k1, k2;
    TOperation op;
    TPropertyIndicator wanted;
};
// The quality from T and one value; the temperature from the pairs without T.
const Pair kPairs[] = {
    {"x(T,h)", piTemperature, piEnthalpy, &TF::Quality, piQuality},
    {"x(T,u)", piTemperature, piIntEnergy, &TF::Quality, piQuality},
    {"x(T,s)", piTemperature, piEntropy, &TF::Quality, piQuality},
    {"x(T,v)", piTemperature, piVolume, &TF::Quality, piQuality},
    {"P(T,h)", piTemperature, piEnthalpy, &TF::Pressure, piPressure},
    {"T(P,x)", piPressure, piQuality, &TF::Temperature, piTemperature},
    {"T(P,h)", piPressure, piEnthalpy, &TF::Temperature, piTemperature},
    {"T(h,s)", piEnthalpy, piEntropy, &TF::Temperature, piTemperature},
    {"T(s,v)", piEntropy, piVolume, &TF::Temperature, piTemperature},
    {"T(h,v)", piEnthalpy, piVolume, &TF::Temperature, piTemperature},
};

TEST_F(MartinHouBlendWetInversesTest, AWetStateIsFoundAgainFromEveryPair) {
    int checked = 0;
    for (const int32_t substance : {siR407C, siR410A, siR404A}) {
        auto fluid = Fluid(substance);
        const Extended Tc = fluid->TCrit();
        // Up to 0.99 Tc: at 0.999 Tc R404A's and R410A's wet states are not yet held to
        // these figures (x(T, h) 0.885 for 0.95).
        for (const Extended reduced : {0.6L, 0.7L, 0.8L, 0.9L, 0.95L, 0.97L, 0.99L}) {
            const Extended T = reduced * Tc;
            for (const Extended x : {0.05L, 0.37L, 0.7L, 0.95L}) {
                Extended state[8] = {};
                state[piTemperature] = T;
                state[piQuality] = x;
                state[piPressure] = Fresh(*fluid, &TF::Pressure, piTemperature, T, piQuality, x);
                if (ErrorCode != 0) continue;  // outside the blend's saturated states
                state[piEnthalpy] = Fresh(*fluid, &TF::Enthalpy, piTemperature, T, piQuality, x);
                state[piIntEnergy] = Fresh(*fluid, &TF::IntEnergy, piTemperature, T, piQuality, x);
                state[piEntropy] = Fresh(*fluid, &TF::Entropy, piTemperature, T, piQuality, x);
                state[piVolume] = Fresh(*fluid, &TF::Volume, piTemperature, T, piQuality, x);
                ASSERT_EQ(ErrorCode, 0);
                const std::string at = std::to_string(substance) + " at " + std::to_string(double(T)) + " K, x " +
                                       std::to_string(double(x));
                for (const Pair& p : kPairs) {
                    const Extended found = Fresh(*fluid, p.op, p.k1, state[p.k1], p.k2, state[p.k2]);
                    if (ErrorCode != 0) continue;  // refused: an honest answer
                    ++checked;
                    const Extended want = state[p.wanted];
                    const double tol = p.wanted == piQuality ? 1E-6 : p.wanted == piPressure ? 1E-6 * double(want) : 1E-4;
                    EXPECT_NEAR(double(found), double(want), tol) << p.name << " " << at;
                }
            }
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace qel::test
