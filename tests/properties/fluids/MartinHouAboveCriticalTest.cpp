// States above the critical pressure of every Martin-Hou fluid, 0.9 to 1.2 Tc and
// 1.05 to 3 Pc (R, psia, Btu/lbm): each is a state of the model or refused with the
// message naming the region without one; along isobars and isotherms h, s and v have
// no jump; and every pair of a state's properties finds a state that gives that pair
// back, or says why not.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>
#include "core/errors/MessageIds.h"
#include "properties/fluids/MartinHouFluidSupport.h"

namespace qel::test {
namespace {

constexpr int32_t kEveryFluid[] = {siR11,  siR12,   siR13,   siR14,   siR22,    siR114,   siR500,  siR502,  siR134a,
                                   siAmmonia, siR123, siPropane, siButane, siR141b, siR407C, siR410A, siR404A};

struct TPoint {
    bool answered = false;
    Extended T = 0, P = 0, h = 0, s = 0, v = 0, u = 0, x = 0;
};

class MartinHouAboveCriticalTest : public MartinHouFluidTest {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(true, true);  // R, psia
    }

    std::string name_;  // the substance index of the fluid under test

    // The (T, P) state; a refusal must be the region's message.
    TPoint At(TFluidObject& fluid, Extended T, Extended P) {
        TPoint p;
        p.T = T;
        p.P = P;
        BlankMartinHouState();
        p.h = Call(fluid, &TFluidObject::Enthalpy, piTemperature, T, piPressure, P);
        if (ErrorCode != 0) {
            EXPECT_TRUE(NearCriticalRefusal(ErrorCode)) << name_ << " at " << T << " R, " << P << " psia: " << ErrorCode;
            return p;
        }
        p.answered = true;
        p.s = MartinHouState[piEntropy];
        p.v = MartinHouState[piVolume];
        p.u = MartinHouState[piIntEnergy];
        p.x = MartinHouState[piQuality];
        return p;
    }

    // Between two answered neighbours, halving the interval six times must shrink the
    // largest change of h, s and v as a continuous function's does; a jump keeps it.
    // Neighbours on either side of states refused next to the critical point (where
    // the equation's isotherm is too flat to hold) have nothing to join.
    void ExpectNoJump(TFluidObject& fluid, TPoint a, TPoint b, const char* along) {
        const auto change = [](const TPoint& p, const TPoint& q) {
            return std::array<Extended, 3>{std::fabs(q.h - p.h), std::fabs(q.s - p.s),
                                           std::fabs(std::log(q.v / p.v))};
        };
        // The variation over eight parts of the interval: h may pass a minimum in it.
        std::array<Extended, 3> whole{};
        TPoint previous = a;
        for (int part = 1; part <= 8; ++part) {
            const TPoint q = At(fluid, a.T + (b.T - a.T) * part / 8, a.P + (b.P - a.P) * part / 8);
            if (!q.answered) return;
            const auto c = change(previous, q);
            for (int i = 0; i < 3; ++i) whole[i] += c[i];
            previous = q;
        }
        for (int level = 0; level < 6; ++level) {
            const TPoint m = At(fluid, (a.T + b.T) / 2, (a.P + b.P) / 2);
            if (!m.answered) return;
            const auto left = change(a, m), right = change(m, b);
            const bool leftLarger = left[0] + left[2] * whole[0] / (whole[2] + 1e-12L) >
                                    right[0] + right[2] * whole[0] / (whole[2] + 1e-12L);
            if (leftLarger) b = m; else a = m;
        }
        const auto last = change(a, b);
        // 1/64 of the interval: a continuous change is at most a few times 1/64 of the
        // whole; floors for round-off.
        const Extended floors[3] = {1e-6L, 1e-8L, 1e-8L};
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(last[i], 8 * whole[i] / 64 + floors[i])
                << name_ << " " << along << " jump in " << "hsv"[i] << " near " << a.T << " R, " << a.P << " psia";
    }

