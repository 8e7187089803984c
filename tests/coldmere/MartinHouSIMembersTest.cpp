// The SI Martin-Hou members: R507 and R123 with their equations of state, R406A and
// R508A with only their correlations (their stored coefficients were never found).
#include <gtest/gtest.h>
#include <cmath>
#include "coldmere/MartinHouMembers.h"

namespace coldmere::test {
namespace {

TEST(R123, PressureOfItsDerivedSet) {
    // The data file's check value, from its stored values rounded to 7 digits.
    EXPECT_NEAR(MakeMember("R123")->PTV(1, 350, 0.05), 346176.32, 346176.32 * 1e-7);
}

TEST(R123, ItsOwnScaleIsTheIirOne) {
    const auto r123 = MakeMember("R123");
    EXPECT_NEAR(r123->HBubT(273.15, -1), 200000, 0.01);
    EXPECT_NEAR(r123->SBubT(273.15, -1), 1000, 0.01);
}

TEST(R507, ConvertsItsMolarSetToTheMemberUnits) {
    // The ideal-gas limit: P v / (R T) -> 1 with R = 8.31441 / 0.098859 kJ/(kg K).
    const auto r507 = MakeMember("R507");
    const double T = 400, V = 100;
    EXPECT_NEAR(r507->PTV(1, T, V) * V / (8314.41 / 98.859 * T), 1, 1e-4);
    // And the saturated liquid volume of its own series at 250 K lies below the vapour's.
    EXPECT_LT(r507->VBubT(250), r507->VDewT(250, -1));
}

class VolumeFromEntropy : public ::testing::TestWithParam<const char*> {};

TEST_P(VolumeFromEntropy, IgnoresTheGuessAndRefusesAnEntropyOutsideItsBounds) {
    const auto f = MakeMember(GetParam());
    const double T = 300, V = 0.08;
    const double S = f->SGTV(1, T, V);
    const double v = f->VTS(1, T, S, -1);
    EXPECT_NEAR(v, V, 1e-6 * V);
    EXPECT_EQ(f->VTS(1, T, S, 0.001), v);
    EXPECT_EQ(f->VTS(1, T, S, 50), v);
    // Far beyond either end of the bracket.
    EXPECT_EQ(f->VTS(1, T, S + 1e5, -1), ErrorValue);
    EXPECT_EQ(f->VTS(1, T, S - 1e5, -1), ErrorValue);
}

INSTANTIATE_TEST_SUITE_P(R507AndR123, VolumeFromEntropy, ::testing::Values("R507", "R123"));

TEST(R406A, DewLineEquationsAreInverses) {
    const auto r406a = MakeMember("R406A");
    const double T = r406a->TDewP(100000, -1);
    EXPECT_DOUBLE_EQ(T, 2261.115 / 9.931376 + 22.0412);
    EXPECT_NEAR(r406a->PDewT(T), 100000, 1e-9 * 100000);
    EXPECT_EQ(r406a->TDewP(100000, 250), T);
    const double Tb = r406a->TBubP(100000, -1);
    EXPECT_NEAR(r406a->PBubT(Tb), 100000, 1e-9 * 100000);
    EXPECT_LT(Tb, T);
}

TEST(R406A, LiquidEnthalpyAndEntropyFollowTheIirScaleAndTheOffsets) {
    const auto r406a = MakeMember("R406A");
    EXPECT_NEAR(r406a->HBubT(273.15, -1), 199600, 100);
    EXPECT_NEAR(r406a->SBubT(273.15, -1), 1000.3, 0.1);
    const double h = r406a->HBubT(273.15, -1), s = r406a->SBubT(273.15, -1);
    r406a->SetHOffset(-5000);
    r406a->SetSOffset(25);
    EXPECT_NEAR(r406a->HBubT(273.15, -1), h - 5000, 1e-9);
    EXPECT_NEAR(r406a->SBubT(273.15, -1), s + 25, 1e-12);
}

TEST(R508A, DewPressureInvertsItsCubic) {
    const auto r508a = MakeMember("R508A");
    // The cubic's constant term is the temperature at 1 bar: the start is the answer.
    EXPECT_EQ(r508a->PDewT(187.245), 100000);
    EXPECT_EQ(r508a->PBubT(187.2326), 100000);
    for (const double T : {180.0, 220.0, 260.0, 290.0}) {
        const double P = r508a->PDewT(T);
        // The estimate before the last step: within 1e-5 bar of the converged one.
        EXPECT_NEAR(r508a->TDewP(P, -1), T, 1e-3) << T;
    }
}

TEST(R508A, HeatOfEvaporationAndLiquidVolumeOfItsCorrelations) {
    const auto r508a = MakeMember("R508A");
    const double x = std::cbrt(1 - 250 / 296.15);
    EXPECT_NEAR(r508a->RT(250), 1000 * (329.5361 * x * x * x - 946.618 * x * x + 1085.776 * x - 249.986), 1e-6);
    EXPECT_NEAR(r508a->VBubT(250), 1 / (2334.815 * x * x * x - 3288.66 * x * x + 3052.538 * x + 198.9094), 1e-15);
}

class WithoutEquationOfState : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutEquationOfState, SaysDataNotAvailableInsteadOfComputingWithZeros) {
    const auto f = MakeMember(GetParam());
    EXPECT_EQ(f->DPDewDT(250), ErrorValue);
    EXPECT_THROW(f->PTV(1, 250, 0.05), TDataNotAvailable);
    EXPECT_THROW(f->HGTV(1, 250, 0.05), TDataNotAvailable);
    EXPECT_THROW(f->SGTV(1, 250, 0.05), TDataNotAvailable);
    EXPECT_THROW(f->HGTP(1, 250, 100000, -1), TDataNotAvailable);
    // Its saturation curve still answers.
    EXPECT_GT(f->PDewT(250), 0);
}

INSTANTIATE_TEST_SUITE_P(R406AAndR508A, WithoutEquationOfState, ::testing::Values("R406A", "R508A"));

}  // namespace
}  // namespace coldmere::test
