// The library's fitted coefficient groups against the reference tables of the
// published equations of state, at the tables' states between the rows the fits
// were made on: the vapour pressure of R123.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "coldmere/BuiltInMembers.h"

namespace coldmere::test {
namespace {

// R123's vapour pressure from its triple point to near its critical point (the
// saturation table of its reference equation), and the saturated-vapour density that
// its equation of state gives at that pressure.
TEST(ReferenceTables, R123VapourPressureAndVapourDensity) {
    const auto r123 = MakeBuiltIn("R123");
    const struct {
        double T, p, rhoVapour, rhoTolerance;
    } rows[] = {
        {175, 14.86473, 0.001562428, 0.01}, {215, 939.6548, 0.08049841, 0.01}, {235, 4040.785, 0.3175989, 0.01},
        {305, 116997.3, 7.408789, 0.01},    {395, 1244031, 76.50559, 0.03},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(r123->PDewT(r.T) / r.p, 1, 3.5e-3) << r.T;
        EXPECT_NEAR(1 / r123->VDewT(r.T, -1) / r.rhoVapour, 1, r.rhoTolerance) << r.T;
    }
    // The point the old curve was 6 % off at.
    EXPECT_NEAR(r123->PDewT(233.15), 3575, 3575 * 2e-3);
}

}  // namespace
}  // namespace coldmere::test
