// The library's fitted coefficient groups against the reference tables of the
// published equations of state, at the tables' states between the rows the fits
// were made on: the vapour pressure, the saturated-liquid density and the
// ideal-gas cv0 of the Reynolds-family members and the vapour pressure of R123.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "coldmere/BuiltInMembers.h"
#include "coldmere/RefrigerantWrapper.h"
#include "coldmere/fluids/ReynoldsPTV3.h"

namespace coldmere::test {
namespace {

// A saturation row: T (K), vapour (dew) pressure (Pa), saturated-liquid density (kg/m3),
// and the largest relative deviation each fit is held to.
struct TSaturationRow {
    const char* fluid;
    double T, p, rhoLiquid, pTolerance, rhoTolerance;
};

// Ethane's curve must end at the library's critical point (305.88 K, 5.0102 MPa), not
// the reference equation's (305.32 K, 4.872 MPa), which costs it 0.7 % near 300 K.
constexpr TSaturationRow SaturationRows[] = {
    {"R170", 105, 30.15296, 635.4657, 7e-3, 2e-4},       {"R170", 185, 103705.5, 543.2877, 7e-3, 2e-4},
    {"R170", 255, 1496106, 438.8083, 7e-3, 2e-4},        {"R170", 295, 3918397, 330.9562, 7e-3, 2e-4},
    {"R600", 145, 3.930567, 725.5348, 1e-3, 1e-3},       {"R600", 275, 110652.2, 598.7363, 1e-3, 1e-3},
    {"R600", 375, 1581639, 463.7192, 1e-3, 1e-3},        {"R600", 415, 3214155, 356.4544, 1e-3, 1e-3},
    {"R600a", 125, 0.3206409, 729.6976, 3e-3, 2.5e-3},   {"R600a", 265, 116403.3, 589.8105, 3e-3, 2.5e-3},
    {"R600a", 355, 1395663, 466.5834, 3e-3, 2.5e-3},     {"R600a", 395, 2927632, 364.6448, 3e-3, 2.5e-3},
    {"R740", 85, 78896.59, 1409.508, 1.2e-3, 3e-4},      {"R740", 115, 909810.2, 1204.182, 1.2e-3, 3e-4},
    {"R740", 145, 3889649, 854.2847, 1.2e-3, 3e-4},      {"R1150", 115, 697.4539, 640.5934, 6e-4, 1e-4},
    {"R1150", 175, 139439.5, 559.5458, 6e-4, 1e-4},      {"R1150", 245, 2037551, 434.495, 6e-4, 1e-4},
    {"R1150", 275, 4275168, 330.8433, 6e-4, 1e-4},
};

TEST(ReferenceTables, VapourPressureAndLiquidDensityOfTheFittedMembers) {
    for (const TSaturationRow& r : SaturationRows) {
        const auto f = MakeBuiltIn(r.fluid);
        SCOPED_TRACE(std::string(r.fluid) + " at " + std::to_string(r.T) + " K");
        EXPECT_NEAR(f->PDewT(r.T) / r.p, 1, r.pTolerance);
        EXPECT_NEAR(1 / f->VBubT(r.T) / r.rhoLiquid, 1, r.rhoTolerance);
        // The slope is the derivative of the same curve.
        const double h = 1e-4 * r.T;
        EXPECT_NEAR(f->DPDewDT(r.T), (f->PDewT(r.T + h) - f->PDewT(r.T - h)) / (2 * h), 1e-5 * f->DPDewDT(r.T));
    }
}

// Air's bubble liquid (its own dew and bubble curves were published with the set).
TEST(ReferenceTables, AirsBubbleLiquidDensity) {
    const auto air = MakeBuiltIn("R729");
    for (const auto& [T, rho] : {std::pair{65.0, 935.9203}, {95.0, 796.2425}, {125.0, 571.4096}})
        EXPECT_NEAR(1 / air->VBubT(T) / rho, 1, 4e-4) << T;
}

// cv0 (J/(kg K)) of the ideal-gas tables.
struct TIdealGasRow {
    const char* fluid;
    double T, cv0, tolerance;
};

constexpr TIdealGasRow IdealGasRows[] = {
    {"R170", 115, 940.6368, 5e-3},   {"R170", 305, 1496.258, 5e-3},   {"R170", 595, 2671.446, 5e-3},
    {"R600", 155, 1031.238, 1.2e-3}, {"R600", 385, 1937.799, 1.2e-3}, {"R600", 565, 2651.529, 1.2e-3},
    {"R600a", 135, 831.7378, 5e-3},  {"R600a", 305, 1551.725, 5e-3},  {"R600a", 555, 2632.174, 5e-3},
};

// The eleven-constant members' cv at a vanishing density is their cv0.
TEST(ReferenceTables, IdealGasHeatCapacityOfTheElevenConstantMembers) {
    for (const TIdealGasRow& r : IdealGasRows) {
        const auto f = MakeBuiltIn(r.fluid);
        EXPECT_NEAR(f->CVGas(r.T, 1e6) / r.cv0, 1, r.tolerance) << r.fluid << " " << r.T;
    }
}

// Ethylene has no pressure equation: its ideal part alone, as the derivative of the
// energy integral.
TEST(ReferenceTables, IdealGasHeatCapacityOfEthylene) {
    const auto f = MakeBuiltIn("R1150");
    auto& ethylene = dynamic_cast<TReynoldsEquationPTV3&>(*f);
    for (const auto& [T, cv0] : {std::pair{125.0, 892.8054}, {305.0, 1254.491}, {445.0, 1748.729}}) {
        const double h = 1e-3;
        const double cv = (ethylene.IdealGasPart(1, T + h) - ethylene.IdealGasPart(1, T - h)) / (2 * h);
        EXPECT_NEAR(cv / cv0, 1, 4e-4) << T;
    }
}

// What still has no equation answers "data not available", never a number.
TEST(ReferenceTables, MembersWithoutAPressureEquationSaySo) {
    TRefrigerantWrapper wrapper;
    for (const char* fluid : {"R740", "R1150", "R729"}) {
        wrapper.SetRNumber(fluid);
        ASSERT_FALSE(wrapper.SelectionFailed()) << fluid;
        EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.HDewT(0.8 * f.Tck(), -1); }), ErrorValue) << fluid;
        EXPECT_EQ(wrapper.LastFailure(), TFailure::DataNotAvailable) << fluid;
        EXPECT_NE(wrapper.Evaluate([](TRefrigerant& f) { return f.VBubT(0.8 * f.Tck()); }), ErrorValue) << fluid;
    }
}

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

