// The library's fitted coefficient groups against the reference tables of the
// published equations of state, at the tables' states between the rows the fits
// were made on: the vapour pressure, the saturated-liquid density and the
// ideal-gas cv0 of the Reynolds-family members, the pressure equations of argon,
// ethylene and air, and the vapour pressure of R123.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include <functional>
#include <string>
#include <tuple>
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

// Ethylene's ideal part alone, as the derivative of the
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

// The fitted pressure equations of argon, ethylene and air against their reference grids
// (pvt-Argon.csv, pvt-Ethylene.csv, pvt-Air.csv; tools/coldmere/reynoldsfit.cpp fits the
// isotherms at multiples of 10 K, every other density): the density the library finds
// at (T, P) (VLiqTP for a liquid, VTP else), h and s from the table's state at 300 K and
// its lowest density, and cp (CPGas for a gas; the equation's cv - T (dP/dT)^2 / (dP/dv)
// at the liquid's volume). Each row is held to the largest deviation measured over all
// the grid's rows of its region, outside the band next to the critical point where the
// library warns (0.97 to 1.05 Tc, 0.4 to 1.6 times the critical density; the next test):
// gas; liquid; near the critical point, 0.95 to 1.1 Tc and 0.4 to 1.6 rhoc. The rows
// include each region's worst state:
//   argon     density 0.37 / 0.42 / 0.54 %, h 1.7 / 1.05 / 0.45 kJ/kg, s 4.2 / 11.9 / 3.6
//             J/(kg K), cp 4.4 / 13.6 (85 K; 4.5 % at 100 K, 2 % from 110 K) / 3.7 %;
//   ethylene  density 0.18 / 0.30 / 0.18 %, h 1.9 / 2.0 / 0.56 kJ/kg, s 4.3 / 18.6 / 1.6
//             J/(kg K), cp 1.5 / 12.9 (105 K; 1.7 % from 120 K) / 3.7 %;
//   air       density 0.07 / 0.06 / 0.16 %, h 0.71 / 1.08 / 0.70 kJ/kg, s 4.9 / 9.2 / 4.0
//             J/(kg K), cp 3.0 / 1.2 / 1.6 %.

// Largest deviations allowed: density (relative), h (J/kg), s (J/(kg K)), cp (relative).
struct TTolerances {
    double rho, h, s, cp;
};

struct TGridRow {
    const char* fluid;
    double T, rho, p, h, s, cp;  // K, kg/m3, Pa, J/kg, J/(kg K), J/(kg K)
    bool liquid;
    const TTolerances* tolerance;
};

// Per fluid: the table's state at 300 K and its lowest density, where h and s are matched.
struct TGridReference {
    const char* fluid;
    double T, rho, h, s;
};

constexpr TGridReference GridReferences[] = {
    {"R740", 300, 0.5356, 899.5558, 233.8078},
    {"R1150", 300, 0.21424, 2540.063, 504.4708},
    {"R729", 300, 0.3025508, 1800.043, 395.9485},
};

const TGridReference& GridReference(const std::string& fluid) {
    for (const TGridReference& g : GridReferences)
        if (fluid == g.fluid) return g;
    throw std::invalid_argument(fluid);
}

constexpr TTolerances ArgonGas{3.8e-3, 1700, 4.3, 0.044};
constexpr TTolerances ArgonLiquid{4.5e-3, 1100, 12.5, 0.137};
constexpr TTolerances ArgonNear{5.5e-3, 500, 3.7, 0.037};
constexpr TTolerances EthyleneGas{1.8e-3, 1950, 4.4, 0.016};
constexpr TTolerances EthyleneLiquid{3.1e-3, 2100, 19, 0.13};
constexpr TTolerances EthyleneNear{1.8e-3, 600, 1.7, 0.037};
constexpr TTolerances AirGas{7e-4, 750, 5, 0.031};
constexpr TTolerances AirLiquid{6.5e-4, 1100, 9.5, 0.012};
constexpr TTolerances AirNear{1.6e-3, 750, 4.1, 0.017};