    // Each pair of the state's properties finds a state that gives the pair back
    // through (T, P), or is refused with the region's message.
    void ExpectInversesHold(TFluidObject& fluid, const TPoint& p) {
        const Extended values[8] = {0, p.T, p.P, p.h, p.u, p.s, p.v, p.x};
        for (const auto& pair : kSinglePhasePairs) {
            // A liquid's u and s both hang almost on T alone: together they leave its
            // pressure unfixed, and (u, s) of a compressed liquid is not looked for here.
            if (p.x < 0 && pair[0] == piIntEnergy && pair[1] == piEntropy) continue;
            const std::string key = name_ + " " + PropertyIndicatorLetters[pair[0] - 1] + "," +
                                    PropertyIndicatorLetters[pair[1] - 1] + " of " + std::to_string(double(p.T)) +
                                    " R, " + std::to_string(double(p.P)) + " psia";
            BlankMartinHouState();
            const TPropertyIndicator wanted = pair[0] == piTemperature ? piPressure : piTemperature;
            Call(fluid, OperationOf(wanted), pair[0], values[pair[0]], pair[1], values[pair[1]]);
            if (ErrorCode != 0) {
                EXPECT_TRUE(NearCriticalRefusal(ErrorCode)) << key << ": " << ErrorCode;
                continue;
            }
            const Extended T = MartinHouState[piTemperature], P = MartinHouState[piPressure];
            const Extended x = MartinHouState[piQuality];
            if (x >= 0 && x <= 1) continue;  // a state on or under the dome: a root of its own
            const TPoint back = At(fluid, T, P);
            ASSERT_TRUE(back.answered) << key << " found " << T << " R, " << P << " psia";
            const Extended found[8] = {0, back.T, back.P, back.h, back.u, back.s, back.v, back.x};
            for (const TPropertyIndicator kind : pair) {
                const Extended floor = kind == piEntropy ? 0.01L : kind == piVolume ? 0.001L : 1;
                EXPECT_NEAR(found[kind], values[kind], 1e-5L * std::max(std::fabs(values[kind]), floor))
                    << key << ": " << PropertyIndicatorLetters[kind - 1] << " at " << T << " R, " << P << " psia";
            }
        }
    }
};

TEST_F(MartinHouAboveCriticalTest, ScanIsContinuousAndEveryInverseIsARoot) {
    for (const int32_t substance : kEveryFluid) {
        auto fluid = Fluid(substance);
        name_ = "substance " + std::to_string(substance);
        const Extended Tc = fluid->TCrit(), Pc = fluid->PCrit();
        std::vector<Extended> Ts, Ps;
        for (int i = 0; i <= 15; ++i) Ts.push_back(Tc * (0.9L + 0.02L * i));
        for (const Extended r : {1.05L, 1.2L, 1.5L, 2.0L, 2.5L, 3.0L}) Ps.push_back(Pc * r);
        std::vector<std::vector<TPoint>> grid(Ts.size(), std::vector<TPoint>(Ps.size()));
        for (std::size_t i = 0; i < Ts.size(); ++i)
            for (std::size_t j = 0; j < Ps.size(); ++j) grid[i][j] = At(*fluid, Ts[i], Ps[j]);
        for (std::size_t i = 0; i < Ts.size(); ++i)
            for (std::size_t j = 0; j < Ps.size(); ++j) {
                const TPoint& p = grid[i][j];
                if (!p.answered) continue;
                if (i + 1 < Ts.size() && grid[i + 1][j].answered) ExpectNoJump(*fluid, p, grid[i + 1][j], "along the isobar");
                if (j + 1 < Ps.size() && grid[i][j + 1].answered) ExpectNoJump(*fluid, p, grid[i][j + 1], "along the isotherm");
                if (i % 2 == 0) ExpectInversesHold(*fluid, p);
            }
    }
}

}  // namespace
}  // namespace qel::test
