// A single-phase state a hair off the saturation line, found from T and P, must be found
// again from every other pair that holds it: the compressed liquid just above the vapour
// pressure and the vapour just below it are one phase, never a mixture of the saturated
// states (a liquid taken as two-phase printed a pressure 94 % low). The oracle is the
// program's own (T, P) state: the inverse must give back the state its inputs came from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include "core/errors/ErrorState.h"
#include "properties/basic/WaterTestSupport.h"
#include "properties/factory/FluidObjectFactory.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

namespace qel::test {
namespace {

class InversesBesideSaturationTest : public QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
        ClearFlashStateCache();
    }
};

// The value of a call from a clear cache, or NAN when it gave a message.
Extended Call(THighAccuracyFluid& fluid, TOperation op, TPropertyIndicator k1, Extended v1, TPropertyIndicator k2,
              Extended v2) {
    ClearFlashStateCache();
    ClearErrorState();
    const Extended value = CallProperty(fluid, op, k1, v1, k2, v2);
    return ErrorCode == 0 ? value : NAN;
}

// Pressures beside the vapour pressure ps, as factors of it: the liquid above, the
// vapour below.
constexpr Extended kBeside[] = {1.0001L, 1.001L, 1.01L, 1.05L, 1 / 1.0001L, 1 / 1.001L, 1 / 1.01L, 1 / 1.05L};
constexpr Extended kReducedT[] = {0.5L, 0.55L, 0.6L, 0.7L, 0.8L, 0.9L, 0.95L, 0.99L};

struct Inverse {
    const char* name;
    TOperation op;
    TPropertyIndicator k1, k2;
    TPropertyIndicator wanted;
};

// Pairs whose phase a search or the saturated states decide; each gives back the
// pressure, volume or quality flag of the state.
const Inverse kInverses[] = {
    {"P(T,v)", &TFluidObject::Pressure, piTemperature, piVolume, piPressure},
    {"P(T,s)", &TFluidObject::Pressure, piTemperature, piEntropy, piPressure},
    {"P(T,u)", &TFluidObject::Pressure, piTemperature, piIntEnergy, piPressure},
    {"P(T,h)", &TFluidObject::Pressure, piTemperature, piEnthalpy, piPressure},
    {"v(h,s)", &TFluidObject::Volume, piEnthalpy, piEntropy, piVolume},
    {"v(P,h)", &TFluidObject::Volume, piPressure, piEnthalpy, piVolume},
    {"x(T,v)", &TFluidObject::Quality, piTemperature, piVolume, piQuality},
};

// Beside the liquid line some pairs name two states: a liquid's h falls with its
// pressure near Tc and rises again far above it, and a mixture at a slightly lower
// temperature can share the h and s of a liquid next to the line (the mixtures lie on
// the ancillary vapour pressure, not on the equation's own). Another state is accepted
// only where the forward functions give the inputs back at it.
bool IsAnotherStateOfTheInputs(THighAccuracyFluid& fluid, const Inverse& inv, const Extended* state, Extended found) {
    const auto same = [](Extended a, Extended b) { return std::fabs(a - b) <= 1E-6L * std::fabs(b) + 1E-7L; };
    if (inv.k1 == piTemperature) {
        const Extended y = Call(fluid, OperationOf(inv.k2), piTemperature, state[piTemperature], piPressure, found);
        return same(y, state[inv.k2]);
    }
    // From h and s: the state at the temperature and volume found.
    const Extended T = Call(fluid, &TFluidObject::Temperature, inv.k1, state[inv.k1], inv.k2, state[inv.k2]);
    const Extended h = Call(fluid, &TFluidObject::Enthalpy, piTemperature, T, piVolume, found);
    const Extended s = Call(fluid, &TFluidObject::Entropy, piTemperature, T, piVolume, found);
    return same(h, state[piEnthalpy]) && same(s, state[piEntropy]);
}