constexpr TGridRow GridRows[] = {
    {"R740", 175, 214.24, 5572665, -98579.32, -1253.688, 1155.824, false, &ArgonGas},
    {"R740", 135, 135.3949, 2550872, -112916.1, -1234.456, 1482.15, false, &ArgonGas},
    {"R740", 450, 374.92, 3.942515e+07, 61011.41, -1084.223, 647.1073, false, &ArgonGas},
    // A dense gas where cp was 8.6 % low while it was a difference of h at two volumes
    // each found to 1e-4 of the pressure.
    {"R740", 260, 321.36, 1.535389e+07, -56234.57, -1224.692, 832.6693, false, &ArgonGas},
    {"R740", 140, 178.8584, 3168227, -117654.3, -1297.77, 2103.633, false, &ArgonGas},
    {"R740", 450, 428.48, 4.650107e+07, 60324.19, -1124.917, 657.241, false, &ArgonGas},
    {"R740", 145, 854.2847, 3889649, -191318.5, -1830.991, 3399.39, true, &ArgonLiquid},
    {"R740", 85, 1422.385, 4849362, -273065, -2542.426, 1100.037, true, &ArgonLiquid},
    {"R740", 95, 1362.341, 4747857, -262087.8, -2419.529, 1108.742, true, &ArgonLiquid},
    // Compressed far above the vapour pressure next to the critical temperature: the
    // volume Newton's first step from the saturated liquid overshoots below zero.
    {"R740", 150, 1120.234, 2.54258e+07, -194490.5, -1995.031, 1105.405, true, &ArgonLiquid},
    {"R740", 160, 535.6, 6668607, -150005.2, -1586.542, 5885.243, false, &ArgonNear},
    {"R740", 160, 642.72, 7198527, -160211.7, -1655.928, 4428.151, false, &ArgonNear},
    {"R1150", 430, 192.816, 1.999625e+07, 79316.43, -1199.901, 2843.26, false, &EthyleneGas},
    {"R1150", 280, 59.24374, 3436651, -108350.6, -1350.686, 2619.216, false, &EthyleneGas},
    {"R1150", 450, 149.968, 1.695381e+07, 151789.3, -994.5207, 2710.156, false, &EthyleneGas},
    {"R1150", 450, 171.392, 1.93847e+07, 138549, -1057.592, 2768.059, false, &EthyleneGas},
    {"R1150", 270, 58.16438, 3161883, -124653.6, -1392.955, 2803.696, false, &EthyleneGas},
    {"R1150", 105, 0.004682215, 145.6787, -250409.8, 615.0594, 1187.024, false, &EthyleneGas},
    {"R1150", 105, 653.3226, 145.6787, -816676.9, -4777.96, 2430.502, true, &EthyleneLiquid},
    {"R1150", 105, 656.7391, 7222928, -807856.9, -4798.974, 2419.816, true, &EthyleneLiquid},
    {"R1150", 115, 647.8968, 1.431545e+07, -775068.3, -4599.586, 2407.803, true, &EthyleneLiquid},
    {"R1150", 270, 356.3918, 3812544, -370736, -2338.911, 5408.732, true, &EthyleneLiquid},
    {"R1150", 270, 86.79543, 3812544, -162713.6, -1568.458, 5765.994, false, &EthyleneNear},
    {"R1150", 310, 299.936, 1.094346e+07, -251564.1, -2002.313, 4334.497, false, &EthyleneNear},
    {"R729", 150, 453.8261, 8921272, -260833.7, -2542.516, 3198.381, false, &AirGas},
    {"R729", 60, 0.002043981, 35.21047, -238838.3, 679.2102, 1002.572, false, &AirGas},
    {"R729", 125, 121.4342, 2594948, -220073.8, -2082.569, 3474.881, false, &AirGas},
    {"R729", 65, 976.3417, 2.804714e+07, -429684, -4368.46, 1828.804, true, &AirLiquid},
    {"R729", 60, 958.662, 1406663, -459870.7, -4410.979, 1896.869, true, &AirLiquid},
    {"R729", 130, 716.0954, 2.059664e+07, -316241.1, -3069.779, 1882.958, true, &AirLiquid},
    {"R729", 140, 181.5305, 4117717, -218144.2, -2144.505, 3635.289, false, &AirNear},
    {"R729", 140, 242.0406, 4589999, -234229, -2275.625, 6173.931, false, &AirNear},
};

