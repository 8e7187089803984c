#include "coldmere/IsobarState.h"
#include <cmath>
#include <string>
#include "coldmere/StateChecks.h"
#include "coldmere/StatePhase.h"
#include "coldmere/fluids/IsobarSearch.h"

namespace coldmere {

namespace {

struct TIsobarPoint {
    double value = NAN, V = NAN;
};

// h or s of (T, P) in its phase, as HGTP and SGTP give it; NAN where refused or failed.
TIsobarPoint PointAt(TRefrigerant& fluid, TIsobarValue kind, double T, double P, std::string* refusal = nullptr) {
    TIsobarPoint p;
    try {
        const double V = PhasedState(fluid, T, P, TStateQuantity::Energy).V;
        if (V == ErrorValue || !(V > 0)) return p;
        const double value = kind == TIsobarValue::Enthalpy ? fluid.HGTV(1, T, V) : fluid.SGTV(1, T, V);
        if (value == ErrorValue || !std::isfinite(value)) return p;
        p.value = value;
        p.V = V;
    } catch (const TStateRefused& e) {
        if (refusal) *refusal = e.what();
    } catch (...) {
        // Not computed: no state here.
    }
    return p;
}

// How far a state may miss the value: a hundred-millionth of T times a cp of 1000
// J/kg-K in h, the same over T in s.
double Tolerance(TIsobarValue kind, double T) { return kind == TIsobarValue::Enthalpy ? 1e-5 * T : 1e-5; }

const char* Named(TIsobarValue kind) { return kind == TIsobarValue::Enthalpy ? "h" : "s"; }

}  // namespace

void FindOnIsobar(TRefrigerant& fluid, TIsobarValue kind, double value, double P, double& T, double& V) {
    // Why the Newton result is not computed, should the search find no other state.
    std::string refusal;
    const double low = fluid.TMin(), high = fluid.TMax();
    // A Newton result beyond the range of the equations, kept should the range hold no
    // state of the value.
    double beyondT = ErrorValue, beyondV = ErrorValue;
    if (T != ErrorValue && std::isfinite(T) && T > 0) {
        const TIsobarPoint p = PointAt(fluid, kind, T, P, &refusal);
        const bool found = !std::isnan(p.value) && std::fabs(p.value - value) <= Tolerance(kind, T) &&
                           std::fabs(p.V / V - 1) <= 1e-7;
        // A state the fluid warns of (its equation extrapolated), or one beyond the range
        // (R1270's liquid at 310 K and 3.08 MPa by its s gave 1390.6 K), may be a second
        // state of the same value: the isobar is searched from its cold end then.
        const bool inRange = T >= low && T <= high;
        if (found && inRange && fluid.StateNote(T, P, V, false).empty()) return;
        if (found && !inRange) beyondT = T, beyondV = V;
    }
    T = V = ErrorValue;
    // h and s rise with T along an isobar, by a step where it crosses the saturation
    // line: a grid from TMin to TMax brackets the state, the coldest bracket first
    // (past the temperatures it was fitted to, ethylene's h falls back to the
    // liquid's at 910 K).
    constexpr int steps = 96;
    double a = low, fa = PointAt(fluid, kind, low, P).value - value;
    for (int i = 1; i <= steps; ++i) {
        const double b = low + (high - low) * i / steps;
        const double fb = PointAt(fluid, kind, b, P).value - value;
        if (std::isfinite(fa) && std::isfinite(fb) && (fa > 0) != (fb > 0)) {
            double t = 0;
            TIsobarPoint at;
            const auto miss = [&](double T) {
                at = PointAt(fluid, kind, T, P);
                return at.value - value;
            };
            // To the width of the bracket: at the saturation temperature the step of h
            // (s) is the root's only sign change.
            if (!Bracketed(miss, a, fa, b, fb, 0, t)) return;
            at = PointAt(fluid, kind, t, P);
            if (std::fabs(at.value - value) > Tolerance(kind, t))
                throw TStateRefused(fluid.RNumber() + " at P = " + NumberText(P) + " Pa and " + Named(kind) + " = " +
                                    NumberText(value) + " lies inside its two-phase region, between its saturated "
                                    "liquid's and vapour's at " + NumberText(t) +
                                    " K: this routine gives a single phase only.");
            T = t;
            V = at.V;
            return;
        }
        a = b;
        fa = fb;
    }
    if (beyondT != ErrorValue) {
        T = beyondT;
        V = beyondV;
        return;
    }
    if (!refusal.empty()) throw TStateRefused(refusal);
    throw TStateRefused(fluid.RNumber() + " has no state of " + Named(kind) + " = " + NumberText(value) + " at P = " +
                        NumberText(P) + " Pa from " + NumberText(low) + " to " + NumberText(high) +
                        " K, the range of its equations, where its states are computed.");
}

}  // namespace coldmere
