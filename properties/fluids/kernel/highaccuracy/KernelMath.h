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

// A zero of f between a and b, where f(a) = fa and f(b) = fb have opposite signs, by
// regula falsi with the Illinois halving of the value kept at a stale end (bisecting
// when the false position leaves the bracket). Stops when |f| <= tolerance, when the
// bracket is within relativeWidth of the point, or at a value of f that is not finite;
// settled is false after maxSteps steps or at such a value.
struct BracketedZero {
    Real x = 0;
    bool settled = false;
};
template <class F>
BracketedZero IllinoisZero(F f, Real a, Real b, Real fa, Real fb, Real tolerance, Real relativeWidth, int maxSteps) {
    int side = 0;
    BracketedZero z{a, false};
    for (int step = 0; step < maxSteps; ++step) {
        z.x = (fa * b - fb * a) / (fa - fb);
        if (!(z.x > std::fmin(a, b) && z.x < std::fmax(a, b))) z.x = (a + b) / 2;
        const Real fx = f(z.x);
        if (!std::isfinite(fx)) return z;
        if (std::fabs(fx) <= tolerance) {
            z.settled = true;
            return z;
        }
        if ((fx > 0) == (fb > 0)) {
            b = z.x;
            fb = fx;
            if (side == -1) fa /= 2;
            side = -1;
        } else {
            a = z.x;
            fa = fx;
            if (side == 1) fb /= 2;
            side = 1;
        }
        if (std::fabs(b - a) <= relativeWidth * std::fabs(z.x)) {
            z.settled = true;
            return z;
        }
    }
    return z;
}

}  // namespace qel::highaccuracy