// The equation's cp at (T, v).
double EquationCp(TRefrigerant& f, double T, double v) {
    return f.CVGas(T, v) - T * std::pow(f.DPDT(T, v), 2) / f.DPDV(T, v);
}

TEST(ReferenceTables, FittedPressureEquationsAgainstTheGrids) {
    for (const TGridRow& r : GridRows) {
        const auto f = MakeBuiltIn(r.fluid);
        SCOPED_TRACE(std::string(r.fluid) + " at " + std::to_string(r.T) + " K, " + std::to_string(r.p) + " Pa");
        const TGridReference& ref = GridReference(r.fluid);
        const double v = r.liquid ? f->VLiqTP(r.T, r.p, -1) : f->VTP(1, r.T, r.p, -1);
        ASSERT_NE(v, ErrorValue);
        EXPECT_NEAR(1 / (v * r.rho), 1, r.tolerance->rho);
        const double h = f->HGTV(1, r.T, v) - f->HGTV(1, ref.T, 1 / ref.rho);
        const double s = f->SGTV(1, r.T, v) - f->SGTV(1, ref.T, 1 / ref.rho);
        EXPECT_NEAR(h, r.h - ref.h, r.tolerance->h);
        EXPECT_NEAR(s, r.s - ref.s, r.tolerance->s);
        const double cp = r.liquid ? EquationCp(*f, r.T, v) : f->CPGas(r.T, r.p, -1);
        EXPECT_NEAR(cp / r.cp, 1, r.tolerance->cp);
        // Outside the band next to the critical point and within the tables' range:
        // nothing is said.
        EXPECT_EQ(f->StateNote(r.T, r.p, NAN, false), "");
    }
}

// The grid's states in the band next to the critical point: each is warned of, and
// lies within the figures the warning names (2 % in density, 44 % in cp).
TEST(ReferenceTables, FittedEquationsNextToTheCriticalPointAreWarnedOf) {
    const struct {
        const char* fluid;
        double T, rho, p, cp;
        bool liquid;
    } rows[] = {
        {"R740", 150, 394.5034, 4734644, 35467.52, false},  // saturated vapour, 0.995 Tc: cp -44 %
        {"R740", 155, 535.6, 5693462, 13024.09, false},
        {"R740", 155, 642.72, 5928734, 7829.786, false},
        {"R1150", 280, 290.6987, 4783626, 19562.64, true},
        {"R1150", 290, 192.816, 5832219, 20733.18, false},
        {"R729", 135, 302.5508, 4147331, 20413.29, false},
        {"R729", 135, 363.0609, 4260498, 17930.69, false},
    };
    for (const auto& r : rows) {
        const auto f = MakeBuiltIn(r.fluid);
        SCOPED_TRACE(std::string(r.fluid) + " at " + std::to_string(r.T) + " K, " + std::to_string(r.p) + " Pa");
        const double v = r.liquid ? f->VLiqTP(r.T, r.p, -1) : f->VTP(1, r.T, r.p, -1);
        ASSERT_NE(v, ErrorValue);
        EXPECT_NEAR(1 / (v * r.rho), 1, 0.02);
        EXPECT_NEAR(EquationCp(*f, r.T, v) / r.cp, 1, 0.44);
        EXPECT_NE(f->StateNote(r.T, NAN, v, false).find("near its critical point"), std::string::npos);
    }
}

