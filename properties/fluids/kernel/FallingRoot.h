// The root of a residual that falls as its argument rises, where the residual may have
// no value (NAN) beyond some point of the interval: the search in ln P of the state
// whose entropy is given along a line of given energy, shared by the fluid families.
#pragma once
#include <cmath>

namespace qel::kernel {

enum class FallingRootEnd { Found, NotFound, Stopped };

// From lo (fLo > 0, a value) to hi (fHi < 0, or NAN: no value there), by false position
// with the Illinois halving while both ends have values, and halving otherwise; a point
// without a value counts as past the root. miss(x) is the residual; stop() is asked
// each step and ends the search (Stopped) when true. Found when |miss| < tolerance at
// the point last evaluated (the caller's state is that point's); NotFound when the
// bracket closes to 1e-14 first (a jump: no root) or after 320 steps, with lo and hi the
// bracket's ends.
template <class Real, class Miss, class Stop>
FallingRootEnd FallingRoot(Miss miss, Stop stop, Real& lo, Real fLo, Real& hi, Real fHi, Real tolerance) {
    int side = 0;
    for (int n = 0; n < 320; ++n) {
        if (stop()) return FallingRootEnd::Stopped;
        Real x = (lo + hi) / 2;
        if (std::isfinite(fHi)) {
            const Real falsePosition = (lo * fHi - hi * fLo) / (fHi - fLo);
            if (falsePosition > lo && falsePosition < hi) x = falsePosition;
        }
        const Real f = miss(x);
        if (stop()) return FallingRootEnd::Stopped;
        if (std::isfinite(f) && std::fabs(f) < tolerance) return FallingRootEnd::Found;
        if (!std::isfinite(f) || f < 0) {
            hi = x;
            fHi = f;
            if (side == -1 && std::isfinite(fHi)) fLo /= 2;
            side = -1;
        } else {
            lo = x;
            fLo = f;
            if (side == 1 && std::isfinite(fHi)) fHi /= 2;
            side = 1;
        }
        if (hi - lo < Real(1e-14L)) break;
    }
    return FallingRootEnd::NotFound;
}

}  // namespace qel::kernel
