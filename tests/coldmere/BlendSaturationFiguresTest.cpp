// The saturation of the blends R404A, R407C and R410A against the saturation tables of
// their published pseudo-pure equations and bubble and dew equations (every row, 200 K
// to 5-25 K below the critical point): the figures the Coldmere help page, the fluids
// help page and the README state for them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include "ColdmereReferenceStates.h"
#include "coldmere/BuiltInMembers.h"

namespace coldmere::test {
namespace {

// Deviations in per cent, signed: the smallest and largest of each quantity over a set
// of rows.
struct TSpread {
    double low = 1e9, high = -1e9;
    void Add(double percent) {
        low = std::min(low, percent);
        high = std::max(high, percent);
    }
    double Largest() const { return std::max(std::fabs(low), std::fabs(high)); }
};

struct TBlendFigures {
    TSpread bubble, dew, bubbleCold, dewCold, liquid, liquidWarm, vapour;
};

// From TCold up the pressures; at 273.15 K (32 F) and below the liquid density.
std::map<std::string, TBlendFigures> Measure(double TCold) {
    std::map<std::string, TBlendFigures> out;
    for (const TBlendSaturation& r : kBlendSaturation) {
        const auto f = MakeBuiltIn(r.fluid);
        TBlendFigures& b = out[r.fluid];
        auto percent = [](double value, double reference) { return 100 * (value / reference - 1); };
        (r.T >= TCold ? b.bubble : b.bubbleCold).Add(percent(f->PBubT(r.T), r.bubble));
        (r.T >= TCold ? b.dew : b.dewCold).Add(percent(f->PDewT(r.T), r.dew));
        (r.T <= 273.15 ? b.liquid : b.liquidWarm).Add(percent(1 / f->VBubT(r.T), r.rhoLiquid));
        b.vapour.Add(percent(f->VDewT(r.T, -1), 1 / r.rhoVapour));
    }
    return out;
}

TEST(BlendSaturationFigures, PrintThem) {
    if (!std::getenv("QEL_PRINT_FIGURES")) GTEST_SKIP();
    for (double TCold : {220.0, 235.0})
        for (const auto& [fluid, b] : Measure(TCold))
            std::printf("%s from %g K: bubble %+.2f..%+.2f dew %+.2f..%+.2f; below: bubble %+.2f..%+.2f dew "
                        "%+.2f..%+.2f; liquid to 273.15 K %+.2f..%+.2f, above %+.2f..%+.2f; vapour volume "
                        "%+.2f..%+.2f\n",
                        fluid.c_str(), TCold, b.bubble.low, b.bubble.high, b.dew.low, b.dew.high, b.bubbleCold.low,
                        b.bubbleCold.high, b.dewCold.low, b.dewCold.high, b.liquid.low, b.liquid.high,
                        b.liquidWarm.low, b.liquidWarm.high, b.vapour.low, b.vapour.high);
}

// The help pages' figures, each to its last digit.
TEST(BlendSaturationFigures, HoldWhereTheHelpSaysTheyHold) {
    const auto from235 = Measure(235);
    for (const auto& [fluid, b] : from235) {
        SCOPED_TRACE(fluid);
        // Bubble and dew pressures within 3 % from 235 K.
        EXPECT_LT(b.bubble.Largest(), 3.0);
        EXPECT_LT(b.dew.Largest(), 3.0);
        // Liquid densities within 3 % up to 273.15 K (32 F).
        EXPECT_LT(b.liquid.Largest(), 3.0);
    }
    const auto from220 = Measure(220);
    EXPECT_LT(from220.at("R404A").bubble.Largest(), 2.8);
    EXPECT_LT(from220.at("R404A").dew.Largest(), 2.8);
    const auto from200 = Measure(200);
    EXPECT_LT(from200.at("R407C").bubble.Largest(), 3.0);
    EXPECT_LT(from200.at("R407C").dew.Largest(), 3.0);
    // At 200 K, the coldest rows.
    EXPECT_NEAR(from235.at("R410A").bubbleCold.high, 8.7, 0.05);
    EXPECT_NEAR(from235.at("R410A").dewCold.high, 9.0, 0.05);
    EXPECT_NEAR(from235.at("R404A").bubbleCold.high, 5.5, 0.05);
    EXPECT_NEAR(from235.at("R404A").dewCold.high, 4.2, 0.05);
    // Above 273.15 K the liquid density runs off towards the critical point.
    EXPECT_NEAR(from235.at("R404A").liquidWarm.low, -17, 0.5);
    EXPECT_NEAR(from235.at("R410A").liquidWarm.low, -10, 0.5);
    // R407C's last row, 355 K, 4.9 K below its critical point: +9.0 % (+5.6 % at 350 K).
    EXPECT_NEAR(from235.at("R407C").liquidWarm.high, 9.0, 0.05);
    // The dew vapour's volume: from -7.5 % (R410A at 200 K) to +9.0 % (R407C at 355 K;
    // +5.4 % at 350 K).
    EXPECT_NEAR(from235.at("R410A").vapour.low, -7.5, 0.05);
    EXPECT_NEAR(from235.at("R407C").vapour.high, 9.0, 0.05);
    for (const auto& [fluid, b] : from235) {
        EXPECT_GE(b.vapour.low, -7.55) << fluid;
        EXPECT_LE(b.vapour.high, 9.05) << fluid;
    }
    // Up to 350 K the figures the rows before the last give.
    const auto r407c = MakeBuiltIn("R407C");
    EXPECT_NEAR(100 * (1 / (r407c->VBubT(350) * 798.7773) - 1), 5.6, 0.05);
    EXPECT_NEAR(100 * (r407c->VDewT(350, -1) * 217.7501 - 1), 5.4, 0.05);
}

}  // namespace
}  // namespace coldmere::test