// Air's bubble and dew curves, fitted by tools/coldmere/air_saturation_fit.py to the
// rows of saturation-Air.csv at multiples of 10 K: every row within 0.20 % and 0.28 %
// (the rows at 5 K lie between the fitted ones), and the dew vapour the equation gives
// at the dew pressure within 0.95 % (at 130 K, 0.98 Tc, where the library warns; 0.75 %
// below). The bubble pressure was 20 % high at 70 K, the dew vapour 7.1 % dense at
// 130 K, before this fit.
TEST(ReferenceTables, AirsBubbleAndDewCurves) {
    const auto air = MakeBuiltIn("R729");
    const struct {
        double T, bubble, dew, vapour;
    } rows[] = {
        {60, 5545.729, 2583.585, 0.1503995},   {65, 14319.96, 7755.802, 0.4181947},  {70, 31908.13, 19430.79, 0.9787193},
        {75, 63326.33, 42282.18, 2.006377},    {80, 114617.9, 82321.26, 3.711452},   {85, 192620.4, 146653.5, 6.336163},
        {90, 304752.2, 243200.7, 10.15767},    {95, 458859, 380472, 15.50148},       {100, 663128.6, 567424.1, 22.76949},
        {105, 926055.9, 813414.8, 32.49172},   {110, 1256425, 1128240, 45.42379},    {115, 1663266, 1522262, 62.74962},
        {120, 2155728, 2006744, 86.5741},      {125, 2742673, 2594948, 121.463},     {130, 3429468, 3308350, 182.6961},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.T);
        EXPECT_NEAR(air->PBubT(r.T) / r.bubble, 1, 2.0e-3);
        EXPECT_NEAR(air->PDewT(r.T) / r.dew, 1, 2.8e-3);
        EXPECT_NEAR(1 / (air->VDewT(r.T, -1) * r.vapour), 1, r.T < 128 ? 7.5e-3 : 9.5e-3);
        // The slope is the derivative of the same curve.
        const double h = 1e-4 * r.T;
        EXPECT_NEAR(air->DPDewDT(r.T), (air->PDewT(r.T + h) - air->PDewT(r.T - h)) / (2 * h), 1e-6 * air->DPDewDT(r.T));
    }
}

// Air's bubble and dew pressures between the table's rows, every 0.25 K (twenty states
// to a row): the reference there is ln P of the rows interpolated in 1/T through the
// four rows around the state (cubic). The curves keep the figures the help states,
// 0.21 % and 0.31 % (+0.2035 % at 123.75 K and -0.2964 % at 123.25 K found), which
// the rows alone put at 0.20 % and 0.28 %.
TEST(ReferenceTables, AirsSaturationCurvesBetweenTheRows) {
    const auto air = MakeBuiltIn("R729");
    const std::vector<double> T = {60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110, 115, 120, 125, 130};
    const std::vector<double> bubble = {5545.729, 14319.96, 31908.13, 63326.33, 114617.9, 192620.4, 304752.2, 458859,
                                        663128.6, 926055.9, 1256425, 1663266, 2155728, 2742673, 3429468};
    const std::vector<double> dew = {2583.585, 7755.802, 19430.79, 42282.18, 82321.26, 146653.5, 243200.7, 380472,
                                     567424.1, 813414.8, 1128240, 1522262, 2006744, 2594948, 3308350};
    // ln P at t through the rows first .. first + 3 of (x, p), Lagrange's cubic in 1/T.
    const auto cubic = [](const std::vector<double>& x, const std::vector<double>& p, double t) {
        std::size_t first = 0;
        while (first + 4 < x.size() && x[first + 2] < t) ++first;
        double sum = 0;
        for (std::size_t i = first; i < first + 4; ++i) {
            double term = std::log(p[i]);
            for (std::size_t j = first; j < first + 4; ++j)
                if (j != i) term *= (1 / t - 1 / x[j]) / (1 / x[i] - 1 / x[j]);
            sum += term;
        }
        return std::exp(sum);
    };
    // The oracle itself: from the rows 10 K apart it meets the rows between them within
    // 1E-3 (at the cold end, where ln P bends most); its error falls with the fourth
    // power of the spacing, so from the rows 5 K apart it lies within 6E-5, 0.006 %,
    // which the figures leave room for above the largest deviations found.
    std::vector<double> T10, bubble10, dew10;
    for (std::size_t i = 0; i < T.size(); i += 2) {
        T10.push_back(T[i]);
        bubble10.push_back(bubble[i]);
        dew10.push_back(dew[i]);
    }
    double oracle = 0;
    for (std::size_t i = 1; i < T.size(); i += 2) {
        oracle = std::max(oracle, std::fabs(cubic(T10, bubble10, T[i]) / bubble[i] - 1));
        oracle = std::max(oracle, std::fabs(cubic(T10, dew10, T[i]) / dew[i] - 1));
    }
    EXPECT_LT(oracle, 1e-3);
    double bubbleWorst = 0, dewWorst = 0, bubbleAt = 0, dewAt = 0;
    for (double t = 60; t <= 130 + 1e-9; t += 0.25) {
        const double bubbleOff = air->PBubT(t) / cubic(T, bubble, t) - 1, dewOff = air->PDewT(t) / cubic(T, dew, t) - 1;
        if (std::fabs(bubbleOff) > std::fabs(bubbleWorst)) {
            bubbleWorst = bubbleOff;
            bubbleAt = t;
        }
        if (std::fabs(dewOff) > std::fabs(dewWorst)) {
            dewWorst = dewOff;
            dewAt = t;
        }
    }
    std::printf("air between rows: bubble %+.4f %% at %g K, dew %+.4f %% at %g K, oracle %.2e\n", 100 * bubbleWorst,
                bubbleAt, 100 * dewWorst, dewAt, oracle);
    bubbleWorst = std::fabs(bubbleWorst);
    dewWorst = std::fabs(dewWorst);
    EXPECT_LE(100 * bubbleWorst, 0.21);
    EXPECT_GT(100 * bubbleWorst, 0.2);
    EXPECT_LE(100 * dewWorst, 0.31);
    EXPECT_GT(100 * dewWorst, 0.29);
}

