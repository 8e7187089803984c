// Five Martin-Hou fluids against the program's own Helmholtz fluids of the same
// substances (R134a_ha, Ammonia_ha, R22_ha, Propane_ha, n-Butane_ha, the published
// equations the reference tables come from), on grids four times finer than the
// reference tables' rows: next to the critical point (1.0003 to 1.08 Tc at 1.002 to
// 1.4 Pc), over the compressed and supercritical region (0.85 to 1.25 Tc at 1.1 to
// 4 Pc) and in the vapour just below its saturation pressure from 0.95 Tc. Between the
// rows the model's deviation is not the straight line between the rows' own: R134a's
// volume was 6.4 % off at 1.0007 Tc and 1.0056 Pc, ammonia's vapour cp 16 % at 0.98 Tc,
// propane's and n-butane's cp 12 to 25 % at 1.03 Tc and 1.25 Pc, between rows within
// the figures. Every state is answered within the figures of the fluids help, or
// refused with a message:
//   v   equation of state 3.5 % (ammonia 4.9 %), compressed liquid 2.7 % (ammonia 3.4 %);
//   cp  equation of state 10 %, compressed liquid 6 % (ammonia 6.5 %).
// Next to its saturation line a state may lie on one side of the model's and on the
// other of the Helmholtz fluid's (propane's saturation pressure 0.5 % off at 0.99 Tc): such
// states are not compared, and that band is held narrow. A compressed liquid's pressure
// found from its T and v (the Helmholtz fluid's) carries the volume's error many times
// over: it is measured and held to the figure the help states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "core/functions/BuiltinFluids.h"
#include "properties/fluids/MartinHouFluidSupport.h"
#include "properties/fluids/MartinHouNearCriticalReference.h"

namespace qel::test {
namespace {

using TF = TFluidObject;

struct TTwinFluid {
    const char* name;
    int32_t substance, twin;
    Extended volumeEquation, volumeLiquid, specHeatLiquid, pressureOfVolume;  // pressureOfVolume in kPa
};
constexpr TTwinFluid kTwinFluids[] = {
    {"R134a", siR134a, fluid::R134aHa, 0.035L, 0.027L, 0.06L, 3500},
    {"Ammonia", siAmmonia, fluid::AmmoniaHa, 0.049L, 0.034L, 0.065L, 9500},
    {"R22", siR22, fluid::R22Ha, 0.035L, 0.027L, 0.06L, 3500},
    {"Propane", siPropane, fluid::PropaneHa, 0.035L, 0.027L, 0.06L, 3500},
    {"n-Butane", siButane, fluid::NButaneHa, 0.035L, 0.027L, 0.06L, 3500}};
constexpr Extended SpecHeatEquation = 0.10L;

// An axis of the reference rows with three more values in each of its intervals.
std::vector<Extended> FourTimesFiner(std::vector<Extended> axis) {
    std::sort(axis.begin(), axis.end());
    axis.erase(std::unique(axis.begin(), axis.end(), [](Extended a, Extended b) { return std::fabs(a - b) < 1e-6L; }),
               axis.end());
    std::vector<Extended> finer;
    for (std::size_t i = 0; i + 1 < axis.size(); ++i)
        for (int j = 0; j < 4; ++j) finer.push_back(axis[i] + (axis[i + 1] - axis[i]) * j / 4);
    if (!axis.empty()) finer.push_back(axis.back());
    return finer;
}

// (T/Tc, P/Pc) of a fluid's rows, in the reference equation's reduced units, by table.
struct TRowAxes {
    std::vector<Extended> Ts, Ps;
    Extended Tc = 0, Pc = 0;  // K, kPa
};
TRowAxes AxesOf(const std::string& fluid, bool nextToCritical) {
    TRowAxes axes;
    const auto take = [&](Extended Tc, Extended Pc, Extended T, Extended P) {
        axes.Tc = Tc, axes.Pc = Pc / 1000;
        axes.Ts.push_back(std::round(T / Tc * 1e5L) / 1e5L);
        axes.Ps.push_back(std::round(P / Pc * 1e4L) / 1e4L);
    };
    if (nextToCritical) {
        for (const TNearCriticalRegionReference& r : kNearCriticalRegionReference)
            if (fluid == r.fluid && r.above) take(r.Tc, r.Pc, r.T, r.P);
    } else {
        for (const TNearCriticalReference& r : kNearCriticalReference)
            if (fluid == r.fluid) take(r.Tc, r.Pc, r.T, r.P);
    }
    axes.Ts = FourTimesFiner(axes.Ts);
    axes.Ps = FourTimesFiner(axes.Ps);
    return axes;
}

class MartinHouTwinGridTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(false, true);  // K, kPa, kJ/kg
    }
    struct TWorst {
        Extended value = 0;
        std::string where;
        void Take(Extended x, const std::string& at) {
            if (std::fabs(x) > std::fabs(value)) value = x, where = at;
        }
    };
};

