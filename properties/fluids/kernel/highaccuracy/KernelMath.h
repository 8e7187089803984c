// Elementary helpers of the equation-of-state kernel. The kernel includes nothing of
// the program (it is also compiled into the refrigerant library), so it keeps these
// few of its own.
#pragma once
#include <cmath>

namespace qel::highaccuracy {

using Real = long double;

// x^n by repeated multiplication (n > 0) or division (n < 0); valid for a negative x.
inline Real IntPow(Real x, int n) {
    Real result = 1;
    if (n >= 0) {
        for (int i = 0; i < n; ++i) result *= x;
    } else {
        for (int i = 0; i < -n; ++i) result /= x;
    }
    return result;
}

// x^y for x > 0; 0 for a base that is not positive, which the equations rely on
// (for example (1 - T/Tc)^n at and above the critical temperature).
inline Real RealPow(Real x, Real y) { return x > 0 ? std::exp(y * std::log(x)) : 0; }

}  // namespace qel::highaccuracy
