// The SI Martin-Hou members: R507 and R123 with their equations of state, R406A and
// R508A with only their correlations (their stored coefficients were never found).
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "coldmere/DataNotAvailableCases.h"
#include "coldmere/MartinHouMembers.h"
#include "coldmere/fluids/MartinHouSets.h"

namespace coldmere::test {
namespace {

TEST(R123, PressureOfItsDerivedSet) {
    // The data file's check value, from its stored values rounded to 7 digits.
    EXPECT_NEAR(MakeMember("R123")->PTV(1, 350, 0.05), 346176.32, 346176.32 * 1e-7);
}

TEST(R123, ItsSetIsTheProgramsConvertedToSI) {
    // The data file's SI form of the set (in kPa and kJ, rounded to 7 digits), computed
    // there from the English record that the program's data set 11 holds.
    TMartinHouFields si;
    ASSERT_TRUE(MartinHouFieldsInSI(MartinHouEnglishSetR123, si));
    struct Case {
        const char* field;
        double converted, file;
    };
    const Case cases[] = {
        {"A2", si.A[0], -0.09146775},   {"A3", si.A[1], 9.202585e-05}, {"A4", si.A[2], -6.264503e-08},
        {"A5", si.A[3], 1.354745e-11},  {"B2", si.B[0], 6.918876e-05}, {"B3", si.B[1], -2.953803e-08},
        {"B5", si.B[3], 1.643279e-14},  {"C2", si.C[0], -1.791517},    {"C3", si.C[1], 0.003135717},
        {"C5", si.C[3], -9.157892e-10}, {"R", si.R, 0.05436772},       {"b", si.b, 0.0003681999},
        {"cv0 1", si.CP[0], 0.05686914}, {"cv0 T", si.CP[1], 0.002645906},
        {"cv0 T2", si.CP[2], -3.03734e-06}, {"cv0 T3", si.CP[3], 1.535065e-09},
    };
    for (const Case& c : cases) {
        // kPa and kJ to Pa and J, but for the covolume.
        const double file = c.file * (std::string(c.field) == "b" ? 1 : 1000);
        EXPECT_NEAR(c.converted, file, std::fabs(file) * 6e-7) << c.field;
    }
    for (const double zero : {si.A[4], si.B[2], si.B[4], si.C[2], si.C[4], si.CP[4]}) EXPECT_EQ(zero, 0);
    // A set with a cv0 term in 1/T^2 cannot go into the polynomial.
    qel::martinhou::TMartinHouPublishedSet<double> withF = MartinHouEnglishSetR123;
    withF.Cv[4] = -336.8;
    EXPECT_FALSE(MartinHouFieldsInSI(withF, si));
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
    ExpectDataNotAvailable({DewSlope(GetParam())});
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