TEST_F(MartinHouTwinGridTest, EveryStateBetweenTheRowsIsWithinItsFigureOrRefused) {
    int compared = 0, refused = 0;
    for (const TTwinFluid& f : kTwinFluids) {
        const auto mh = Fluid(f.substance);
        const std::unique_ptr<TFluidObject> twin = Twin(f.twin);
        TWorst volume[2], specHeat[2];
        Extended strip = 0;  // the widest |P/Psat - 1| where the two put a state in different phases
        TWorst pressureOfVolume;  // Pressure(T, v) - P of the liquid at the Helmholtz fluid's v, kPa
        const auto check = [&](const char* region, Extended T, Extended P) {
            char at[96];
            std::snprintf(at, sizeof at, "%s %s %.4f K %.3f kPa", f.name, region, double(T), double(P));
            Call(*twin, &TF::Enthalpy, piTemperature, T, piPressure, P);
            if (ErrorCode != 0) return;
            const Extended vTwin = Call(*twin, &TF::Volume, piTemperature, T, piPressure, P);
            const Extended cpTwin = Call(*twin, &TF::SpecHeat, piTemperature, T, piPressure, P);
            const bool cpTwinOk = ErrorCode == 0 && cpTwin > 0;
            const Extended TcTwin = twin->TCrit();
            const Extended PsTwin = T < TcTwin ? Call(*twin, &TF::Pressure, piTemperature, T, piQuality, 0) : 0;
            BlankMartinHouState();
            const Extended v = Call(*mh, &TF::Volume, piTemperature, T, piPressure, P);
            if (ErrorCode != 0) {
                EXPECT_TRUE(NearCriticalRefusal(ErrorCode) || ErrorCode == ErrPressureRange) << at << ": message "
                                                                                              << ErrorCode;
                ++refused;
                return;
            }
            const Extended x = MartinHouState[piQuality];
            if (x >= 0 && x <= 1) return;
            const bool liquid = x < 0;
            if (PsTwin > 0 && liquid != (P > PsTwin)) {
                strip = std::max(strip, std::fabs(P / PsTwin - 1));
                return;
            }
            ++compared;
            const int side = liquid ? 0 : 1;
            const Extended dv = v / vTwin - 1;
            if (liquid) {
                const Extended PFromV = Call(*mh, &TF::Pressure, piTemperature, T, piVolume, vTwin);
                if (ErrorCode == 0) pressureOfVolume.Take(PFromV - P, at);
            }
            // Below 0.8 Tc the help states no figure of the liquid's v and cp: only its
            // pressure from v is measured there.
            if (std::string(region) == "liquid") return;
            volume[side].Take(dv, at);
            EXPECT_LE(std::fabs(dv), liquid ? f.volumeLiquid : f.volumeEquation) << at << ": v " << dv;
            BlankMartinHouState();
            const Extended cp = Call(*mh, &TF::SpecHeat, piTemperature, T, piPressure, P);
            if (ErrorCode != 0) {
                EXPECT_EQ(ErrorCode, ErrNearCriticalSpecHeat) << at;
                return;
            }
            if (!cpTwinOk) return;
            const Extended dcp = cp / cpTwin - 1;
            specHeat[side].Take(dcp, at);
            EXPECT_LE(std::fabs(dcp), liquid ? f.specHeatLiquid : SpecHeatEquation) << at << ": cp " << dcp;
        };
        for (const bool nextToCritical : {true, false}) {
            const TRowAxes axes = AxesOf(f.name, nextToCritical);
            ASSERT_GT(axes.Ts.size(), 8u) << f.name;
            for (const Extended tr : axes.Ts)
                for (const Extended pr : axes.Ps) check(nextToCritical ? "above" : "grid", tr * axes.Tc, pr * axes.Pc);
        }
        // The vapour just below the saturation pressure, 0.95 to 0.999 Tc.
        const Extended Tc = twin->TCrit();
        for (int i = 0; i <= 40; ++i) {
            const Extended T = Tc * (0.95L + 0.049L * i / 40);
            const Extended Ps = Call(*twin, &TF::Pressure, piTemperature, T, piQuality, 1);
            ASSERT_EQ(ErrorCode, 0) << f.name << " " << double(T);
            for (const Extended ratio : {0.95L, 0.97L, 0.98L, 0.99L, 0.995L, 0.998L}) check("vapour", T, ratio * Ps);
        }
        // The compressed liquid from 0.5 Tc, where a pressure is found from its volume.
        for (int i = 0; i <= 14; ++i)
            for (int j = 0; j <= 8; ++j) check("liquid", Tc * (0.5L + 0.025L * i), mh->PCrit() * (0.2L + 0.35L * j));
        EXPECT_LE(strip, 0.006L) << f.name << ": the band where the two fluids' phases differ";
        // Its volume within its figure gives a pressure that far off, at any pressure:
        // the liquid is stiff (ammonia's volume 1.9 % off at 0.92 Tc gave 9 MPa).
        EXPECT_LE(std::fabs(pressureOfVolume.value), f.pressureOfVolume) << pressureOfVolume.where;
        std::printf("%-8s v liquid %+.4f (%s) equation %+.4f (%s)\n         cp liquid %+.4f (%s) equation %+.4f (%s)\n"
                    "         phases differ up to %.4f of the saturation pressure\n"
                    "         the liquid's pressure from its volume %+.0f kPa (%s)\n",
                    f.name, double(volume[0].value), volume[0].where.c_str(), double(volume[1].value),
                    volume[1].where.c_str(), double(specHeat[0].value), specHeat[0].where.c_str(),
                    double(specHeat[1].value), specHeat[1].where.c_str(), double(strip),
                    double(pressureOfVolume.value), pressureOfVolume.where.c_str());
    }
    std::printf("%d states compared, %d refused\n", compared, refused);
    EXPECT_GT(compared, 5000);
}

}  // namespace
}  // namespace qel::test
