// cp, the speed of sound and the isentropic exponent of every catalogue fluid with an
// equation of state, against their definitions worked out here apart from the
// library's derivatives: cp as the slope of h along the isobar, each temperature's
// volume found by bisection on the equation's pressure; the speed of sound as the
// root of the slope of P along the isentrope, each density's temperature found by
// bisection on the equation's entropy. Both slopes are central differences refined
// by Richardson's rule.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include "coldmere/Catalogue.h"

namespace coldmere::test {
namespace {

// The root of g on [a, b] (g(a) and g(b) of opposite signs) to the last bit.
double Bisect(const std::function<double(double)>& g, double a, double b) {
    double ga = g(a);
    for (int i = 0; i < 200 && a != b; ++i) {
        const double m = (a + b) / 2;
        if (m == a || m == b) break;
        const double gm = g(m);
        if ((gm < 0) == (ga < 0)) {
            a = m;
            ga = gm;
        } else {
            b = m;
        }
    }
    return (a + b) / 2;
}

// The root of g nearest x: a bracket widened around x until g changes sign.
double RootNear(const std::function<double(double)>& g, double x) {
    for (double w = 1e-6; w < 0.5; w *= 2)
        if ((g(x * (1 - w)) < 0) != (g(x * (1 + w)) < 0)) return Bisect(g, x * (1 - w), x * (1 + w));
    return NAN;
}

// The slope of f at x by central differences of step d and d/2 combined.
double Slope(const std::function<double(double)>& f, double x, double d) {
    auto central = [&](double h) { return (f(x + h) - f(x - h)) / (2 * h); };
    return (4 * central(d / 2) - central(d)) / 3;
}

// (dh/dT) along the isobar through (T, V).
double IsobaricSlope(TRefrigerant& f, double T, double V, double P) {
    auto h = [&](double t) {
        const double v = RootNear([&](double x) { return f.PTV(1, t, x) - P; }, V);
        return f.HGTV(1, t, v);
    };
    return Slope(h, T, 2e-3 * T);
}

// (dP/drho) along the isentrope through (T, V).
double IsentropicSlope(TRefrigerant& f, double T, double V) {
    const double s = f.SGTV(1, T, V);
    auto P = [&](double rho) {
        const double t = RootNear([&](double x) { return f.SGTV(1, x, 1 / rho) - s; }, T);
        return f.PTV(1, t, 1 / rho);
    };
    return Slope(P, 1 / V, 2e-3 / V);
}

bool HasEquation(TRefrigerant& f) {
    try {
        return f.PTV(1, 1.3 * f.Tck(), f.Vck() * 3) > 0;
    } catch (...) {
        return false;  // no equation-of-state rows ("data not available")
    }
}

// How closely the library's values must meet the definitions: 1e-5, and 1.5e-4 for the
// Martin-Hou members computed in English units and ammonia, whose conversion constants
// (psia ft3 to Btu, Btu/lb to J/kg) part their enthalpy from their pressure equation
// by 1.4e-4 and 4.8e-5: there the slope of h along an isobar and cv - T (dP/dT)^2 /
// (dP/dv) differ by that much.
double Tolerance(const std::string& fluid) {
    for (const char* inexact : {"R11", "R12", "R13", "R14", "R21", "R22", "R23", "R113", "R114", "R500", "R502",
                                "RC318", "R717"})
        if (fluid == inexact) return 1.5e-4;
    return 1e-5;
}

TEST(HeatCapacity, CpSoundSpeedAndIsentropicExponentFollowTheirDefinitions) {
    int fluids = 0;
    for (int32_t n = 1; n <= BuiltInFluidCount; ++n) {
        const auto f = CreateBuiltInFluid(n);
        if (!HasEquation(*f)) continue;
        ++fluids;
        const double Tc = f->Tck(), Pc = f->Pck();
        const double tolerance = Tolerance(BuiltInRow(n).RNumber);
        // A gas, a dense gas above the critical point, and a vapour below it.
        const double states[][2] = {{1.3 * Tc, 0.5 * Pc}, {1.1 * Tc, 1.5 * Pc}, {0.8 * Tc, 0.5 * f->PDewT(0.8 * Tc)}};
        for (const auto& [T, P] : states) {
            SCOPED_TRACE(std::string(BuiltInRow(n).RNumber) + " at " + std::to_string(T) + " K, " + std::to_string(P) +
                         " Pa");
            const double V = f->VTP(1, T, P, -1);
            ASSERT_NE(V, ErrorValue);
            const double cp = IsobaricSlope(*f, T, V, P);
            EXPECT_NEAR(f->CPGas(T, P, -1) / cp, 1, tolerance);
            const double dPdrho = IsentropicSlope(*f, T, V);
            EXPECT_NEAR(f->SoundVelocity(T, V, P) / std::sqrt(dPdrho), 1, tolerance);
            EXPECT_NEAR(f->IsentExp(T, V) / (dPdrho / (V * f->PTV(1, T, V))), 1, tolerance);
        }
    }
    // Every fluid but the two without equation-of-state rows (R406A, R508A).
    EXPECT_EQ(fluids, BuiltInFluidCount - 2);
}

}  // namespace
}  // namespace coldmere::test
