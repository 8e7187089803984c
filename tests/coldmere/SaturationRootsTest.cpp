// The generic iterations that must land on the fluid's own saturated or liquid state
// when the equation of state has further roots: inside the two-phase dome a Martin-Hou
// isotherm swings through false roots, and a fit of the vapour may have no liquid
// branch at all.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "coldmere/MartinHouMembers.h"

namespace coldmere::test {
namespace {

struct TDewCase {
    const char* RNumber;
    double TckFraction;
};

class DewTemperatureOfVolume : public ::testing::TestWithParam<TDewCase> {};

// The vapour volume of each dew state gives its temperature back, also where the
// isotherm at that volume crosses the dew pressure again far below it (R22 at 0.9 Tck:
// 138.5 K) or goes negative.
TEST_P(DewTemperatureOfVolume, FindsTheDewStateOfItsVapourVolume) {
    const auto f = MakeMember(GetParam().RNumber);
    const double T = GetParam().TckFraction * f->Tck();
    const double V = f->VDewT(T, -1);
    ASSERT_NE(V, ErrorValue);
    const double found = f->TDewV(V, -1);
    EXPECT_NEAR(found, T, 0.01);
    EXPECT_NEAR(f->PTV(1, found, V), f->PDewT(found), 1e-3 * f->PDewT(found));
}

INSTANTIATE_TEST_SUITE_P(MartinHouMembers, DewTemperatureOfVolume,
                         ::testing::Values(TDewCase{"R22", 0.6}, TDewCase{"R22", 0.8}, TDewCase{"R22", 0.9},
                                           TDewCase{"R22", 0.97}, TDewCase{"R12", 0.75}, TDewCase{"R12", 0.95},
                                           TDewCase{"R502", 0.85}, TDewCase{"R123", 0.8},
                                           TDewCase{"R507", 0.9}),
                         // Stable names: the fluid and the fraction of its critical temperature.
                         [](const ::testing::TestParamInfo<TDewCase>& info) {
                             return std::string(info.param.RNumber) + "_at_" +
                                    std::to_string(static_cast<int>(std::lround(info.param.TckFraction * 100))) +
                                    "_percent_of_Tck";
                         });

TEST(DewTemperatureOfVolume, R22AtRoomTemperature) {
    // R22's saturated vapour at 22 C has about 0.0245 m3/kg (ASHRAE tables).
    EXPECT_NEAR(MakeMember("R22")->TDewV(0.02447, -1), 295.3, 0.2);
}

TEST(DewTemperatureOfVolume, NoDewStateOutsideTheSaturatedVapourVolumes) {
    const auto r22 = MakeMember("R22");
    // Larger than the saturated vapour at TMin, and smaller than the critical volume.
    EXPECT_EQ(r22->TDewV(2 * r22->VDewT(r22->TMin(), -1), -1), ErrorValue);
    EXPECT_EQ(r22->TDewV(0.5 * r22->Vck(), -1), ErrorValue);
}

// A liquid volume is a stable root on the liquid side of the critical volume, or none.
TEST(LiquidVolume, CompressedLiquidOfAnEquationWithALiquidBranch) {
    // R12's equation has a liquid branch at 0.9 Tck (a few per cent off its own
    // liquid-volume correlation).
    const auto r12 = MakeMember("R12");
    const double T = 0.9 * r12->Tck(), P = 2 * r12->PDewT(T);
    const double V = r12->VLiqTP(T, P, -1);
    ASSERT_NE(V, ErrorValue);
    EXPECT_NEAR(r12->PTV(1, T, V), P, 1e-3 * P);
    EXPECT_LT(r12->PTV(1, T, 1.001 * V), r12->PTV(1, T, V));
    EXPECT_LT(V, r12->Vck());
}

TEST(LiquidVolume, NoLiquidRootGivesTheErrorValue) {
    // R123's set is a fit of the vapour: at 0.8 Tck its isotherm is negative at liquid
    // volumes, and the only roots at twice the dew pressure are the unstable one near
    // 0.0057 m3/kg and a supersaturated vapour.
    const auto r123 = MakeMember("R123");
    const double T = 0.8 * r123->Tck();
    EXPECT_EQ(r123->VLiqTP(T, 2 * r123->PDewT(T), -1), ErrorValue);
}

}  // namespace
}  // namespace coldmere::test