// R152a keeps the 1986 handbook's two-constant vapour-pressure equation: within 1 %
// of its reference table from 275 K up, and high below, by the figures the fluids help
// page states (+8 % at 235 K, +157 % at its lowest temperature).
TEST(ReferenceTables, R152aVapourPressureKeepsItsHandbookEquation) {
    const auto r152a = MakeBuiltIn("R152a");
    const struct {
        double T, p, deviation;
    } low[] = {{155, 68.04713, 1.568}, {195, 4158.522, 0.360}, {215, 16856.61, 0.175},
               {235, 51895.75, 0.079}, {255, 130506.4, 0.032}, {265, 195016.6, 0.018}};
    for (const auto& r : low) EXPECT_NEAR(r152a->PDewT(r.T) / r.p - 1, r.deviation, 0.002) << r.T;
    for (const auto& [T, p] : {std::pair{275.0, 281986.7}, {295.0, 542695.5}, {335.0, 1567155.0},
                               {375.0, 3632359.0}, {385.0, 4395445.0}})
        EXPECT_NEAR(r152a->PDewT(T) / p, 1, 0.01) << T;
}

// R507 keeps its stored row as published: its ideal-gas part integrates to a cp near
// R507A's cv0, so its vapour cp is 12 % low, and its latent heat from the Clapeyron
// slope of its own curve grows high towards the critical point. These are the figures
// the fluids help page states (R507A's reference tables: cp0 986 J/(kg K) at 373.15 K, h'' - h'
// 134221.5 J/kg at 300 K and 104988.1 J/kg at 320 K).
TEST(ReferenceTables, R507KeepsItsPublishedRow) {
    const auto r507 = MakeBuiltIn("R507");
    EXPECT_NEAR(r507->CPGas(373.15, 1e5, -1) / 986.0 - 1, -0.117, 0.005);
    EXPECT_NEAR((r507->HDewT(300, -1) - r507->HBubT(300, -1)) / 134221.5 - 1, 0.033, 0.003);
    EXPECT_NEAR((r507->HDewT(320, -1) - r507->HBubT(320, -1)) / 104988.1 - 1, 0.083, 0.003);
}

// Ammonia's saturated-liquid viscosity, refitted in the handbook's form to the reference
// correlation of Fenghour et al.: within 3.5 % up to 370 K; closer to the critical point
// the form runs off (the figures the fluids help page states).
TEST(ReferenceTables, AmmoniaLiquidViscosity) {
    const auto r717 = MakeBuiltIn("R717");
    for (const auto& [T, eta] : {std::pair{205.0, 0.0004586046}, {235.0, 0.0002726781}, {275.0, 0.0001668208},
                                 {325.0, 0.0001020619}, {365.0, 6.914485e-05}})
        EXPECT_NEAR(r717->VISBub(T) / eta, 1, 0.035) << T;
    EXPECT_NEAR(r717->VISBub(385) / 5.468379e-05 - 1, 0.11, 0.01);
    EXPECT_NEAR(r717->VISBub(395) / 4.667156e-05 - 1, 0.21, 0.01);
}

}  // namespace
}  // namespace coldmere::test