// One substance a test, so that the substances run side by side.
class EachSubstanceBesideTheLine : public InversesBesideSaturationTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EachSubstanceBesideTheLine, AStateBesideTheLineIsFoundAgainFromEveryPair) {
    int checked = 0;
    {
        const int32_t index = GetParam();
        std::unique_ptr<TFluidObject> object = BuildFluidObject(index);
        auto* fluid = dynamic_cast<THighAccuracyFluid*>(object.get());
        if (!fluid) GTEST_SKIP() << "substance " << index << " has no equation of state of this kind";
        const Extended tc = fluid->TCritical;
        for (const Extended reduced : kReducedT) {
            const Extended T = reduced * tc;
            if (T <= fluid->TMin * 1.001L) continue;
            const Extended ps = Call(*fluid, &TFluidObject::Pressure, piTemperature, T, piQuality, 0);
            ASSERT_TRUE(std::isfinite(ps)) << index << " at " << static_cast<double>(T);
            for (const Extended factor : kBeside) {
                const Extended P = factor * ps;
                if (P < 1E-6L || P > fluid->PMax) continue;
                const bool liquid = factor > 1;
                Extended state[8];
                state[piTemperature] = T;
                state[piPressure] = P;
                state[piEnthalpy] = Call(*fluid, &TFluidObject::Enthalpy, piTemperature, T, piPressure, P);
                state[piIntEnergy] = Call(*fluid, &TFluidObject::IntEnergy, piTemperature, T, piPressure, P);
                state[piEntropy] = Call(*fluid, &TFluidObject::Entropy, piTemperature, T, piPressure, P);
                state[piVolume] = Call(*fluid, &TFluidObject::Volume, piTemperature, T, piPressure, P);
                state[piQuality] = Call(*fluid, &TFluidObject::Quality, piTemperature, T, piPressure, P);
                const std::string where = "substance " + std::to_string(index) + " at " +
                                          std::to_string(static_cast<double>(reduced)) + " Tc, " +
                                          std::to_string(static_cast<double>(factor)) + " Psat";
                // Near Tc a state within the line's uncertainty may be refused: then
                // it has no inverse to check.
                if (!std::isfinite(state[piVolume]) || !std::isfinite(state[piEnthalpy])) continue;
                ASSERT_TRUE(state[piQuality] < 0 || state[piQuality] > 1) << where;
                for (const Inverse& inv : kInverses) {
                    // A T-y pair whose y lies between the saturated states' at T names a
                    // mixture as well (a liquid's h rises with its pressure, and so does
                    // a vapour's u where the equation's (du/dv)T is negative, Ethane's at
                    // 0.5 Tc): it has no single answer to check.
                    if (inv.k1 == piTemperature && inv.k2 != piVolume) {
                        const TOperation y = OperationOf(inv.k2);
                        const Extended yl = Call(*fluid, y, piTemperature, T, piQuality, 0);
                        const Extended yv = Call(*fluid, y, piTemperature, T, piQuality, 1);
                        if (state[inv.k2] >= std::fmin(yl, yv) && state[inv.k2] <= std::fmax(yl, yv)) continue;
                    }
                    const Extended found = Call(*fluid, inv.op, inv.k1, state[inv.k1], inv.k2, state[inv.k2]);
                    // A message is an honest answer; a value must be the state's.
                    if (!std::isfinite(found)) continue;
                    ++checked;
                    const Extended want = state[inv.wanted];
                    if (inv.wanted == piQuality) {
                        EXPECT_TRUE(found < 0 || found > 1) << inv.name << " " << where << ": " << found;
                        continue;
                    }
                    // A liquid's s, u and h hardly change with its pressure: from T and
                    // one of them the pressure is known to the searches' residual
                    // (1E-7) over the slope dy/dP, differenced here apart.
                    // The h-s search ends on its entropy residual: a vapour's volume to
                    // a few millionths next to Tc.
                    Extended tol = (inv.k1 == piEnthalpy ? 1E-5L : 1E-6L) * std::fabs(want);
                    if (liquid && inv.k1 == piTemperature && inv.k2 != piVolume) {
                        const TOperation y = OperationOf(inv.k2);
                        const Extended slope =
                            (Call(*fluid, y, piTemperature, T, piPressure, 1.001L * P) - state[inv.k2]) / (1E-3L * P);
                        tol += 1E-5L / std::fabs(slope);
                    }
                    if (liquid && std::fabs(found - want) > tol && inv.k2 != piVolume &&
                        IsAnotherStateOfTheInputs(*fluid, inv, state, found))
                        continue;
                    EXPECT_NEAR(static_cast<double>(found), static_cast<double>(want), static_cast<double>(tol))
                        << inv.name << " " << where;
                }
            }
        }
    }
    EXPECT_GT(checked, 20);
}

// The substances of the equations of state of this kind.
INSTANTIATE_TEST_SUITE_P(Substances, EachSubstanceBesideTheLine, ::testing::Range(28, 63));

}  // namespace
}  // namespace qel::test
