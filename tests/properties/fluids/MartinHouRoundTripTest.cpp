// Every state of a table per fluid, built from (T, P) or (T, x), is found again from
// every other pair of its properties: compressed liquid, saturated liquid and vapour,
// a wet state, superheated vapour and a supercritical state (F, psia, Btu/lbm).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "properties/fluids/MartinHouFluidSupport.h"

namespace qel::test {
namespace {

// Pairs of a state, as "state: XY". notConverged: the search ends without a state
// and says so (210); notYet: it still ends on another state of the equations, a
// fault left open (both listed in the integrator's report).
using TNotConverged = std::vector<std::string>;

struct TTableState {
    const char* name;
    TPropertyIndicator kind2;  // pressure or quality; the first input is the temperature
    Extended t, value2;
};

class MartinHouRoundTripTest : public MartinHouFluidTest {
protected:
    // The pairs whose blend routine builds a state of quality x from saturated states
    // at another pressure (see ExpectRoundTrips): between the lines all but (T, P),
    // (v, x) and (s, x); on the bubble line (T, v); on the dew line (h, x) and (u, x).
    static bool BlendMixesPressures(Extended x, const TPropertyIndicator (&pair)[2]) {
        const bool withT = pair[0] == piTemperature, energyQuality =
                                                         (pair[0] == piEnthalpy || pair[0] == piIntEnergy) &&
                                                         pair[1] == piQuality;
        if (x == 0) return withT && pair[1] == piVolume;
        if (x == 1) return energyQuality;
        return !(withT && pair[1] == piPressure) && !(pair[0] == piVolume && pair[1] == piQuality) &&
               !(pair[0] == piEntropy && pair[1] == piQuality);
    }
    // Scale of each property for the tolerance: F, psia, Btu/lbm, Btu/lbm, Btu/lbm-R, ft3/lbm.
    static Extended Scale(TPropertyIndicator kind, Extended value) {
        static const Extended floor[] = {0, 460, 1, 10, 10, 0.1L, 0.01L};
        return std::max(std::fabs(value + (kind == piTemperature ? 459.67L : 0)), floor[kind]);
    }
    void ExpectRoundTrips(int32_t substance, const std::vector<TTableState>& table, Extended tol,
                          const TNotConverged& notConverged = {}, const TNotConverged& notYet = {}) {
        auto fluid = Fluid(substance);
        for (const TTableState& ref : table) {
            BlankMartinHouState();
            Call(*fluid, &TFluidObject::Enthalpy, piTemperature, ref.t, ref.kind2, ref.value2);
            ASSERT_EQ(ErrorCode, 0) << ref.name;
            Extended state[8];
            for (TPropertyIndicator k = piTemperature; k <= piQuality; ++k) state[k] = MartinHouState[k];
            const Extended x = state[piQuality];
            const bool wet = x >= 0 && x <= 1, liquid = x < 0;
            for (const auto& pair : RoundTripPairs) {
                if (!wet && pair[1] == piQuality) continue;
                if (wet && !fluid->Blend && pair[0] == piTemperature && pair[1] == piPressure) continue;
                // A compressed liquid has the v, u and s of its temperature: only the
                // pressure with one of them (or with T) fixes it.
                if (liquid && !(pair[0] == piPressure || (pair[0] == piTemperature && pair[1] == piPressure)))
                    continue;
                const bool energy = pair[0] == piEnthalpy || pair[0] == piIntEnergy;
                // h (or u) with s is searched to 1e-5 in quality, which is nearly flat in
                // T along the saturation lines.
                const Extended pairTol = energy && pair[1] == piEntropy ? 30 * tol : tol;
                const std::string key = std::string(ref.name) + ": " + PropertyIndicatorLetters[pair[0] - 1] +
                                        PropertyIndicatorLetters[pair[1] - 1];
                // A blend's routines build some states from saturated states at another
                // pressure than the (T, x) state's Pb + x (Pd - Pb), as they are meant to:
                // (T, h), (T, u), (T, s) and (T, v) take the saturated vapour at the dew
                // pressure, (P, h), (P, u), (P, s), (P, v) and (P, x) interpolate the
                // temperature between the bubble and dew lines, (h, s), (u, s), (h, v),
                // (u, v) and (s, v) search on the bubble line, and (h, x) and (u, x) report
                // the bubble pressure of the temperature found. Those pairs find a
                // neighbouring state, not this one: they must succeed, and (h, x) and (u, x)
                // must find this temperature.
                if (fluid->Blend && wet && BlendMixesPressures(x, pair)) {
                    BlankMartinHouState();
                    TPropertyIndicator wanted = piTemperature;
                    while (wanted == pair[0] || wanted == pair[1]) ++wanted;
                    const Extended T = Call(*fluid, OperationOf(wanted), pair[0], state[pair[0]], pair[1], state[pair[1]]);
                    EXPECT_EQ(ErrorCode, 0) << ref.name << " " << pair[0] << "," << pair[1];
                    if (energy && pair[1] == piQuality) {
                        EXPECT_NEAR(T, state[piTemperature], tol * 460) << ref.name;
                    }
                    continue;
                }
                // Searches that still end on another state of the equations (see notYet).
                if (std::find(notYet.begin(), notYet.end(), key) != notYet.end()) continue;
                if (std::find(notConverged.begin(), notConverged.end(), key) != notConverged.end()) {
                    BlankMartinHouState();
                    const TPropertyIndicator wanted = pair[0] == piTemperature ? piVolume : piTemperature;
                    Call(*fluid, OperationOf(wanted), pair[0], state[pair[0]], pair[1], state[pair[1]]);
                    EXPECT_EQ(ErrorCode, ErrPropertyNotConverged) << key;
                    continue;
                }
                for (TPropertyIndicator wanted : {piTemperature, piPressure, piEnthalpy, piEntropy, piVolume}) {
                    if (wanted == pair[0] || wanted == pair[1]) continue;
                    BlankMartinHouState();
                    const Extended found =
                        Call(*fluid, OperationOf(wanted), pair[0], state[pair[0]], pair[1], state[pair[1]]);
                    SCOPED_TRACE(std::string(ref.name) + " from " + PropertyIndicatorLetters[pair[0] - 1] + "," +
                                 PropertyIndicatorLetters[pair[1] - 1] + " wanted " +
                                 PropertyIndicatorLetters[wanted - 1]);
                    EXPECT_EQ(ErrorCode, 0);
                    // h (or u) with s finds the quality to 1e-5: v to 1e-5 of vg - vf.
                    const Extended scale = energy && pair[1] == piEntropy && wanted == piVolume
                                               ? std::max(Scale(wanted, state[wanted]), Extended(1))
                                               : Scale(wanted, state[wanted]);
                    EXPECT_NEAR(found, state[wanted], pairTol * scale);
                    // A state between the saturation lines comes back with its quality (on them
                    // the label may read liquid or vapour), also from (P, u).
                    if (x > 0 && x < 1) {
                        EXPECT_NEAR(MartinHouState[piQuality], x, 10 * pairTol);
                    }
                }
            }
        }
    }
};

TEST_F(MartinHouRoundTripTest, R134a) {
    ExpectRoundTrips(siR134a, {{"liquid", piPressure, 32, 300}, {"saturated liquid", piQuality, 32, 0},
                               {"saturated vapour", piQuality, 100, 1}, {"wet", piQuality, 50, 0.3L},
                               {"superheated", piPressure, 150, 50}, {"supercritical", piPressure, 300, 800}},
                     1e-4L);
}

TEST_F(MartinHouRoundTripTest, R12) {
    ExpectRoundTrips(siR12, {{"liquid", piPressure, 0, 200}, {"saturated liquid", piQuality, 0, 0},
                             {"saturated vapour", piQuality, 80, 1}, {"wet", piQuality, 40, 0.3L},
                             {"superheated", piPressure, 150, 60}, {"supercritical", piPressure, 300, 800}},
                     1e-4L);
}

TEST_F(MartinHouRoundTripTest, R22) {
    ExpectRoundTrips(siR22, {{"liquid", piPressure, 0, 300}, {"saturated liquid", piQuality, 0, 0},
                             {"saturated vapour", piQuality, 80, 1}, {"wet", piQuality, 40, 0.3L},
                             {"superheated", piPressure, 150, 100}, {"supercritical", piPressure, 300, 900}},
                     1e-4L);
}

TEST_F(MartinHouRoundTripTest, Ammonia) {
    ExpectRoundTrips(siAmmonia, {{"liquid", piPressure, 0, 200}, {"saturated liquid", piQuality, 0, 0},
                                 {"saturated vapour", piQuality, 80, 1}, {"wet", piQuality, 40, 0.3L},
                                 {"superheated", piPressure, 150, 50}, {"supercritical", piPressure, 350, 2000}},
                     1e-4L);
}

TEST_F(MartinHouRoundTripTest, R410A) {
    // Above the equation's own critical temperature, 626.45 R (166.78 F), below Pc: above
    // it the equation's isotherms loop up to 1.5 Tc and no state is given.
    ExpectRoundTrips(siR410A, {{"liquid", piPressure, 0, 300}, {"saturated liquid", piQuality, 0, 0},
                               {"saturated vapour", piQuality, 80, 1}, {"wet", piQuality, 40, 0.3L},
                               {"superheated", piPressure, 150, 100}, {"above Tc", piPressure, 250, 600}},
                     1e-4L);
}

TEST_F(MartinHouRoundTripTest, R407C) {
    ExpectRoundTrips(siR407C, {{"liquid", piPressure, 0, 200}, {"saturated liquid", piQuality, 0, 0},
                               {"saturated vapour", piQuality, 80, 1}, {"wet", piQuality, 40, 0.3L},
                               {"superheated", piPressure, 150, 100}, {"supercritical", piPressure, 300, 900}},
                     1e-4L);
}

// The saturated vapour's enthalpy and internal energy rise to a maximum below Tc and
// fall again: h (or u) with x = 1 belongs to two temperatures, and the one meant is
// on the rising branch, where the vapour is used (F, Btu/lbm).
TEST_F(MartinHouRoundTripTest, SaturatedVapourEnergyFindsTheRisingBranch) {
    struct TCase {
        int32_t substance;
        const char* name;
        Extended t;
    };
    const TCase cases[] = {{siR22, "R22", 20}, {siR22, "R22", 80}, {siR22, "R22", 110}, {siAmmonia, "Ammonia", 80},
                           {siAmmonia, "Ammonia", 40}, {siR134a, "R134a", 120}, {siR12, "R12", 110}};
    for (const TCase& c : cases) {
        auto fluid = Fluid(c.substance);
        for (const auto energy : {piEnthalpy, piIntEnergy}) {
            BlankMartinHouState();
            const Extended value = Call(*fluid, OperationOf(energy), piTemperature, c.t, piQuality, 1);
            ASSERT_EQ(ErrorCode, 0) << c.name << " " << c.t;
            BlankMartinHouState();
            const Extended t = Call(*fluid, &TFluidObject::Temperature, energy, value, piQuality, 1);
            EXPECT_EQ(ErrorCode, 0) << c.name << " " << c.t;
            EXPECT_NEAR(t, c.t, 0.05) << c.name << " from " << (energy == piEnthalpy ? "h" : "u");
        }
    }
}

}  // namespace
}  // namespace qel::test
