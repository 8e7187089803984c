#include "coldmere/fluids/IsobarSearch.h"
#include <cmath>
#include <functional>

namespace coldmere {

bool Bracketed(const std::function<double(double)>& f, double a, double fa, double b, double fb, double tolerance,
               double& root) {
    int side = 0;
    for (int i = 0; i < 200; ++i) {
        double x = (a * fb - b * fa) / (fb - fa);
        if (!(x > std::fmin(a, b) && x < std::fmax(a, b))) x = (a + b) / 2;
        const double fx = f(x);
        if (!std::isfinite(fx)) return false;
        if (std::fabs(fx) <= tolerance || std::fabs(b - a) <= 1e-12 * std::fabs(x)) {
            root = x;
            return true;
        }
        if ((fx > 0) == (fb > 0)) {
            b = x;
            fb = fx;
            if (side == -1) fa /= 2;
            side = -1;
        } else {
            a = x;
            fa = fx;
            if (side == 1) fb /= 2;
            side = 1;
        }
    }
    return false;
}

namespace {

// The equations raise on states they have no value for; a search steps over them as
// no state.
template <class F>
double Guarded(F f) {
    try {
        const double value = f();
        return value == ErrorValue ? NAN : value;
    } catch (const TArithmeticFault&) {
        return NAN;
    }
}

}  // namespace

bool SearchIsobar(TRefrigerant& fluid, double H, double P, double& T, double& V) {
    double low = fluid.TMin();
    if (P < fluid.Pck()) {
        const double dew = Guarded([&] { return fluid.TDewP(P, -1); });
        if (std::isfinite(dew) && dew > low) low = dew;
    }
    const double high = fluid.TMax();
    const auto miss = [&](double t) { return Guarded([&] { return fluid.HGTP(1, t, P, -1); }) - H; };
    // The isobar on a grid of 64 steps down from TMax: neighbours with values of
    // opposite signs hold the state, unless the equations' volume root jumps between
    // them (then the next pair is tried). The gas is the hottest such state: colder,
    // the equations may hold another of the same enthalpy (R12's at 207.6 K under
    // 6.2 MPa) or none at all (R114's at TMin above its critical pressure).
    constexpr int steps = 64;
    double a = high, fa = miss(high), t = 0;
    bool found = false;
    for (int i = 1; i <= steps && !found; ++i) {
        const double b = high - (high - low) * i / steps, fb = miss(b);
        // An enthalpy to a thousandth of a J/kg: far inside TVHP's own tolerance.
        if (std::isfinite(fa) && std::isfinite(fb) && (fa > 0) != (fb > 0) &&
            Bracketed(miss, a, fa, b, fb, 1e-3, t)) {
            const double f = miss(t);
            found = std::isfinite(f) && std::fabs(f) < 1;
        }
        a = b;
        fa = fb;
    }
    if (!found) return false;
    const double v = Guarded([&] { return fluid.VTP(1, t, P, -1); });
    if (!(v > 0)) return false;
    T = t;
    V = v;
    return true;
}

bool SearchEnthalpyEntropy(TRefrigerant& fluid, double H, double S, double& T, double& V) {
    const double low = Guarded([&] { return fluid.PMin(); });
    const double high = std::fmax(fluid.PMax(), 10 * fluid.Pck());
    if (!(low > 0)) return false;
    double t = 0, v = 0;
    // Along an isenthalp the entropy falls as the pressure rises: searched in ln P.
    const auto miss = [&](double lnP) -> double {
        if (!SearchIsobar(fluid, H, std::exp(lnP), t, v)) return NAN;
        return Guarded([&] { return fluid.SGTV(1, t, v); }) - S;
    };
    // The lowest and highest pressures at which the isobar holds the enthalpy.
    double a = std::log(low), b = std::log(high);
    double fa = miss(a), fb = miss(b);
    for (int i = 0; i < 60 && !std::isfinite(fa) && a < b; ++i) fa = miss(a += (b - a) / 16);
    for (int i = 0; i < 60 && !std::isfinite(fb) && b > a; ++i) fb = miss(b -= (b - a) / 16);
    if (!std::isfinite(fa) || !std::isfinite(fb) || (fa > 0) == (fb > 0)) return false;
    double lnP = 0;
    // An entropy to a millionth of a J/kg-K.
    if (!Bracketed(miss, a, fa, b, fb, 1e-6, lnP)) return false;
    if (!SearchIsobar(fluid, H, std::exp(lnP), t, v)) return false;
    T = t;
    V = v;
    return true;
}

}  // namespace coldmere
