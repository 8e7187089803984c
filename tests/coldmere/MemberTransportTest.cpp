// The transport rows of the Martin-Hou members: the gas correlations' pressure
// correction (a straight line in P or ln P through the low-pressure value at 1 bar
// and the saturated-vapour value at the dew pressure), the correlations in T alone,
// and the saturated-liquid correlations, which have no answer above Tck.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <string>
#include "coldmere/DataNotAvailableCases.h"
#include "coldmere/MartinHouMembers.h"
#include "coldmere/fluids/PressureCorrection.h"

namespace coldmere::test {
namespace {

using TGasOperation = double (TRefrigerant::*)(double, double);

// X0 and Xs evaluated from the published correlations at T below Tck.
struct TGasRow {
    const char* fluid;
    TGasOperation operation;
    TPressureCorrection mode;
    double T, X0, Xs;
};

const TGasRow GasRows[] = {
    {"R11", &TRefrigerant::VISG, TPressureCorrection::Linear, 300.0, 1.0945981793829969e-05, 1.0947990000000019e-05},
    {"R13", &TRefrigerant::VISG, TPressureCorrection::Logarithmic, 250.0, 1.2374767006056055e-05,
     1.3061031249999995e-05},
    {"R114", &TRefrigerant::VISG, TPressureCorrection::Logarithmic, 300.0, 1.1593163348978262e-05,
     1.1839379999999982e-05},
    {"R500", &TRefrigerant::VISG, TPressureCorrection::Logarithmic, 300.0, 1.2228922999999997e-05,
     1.2517639999999996e-05},
    {"R22", &TRefrigerant::TCONG, TPressureCorrection::Linear, 300.0, 0.011000000000000003, 0.011086799999999997},
    {"R12", &TRefrigerant::TCONG, TPressureCorrection::Linear, 300.0, 0.0097036617816372746, 0.0098430192097704004},
    {"R11", &TRefrigerant::TCONG, TPressureCorrection::Linear, 300.0, 0.0078518882480000003, 0.0078230000000000001},
    {"R502", &TRefrigerant::TCONG, TPressureCorrection::Linear, 250.0, 0.0088782656249999942, 0.0089139171773999996},
    {"R14", &TRefrigerant::TCONG, TPressureCorrection::Linear, 200.0, 0.0086009050349999984, 0.0093714994311853914},
};

class GasTransportRows : public ::testing::TestWithParam<TGasRow> {};

TEST_P(GasTransportRows, RunFromTheLowPressureValueAtOneBarToTheSaturatedVapourValueAtThePDewT) {
    const TGasRow& row = GetParam();
    const auto fluid = MakeMember(row.fluid);
    TRefrigerant& f = *fluid;
    const double Ps = f.PDewT(row.T);
    EXPECT_NEAR((f.*row.operation)(row.T, 100000), row.X0, 1e-12 * row.X0);
    EXPECT_NEAR((f.*row.operation)(row.T, Ps), row.Xs, 1e-12 * row.Xs);
    // Halfway along the line: the mean pressure for a linear row, the geometric mean
    // for a logarithmic one.
    const double middle = row.mode == TPressureCorrection::Linear ? (100000 + Ps) / 2 : std::sqrt(100000 * Ps);
    EXPECT_NEAR((f.*row.operation)(row.T, middle), (row.X0 + row.Xs) / 2, 1e-9 * row.X0);
}

INSTANTIATE_TEST_SUITE_P(MartinHouMembers, GasTransportRows, ::testing::ValuesIn(GasRows),
                         [](const ::testing::TestParamInfo<TGasRow>& info) {
                             return std::string(info.param.fluid) +
                                    (info.param.operation == &TRefrigerant::VISG ? "_VISG" : "_TCONG");
                         });

TEST(GasTransport, AtAndAboveTheCriticalTemperatureIsTheLowPressureValueWhateverThePressure) {
    for (const char* name : {"R11", "R13", "R22", "R502", "R14"}) {
        const auto f = MakeMember(name);
        for (const double T : {f->Tck(), f->Tck() + 25}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(T));
            EXPECT_EQ(f->VISG(T, 3e6), f->VISG(T, 100000));
            EXPECT_EQ(f->TCONG(T, 3e6), f->TCONG(T, 100000));
            EXPECT_GT(f->VISG(T, 3e6), 0);
        }
    }
}

TEST(PressureCorrection, HitsBothAnchorsExactly) {
    for (const TPressureCorrection mode : {TPressureCorrection::Linear, TPressureCorrection::Logarithmic}) {
        const double X0 = 1.2345678901e-05, Xs = 1.3579246801e-05, Ps = 487654.321;
        EXPECT_EQ(CorrectForPressure(mode, X0, Xs, 100000, Ps), X0);
        EXPECT_EQ(CorrectForPressure(mode, X0, Xs, Ps, Ps), Xs);
    }
}

// Where PDewT is near 1 bar the two anchors nearly coincide: a line through them
// would scale Xs - X0 by hundreds (R12 near 243 K) and give absurd or negative values.
TEST(PressureCorrection, AnchorsWithinOnePercentGiveTheLowPressureValue) {
    EXPECT_EQ(CorrectForPressure(TPressureCorrection::Linear, 0.01, 0.02, 50000, 100100), 0.01);
    EXPECT_EQ(CorrectForPressure(TPressureCorrection::Logarithmic, 0.01, 0.02, 50000, 99500), 0.01);
    // 2 % apart the line counts again: halfway between the anchors.
    EXPECT_NEAR(CorrectForPressure(TPressureCorrection::Linear, 0.01, 0.02, 101000, 102000), 0.015, 1e-15);

    const auto r12 = MakeMember("R12");
    const double T = r12->TDewP(100100, -1);
    ASSERT_NEAR(r12->PDewT(T), 100100, 100);
    const double low = r12->VISG(T, 100000);
    EXPECT_EQ(r12->VISG(T, 50000), low);
    EXPECT_EQ(r12->TCONG(T, 50000), r12->TCONG(T, 100000));
    EXPECT_GT(low, 5e-6);
    EXPECT_LT(low, 2e-5);
}

// Correlations in T alone, and R508A's rows, evaluated from the published forms.
struct TSpotValue {
    const char* fluid;
    double (*value)(TRefrigerant&, double);
    double T, expected;
};

double Visg3Bar(TRefrigerant& f, double T) { return f.VISG(T, 300000); }
double Tcong3Bar(TRefrigerant& f, double T) { return f.TCONG(T, 300000); }
double VisBub(TRefrigerant& f, double T) { return f.VISBub(T); }
double TconBub(TRefrigerant& f, double T) { return f.TCONBub(T); }

const TSpotValue SpotValues[] = {
    {"R14", Visg3Bar, 200, 1.2179271582735203e-05},
    {"R113", Tcong3Bar, 300, 0.007655663673458256},
    {"R114", Tcong3Bar, 300, 0.01049269428087298},
    {"R114", Tcong3Bar, 420, 0.019523846368577197},
    {"R114", Tcong3Bar, 480, 0.024189648739103384},
    // The linear coefficient 1.158167e-4; as first stored (1.158167) this was 347.
    {"RC318", Tcong3Bar, 300, 0.012454184600000001},
    {"R508A", Tcong3Bar, 250, 0.010793338500000001},
    {"R508A", Visg3Bar, 250, 1.258750856e-05},
    {"R508A", VisBub, 250, 0.00010245368749999928},
    {"R508A", TconBub, 250, 0.07255424199999999},
    {"R22", VisBub, 250, 0.0002824877760362458},
    {"R22", VisBub, 330, 0.0001666464599999995},
    {"R500", VisBub, 240, 0.00034157219199999566},
    {"R500", VisBub, 300, 0.0001916359999999999},
    {"R500", VisBub, 340, 0.0001270742399999989},
    {"R14", TconBub, 227.45, 0.035394399999999986},
};

TEST(TransportRows, MatchThePublishedCorrelations) {
    for (const TSpotValue& row : SpotValues) {
        SCOPED_TRACE(std::string(row.fluid) + " at " + std::to_string(row.T));
        const auto f = MakeMember(row.fluid);
        EXPECT_NEAR(row.value(*f, row.T), row.expected, 1e-12 * std::fabs(row.expected));
    }
}

// R14's liquid conductivity would cross zero near 272.14 K, 45 K above its Tck.
// The rows that are missing say so at any temperature (below).
TEST(SaturatedLiquidTransport, AboveTheCriticalTemperatureIsAnError) {
    const std::set<std::string> withoutRows = {"R23", "R123", "R406A", "R507"};
    for (const TMemberFactory& m : MartinHouMembers) {
        if (withoutRows.count(m.RNumber) != 0) continue;
        const auto f = m.Make();
        SCOPED_TRACE(m.RNumber);
        const double above = f->Tck() + 0.01;
        if (std::string(m.RNumber) != "R14") {
            EXPECT_EQ(f->VISBub(above), ErrorValue);
        }
        EXPECT_EQ(f->TCONBub(above), ErrorValue);
    }
    EXPECT_EQ(MakeMember("R14")->TCONBub(272.14), ErrorValue);
    EXPECT_GT(MakeMember("R14")->TCONBub(227.45), 0);
}

// A row that was never published is missing data, not a failed computation.
TEST(TransportRows, MembersWithoutDataSayDataNotAvailable) {
    for (const char* name : {"R23", "R123", "R406A", "R507"})
        ExpectDataNotAvailable(
            {GasViscosity(name), GasConductivity(name), LiquidViscosity(name), LiquidConductivity(name)});
    ExpectDataNotAvailable({GasConductivity("R500"), LiquidViscosity("R14")});
    // The rows they do have still answer.
    EXPECT_GT(MakeMember("R500")->VISG(250, 100000), 0);
    EXPECT_GT(MakeMember("R14")->TCONBub(200), 0);
}

}  // namespace
}  // namespace coldmere::test