// The saturated states of the pure fluids: the vapour volume at the vapour pressure, and
// the latent heat and entropy, whose liquid side the library forms from the Clapeyron
// slope (largest deviations between the fitted rows: argon 0.64 % / 0.67 % at 145 K,
// ethylene 0.094 % / 0.1 % at 185 K and 175 K).
TEST(ReferenceTables, SaturatedStatesOfTheFittedEquations) {
    const struct {
        const char* fluid;
        double T, rhoVapour, latent, entropy, rhoTolerance, latentTolerance;
    } rows[] = {
        {"R740", 145, 244.4437, 65949.1, 454.822, 6.5e-3, 7e-3},
        {"R740", 115, 45.12612, 133772.1, 1163.236, 6.5e-3, 7e-3},
        {"R1150", 185, 4.528484, 458485.3, 2478.2988, 1e-3, 1.1e-3},
        {"R1150", 175, 2.80529, 474113.1, 2709.2176, 1e-3, 1.1e-3},
    };
    for (const auto& r : rows) {
        const auto f = MakeBuiltIn(r.fluid);
        SCOPED_TRACE(std::string(r.fluid) + " at " + std::to_string(r.T) + " K");
        EXPECT_NEAR(1 / (f->VDewT(r.T, -1) * r.rhoVapour), 1, r.rhoTolerance);
        EXPECT_NEAR((f->HDewT(r.T, -1) - f->HBubT(r.T, -1)) / r.latent, 1, r.latentTolerance);
        EXPECT_NEAR((f->SDewT(r.T, -1) - f->SBubT(r.T, -1)) / r.entropy, 1, r.latentTolerance);
        // The liquid the equation gives at the vapour pressure is the saturated one.
        EXPECT_NEAR(f->VLiqTP(r.T, f->PDewT(r.T), -1) / f->VBubT(r.T), 1, 5e-3);
    }
}

