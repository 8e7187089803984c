// The two-variable Newton of the refrigerant base class, shared with the fluids that
// reach the same targets through their own evaluations: T and V are moved together
// until two functions of (T, V) meet their targets, with the partial derivatives a
// caller supplies.
#pragma once
#include <cmath>
#include "coldmere/CommonTypes.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

// What distinguishes the two-variable Newton iterations.
struct TTwoVariableNewton {
    bool damped;            // w = 0.2 in iterations 0 to 4, then 1
    bool resetOutOfRange;   // after a failed iteration: T into range, V positive
    double firstTolerance;  // of the first equation: absolute (h, s) or relative (p)
    bool firstRelative;
    double secondTolerance;
    bool secondRelative;
};

// The (T, V) that meets both targets, or ErrorValue in both outputs after iteration
// 100. f1 and f2 are the two functions, d1t .. d2v their derivatives by T and V.
template <class F1, class F2, class D1T, class D1V, class D2T, class D2V>
void SolveTwoVariables(TRefrigerant& fluid, const TTwoVariableNewton& scheme, double target1, double target2,
                       double T, double V, double& TOut, double& VOut, F1 f1, F2 f2, D1T d1t, D1V d1v, D2T d2t,
                       D2V d2v) {
    const double tolV = 0.0001 * V;
    for (int i = 0; i <= 100; ++i) {
        const double a = d1t(T, V), b = d1v(T, V), c = d2t(T, V), d = d2v(T, V);
        const double v1 = f1(T, V), v2 = f2(T, V);
        const double r1 = v1 - target1, r2 = v2 - target2;
        const double det = a * d - b * c;
        const double w = scheme.damped && i <= 4 ? 0.2 : 1.0;
        const double Tn = T - w * (r1 * d - r2 * b) / det;
        const double Vn = V - w * (r2 * a - r1 * c) / det;
        const bool first = scheme.firstRelative ? std::fabs(r1) / std::fabs(target1) < scheme.firstTolerance
                                                : std::fabs(r1) < scheme.firstTolerance;
        const bool second = scheme.secondRelative ? std::fabs(r2) / std::fabs(target2) < scheme.secondTolerance
                                                  : std::fabs(r2) < scheme.secondTolerance;
        if (std::fabs(Tn - T) < 0.01 && std::fabs(Vn - V) < tolV && first && second) {
            TOut = Tn;
            VOut = Vn;
            return;
        }
        T = Tn;
        V = Vn;
        if (scheme.resetOutOfRange) {
            if (T < fluid.TMin() || T > fluid.TMax()) T = (fluid.TMin() + fluid.TMax()) / 2;
            if (V < 0) V = 0.5 * fluid.Vck();
        }
    }
    TOut = VOut = ErrorValue;
}

// The scheme of the enthalpy-entropy search (TVHS).
inline constexpr TTwoVariableNewton EnthalpyEntropyScheme{false, true, 100, false, 1, false};

}  // namespace coldmere