// Every routine of the fitted members answers through the wrapper, without a failure.
TEST(ReferenceTables, FittedMembersAnswerEveryRoutine) {
    TRefrigerantWrapper wrapper;
    const std::function<double(TRefrigerant&)> calls[] = {
        [](TRefrigerant& f) { return f.PTV(1, f.Tck() * 1.5, 0.01); },
        [](TRefrigerant& f) { return f.HGTP(1, f.Tck() * 1.5, 1e6, -1); },
        [](TRefrigerant& f) { return f.SGTP(1, f.Tck() * 1.5, 1e6, -1); },
        [](TRefrigerant& f) { return f.CPGas(f.Tck() * 1.5, 1e6, -1); },
        [](TRefrigerant& f) { return f.SoundVelocity(f.Tck() * 1.5, 0.01, f.PTV(1, f.Tck() * 1.5, 0.01)); },
        [](TRefrigerant& f) { return f.VDewT(0.8 * f.Tck(), -1); },
        [](TRefrigerant& f) { return f.HDewT(0.8 * f.Tck(), -1); },
        [](TRefrigerant& f) { return f.HBubT(0.8 * f.Tck(), -1); },
        [](TRefrigerant& f) { return f.SBubT(0.8 * f.Tck(), -1); },
        [](TRefrigerant& f) { return f.RT(0.8 * f.Tck()); },
        [](TRefrigerant& f) { return f.TDewP(f.PDewT(0.8 * f.Tck()), -1); },
        [](TRefrigerant& f) { return f.VLiqTP(0.8 * f.Tck(), 2 * f.Pck(), -1); },
        [](TRefrigerant& f) { return f.CPBub(0.8 * f.Tck(), -1); },
        [](TRefrigerant& f) { return f.TBubH(f.HBubT(0.7 * f.Tck(), -1), -1); },
    };
    for (const char* fluid : {"R740", "R1150", "R729"}) {
        wrapper.SetRNumber(fluid);
        ASSERT_FALSE(wrapper.SelectionFailed()) << fluid;
        for (size_t i = 0; i < std::size(calls); ++i) {
            const double x = wrapper.Evaluate(calls[i]);
            EXPECT_NE(x, ErrorValue) << fluid << " call " << i;
            EXPECT_EQ(wrapper.LastFailure(), TFailure::None) << fluid << " call " << i;
        }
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

// The weak spots of the pure fluids' saturation that the Coldmere help page names,
// against the saturation tables of their reference equations (transport-Propane-,
// transport-R134a-, transport-Ammonia-saturation.csv, saturation-IsoButane.csv,
// saturation-R123.csv): the deviation of the vapour pressure, the saturated-liquid
// density and the saturated vapour at the vapour pressure, in per cent, to the
// figure's last digit (NAN: not stated there).
TEST(ReferenceTables, PureFluidSaturationWeakSpots) {
    const struct {
        const char* fluid;
        double T, p, rhoLiquid, rhoVapour;
        double pPercent, liquidPercent, vapourPercent;
    } rows[] = {
        {"R290", 145, 153.3982, 672.5272, 0.005612008, -10.2, -2.5, NAN},
        {"R290", 160, 850.2207, 657.2715, 0.02820987, -3.2, NAN, NAN},
        {"R290", 190, 10546.76, 626.1013, 0.2964982, -1.2, NAN, NAN},
        {"R290", 340, 2431052, 411.7741, 58.88032, NAN, 1.0, NAN},
        {"R134a", 200, 6312.955, 1510.467, 0.3897735, 4.8, NAN, 4.9},
        {"R134a", 220, 24432.64, 1455.194, 1.38501, 1.8, NAN, NAN},
        {"R134a", 240, 72480.86, 1397.715, 3.836738, 0.5, NAN, NAN},
        {"R717", 370, 5877639, 465.4398, 51.73158, NAN, NAN, -3.0},
        {"R717", 395, 9417676, 375.7012, 106.589, NAN, NAN, -4.7},
        {"R600a", 360, 1543253, 457.2261, 41.79148, NAN, NAN, -2.1},
        {"R600a", 395, 2927632, 364.6448, 100.1508, NAN, NAN, -5.0},
        {"R600a", 405, 3462856, 305.0355, 148.2786, NAN, NAN, -9.2},
        {"R123", 440, 2789845, 924.5748, 215.3482, NAN, NAN, -0.4},
        {"R123", 455, 3554662, 717.8022, 385.0429, NAN, -3.0, -6.5},
    };
    for (const auto& r : rows) {
        const auto f = MakeBuiltIn(r.fluid);
        SCOPED_TRACE(std::string(r.fluid) + " at " + std::to_string(r.T) + " K");
        auto percent = [](double value, double reference) { return 100 * (value / reference - 1); };
        if (!std::isnan(r.pPercent)) {
            EXPECT_NEAR(percent(f->PDewT(r.T), r.p), r.pPercent, 0.06);
        }
        if (!std::isnan(r.liquidPercent)) {
            EXPECT_NEAR(percent(1 / f->VBubT(r.T), r.rhoLiquid), r.liquidPercent, 0.06);
        }
        if (!std::isnan(r.vapourPercent)) {
            EXPECT_NEAR(percent(1 / f->VDewT(r.T, -1), r.rhoVapour), r.vapourPercent, 0.06);
        }
    }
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
