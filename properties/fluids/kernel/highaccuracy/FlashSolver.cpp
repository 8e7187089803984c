#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"
#include "properties/fluids/kernel/FallingRoot.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <utility>
#include <vector>

namespace qel::highaccuracy {

void SecantStep(int iteration, Real& x, Real& f, Real& xOld, Real& fOld, SecantBracket& b) {
    bool forget = iteration == 1;
    if (iteration == 1) b.Bisecting = false;
    // A bisection step that made its side worse forgets the bracket.
    if (b.Bisecting && (f >= 0 ? f > b.FPos : f < b.FNeg)) forget = true;
    if (forget) b.FPos = b.FNeg = 0;
    if (f >= 0) {
        b.XPos = x;
        b.FPos = f;
    } else {
        b.XNeg = x;
        b.FNeg = f;
    }
    Real next = x;
    bool secantTaken = false;
    if (x != xOld && f != fOld) {
        const Real candidate = x - f * (x - xOld) / (f - fOld);
        const bool oneSideMissing = b.FPos == 0 || b.FNeg == 0;
        const Real lo = std::fmin(b.XPos, b.XNeg), hi = std::fmax(b.XPos, b.XNeg);
        if (std::isfinite(candidate) && (oneSideMissing || (candidate >= lo && candidate <= hi))) {
            next = candidate;
            secantTaken = true;
            b.Bisecting = false;
        }
    }
    if (!secantTaken) {
        b.Bisecting = true;
        const bool both = b.FPos != 0 && b.FNeg != 0;
        next = both ? (b.XPos + b.XNeg) / 2 : x;
        if (b.FPos != 0 && (b.FNeg == 0 || b.FPos < std::fabs(b.FNeg))) {
            x = b.XPos;
            f = b.FPos;
        } else if (b.FNeg != 0) {
            x = b.XNeg;
            f = b.FNeg;
        }
    }
    xOld = x;
    fOld = f;
    x = next;
}

namespace {

constexpr int kMaxPasses = 50;
constexpr Real kResidualTolerance = 1E-7L;
// Halvings of a bracket of the h-s search: from a bracket a unit wide in ln v, far
// below any tolerance.
constexpr int kMaxHalvings = 80;
// The relative distance below TMin within which a state found counts as at TMin.
constexpr Real kTMinSlack = 1E-6L;

struct State {
    Real T = 0, P = 0, v = 0, u = 0, h = 0, s = 0;
};

// One FlashPair call: the fluid, its constants and the status of the call.
class Flash {
public:
    Flash(const HelmholtzEquation& fluid, const CancelCheck& cancel)
        : F(fluid), Cancel(cancel), R(fluid.SpecificGasConstant()), Tc(fluid.Constants().TCritical),
          Pc(fluid.Constants().PCritical), Vc(fluid.Constants().VCritical) {}

    FlashResult Run(int a, Real va, int b, Real vb);

private:
    const HelmholtzEquation& F;
    const CancelCheck& Cancel;
    const Real R, Tc, Pc, Vc;
    KernelStatus Status = KernelStatus::Ok;
    State St;
    Real X = 0;
    // The lowest temperature the h-v, u-v and s-v searches may try (K); 0: any.
    Real TFloor = 0;
    // Set while the h-s search runs its inner h-v searches.
    bool StopWhenStuck = false;

    bool Failed() const { return Status != KernelStatus::Ok; }
    // The highest pressure of the saturation line: its vapour pressure at Tc, which
    // lies above Pc for some ancillaries (the alkanes'), or Pc itself.
    Real SaturationTop() const { return std::fmax(Pc, F.SatPressure(Tc)); }
    // A temperature found below TMin, beyond the search's tolerance.
    bool BelowRange(Real T) const { return T < F.Constants().TMin * (1 - kTMinSlack); }
    void Fail(KernelStatus status) {
        if (!Failed()) Status = status;
    }
    // The saturated liquid's and vapour's volumes at T, the ends of the two-phase
    // interval. A liquid above the vapour pressure and a vapour below it (as T and P
    // find them, on each phase's branch of the isotherm) must lie outside it, also where
    // the ancillary density lies beyond the equation's state at the vapour pressure
    // (propane's liquid at 185 K: 631.82 kg/m3 against 631.72 at 1.001 Psat), or a
    // liquid between the two would be taken as two-phase and its pressure printed far
    // below the one it was found at. So each end is the ancillary's or the equation's
    // state at the vapour pressure, whichever lies further inside; next to Tc, where a
    // flat isotherm puts the latter far off, that is the ancillary's.
    Real VL(Real T) const { return SaturatedVolume(T, true); }
    Real VV(Real T) const { return SaturatedVolume(T, false); }
    Real SaturatedVolume(Real T, bool liquid) const {
        const Real ancillary = 1 / (liquid ? F.SatLiquidDensity(T) : F.SatVaporDensity(T));
        if (!(T < Tc) || !std::isfinite(ancillary) || !(ancillary > 0)) return ancillary;
        Real& memoT = liquid ? MemoLiquidT : MemoVapourT;
        Real& memoV = liquid ? MemoLiquidV : MemoVapourV;
        if (memoT == T) return memoV;
        const Real ps = F.SatPressure(T);
        Real v = 0;
        // Next to Tc the branch may end before the vapour pressure: the ancillary then.
        if (!(ps > 0) || PhaseVolume(T, ps, ps, liquid, v) != KernelStatus::Ok || !(v > 0)) v = ancillary;
        v = liquid ? std::fmax(v, ancillary) : std::fmin(v, ancillary);
        memoT = T;
        memoV = v;
        return v;
    }
    mutable Real MemoLiquidT = -1, MemoLiquidV = 0, MemoVapourT = -1, MemoVapourV = 0;
    Real Peos(Real T, Real delta) const { return R * T * delta / Vc * (1 + delta * F.PhiRDelta(Tc / T, delta)); }

    void Caloric(Real tau, Real delta, State& st) const {
        st.u = R * st.T * tau * (F.Phi0Tau(tau, delta) + F.PhiRTau(tau, delta));
        st.h = st.u + st.P * Vc / delta;
        const Real a = R * st.T * (F.Phi0(tau, delta) + F.PhiR(tau, delta));
        st.s = (st.u - a) / st.T;
    }

    State FromTauDelta(Real tau, Real delta) const {
        State st;
        st.T = Tc / tau;
        st.v = Vc / delta;
        // A volume far from both saturated volumes (the ancillaries are within a few per
        // cent of the equation's) needs no search for them.
        const Real vlRough = st.T < Tc ? 1 / F.SatLiquidDensity(st.T) : 0;
        const Real vvRough = st.T < Tc ? 1 / F.SatVaporDensity(st.T) : 0;
        const bool near = st.v > vlRough / 1.1L && st.v < 1.2L * vvRough;
        const Real vl = near ? VL(st.T) : vlRough, vv = near ? VV(st.T) : vvRough;
        // Far below their range (a trial temperature of a search) the ancillaries
        // describe no saturation line: the equation alone describes the point.
        if (vl > 0 && vv > vl && std::isfinite(vv)) {
            // At a saturated volume to its rounding: a liquid 1E-10 m3/kg denser is the
            // compressed liquid 0.1 % above the vapour pressure.
            if (std::fabs(st.v - vl) < 1E-12L * vl || std::fabs(st.v - vv) < 1E-12L * vv) {
                st.P = F.SatPressure(st.T);
                Caloric(tau, delta, st);
                return st;
            }
            if (st.v >= vl && st.v <= vv) {
                st.P = F.SatPressure(st.T);
                State l, g;
                l.T = g.T = st.T;
                l.P = g.P = st.P;
                l.v = vl;
                g.v = vv;
                Caloric(tau, Vc / vl, l);
                Caloric(tau, Vc / vv, g);
                const Real x = vv > vl ? (st.v - vl) / (vv - vl) : 1;
                st.u = Between(l.u, g.u, x);
                st.s = Between(l.s, g.s, x);
                st.h = st.u + st.P * st.v;
                return st;
            }
        }
        st.P = Peos(st.T, delta);
        Caloric(tau, delta, st);
        return st;
    }

    // The saturated liquid and vapour at T (below or at Tc).
    void Saturated(Real T, State& l, State& g) const {
        const Real tau = Tc / T;
        l = FromTauDelta(tau, Vc / VL(T));
        g = FromTauDelta(tau, Vc / VV(T));
        l.T = g.T = T;
        l.P = g.P = F.SatPressure(T);
        l.h = l.u + l.P * l.v;
        g.h = g.u + g.P * g.v;
    }

    static Real Pick(const State& st, int kind) {
        switch (kind) {
            case fkT: return st.T;
            case fkP: return st.P;
            case fkH: return st.h;
            case fkU: return st.u;
            case fkS: return st.s;
            default: return st.v;
        }
    }

    // The mixture of quality x between the saturated states; P is the mixture's.
    // Written so that x = 0 and x = 1 give the saturated states exactly.
    static Real Between(Real liquid, Real vapour, Real x) { return (1 - x) * liquid + x * vapour; }
    State Mix(const State& l, const State& g, Real x, Real P) const {
        State st;
        st.T = l.T;
        st.P = P;
        st.v = Between(l.v, g.v, x);
        st.h = Between(l.h, g.h, x);
        st.s = Between(l.s, g.s, x);
        st.u = st.h - P * st.v;
        return st;
    }

    // The common secant scheme: residual(x) of the search variable; guard adjusts a
    // new estimate (pass number given); keepPositive halves while x is not positive.
    template <class Residual, class Guard>
    int Search(Real x0, Real x1, Residual residual, Guard guard, bool keepPositive) {
        Real e0 = residual(x0);
        Real e1 = residual(x1);
        SecantBracket bracket;
        int pass = 0;
        while (!Failed()) {
            ++pass;
            if (Cancel && Cancel()) {
                Fail(KernelStatus::Cancelled);
                break;
            }
            SecantStep(pass, x1, e1, x0, e0, bracket);
            guard(x1, x0, pass);
            e1 = residual(x1);
            for (int halvings = 0;
                 (std::fabs(e1) > std::fabs(e0) || !std::isfinite(e1) || (keepPositive && x1 <= 0)) && halvings < 20;
                 ++halvings) {
                x1 = x0 + (x1 - x0) / 2;
                e1 = residual(x1);
            }
            if (std::fabs(e1) < kResidualTolerance || pass > kMaxPasses) break;
            // Inside the h-s search a trial volume may hold no state of the energy
            // given: once twenty halvings cannot improve on the last point and no
            // bracket has formed, the remaining passes cannot either.
            const bool bracketed = bracket.FPos != 0 && bracket.FNeg != 0;
            if (StopWhenStuck && !(std::fabs(e1) < std::fabs(e0)) && !bracketed) {
                pass = kMaxPasses + 1;
                break;
            }
        }
        X = x1;
        return pass;
    }

    int DensityFromTP(Real T, Real P, Real vStart);
    void FlashTP(Real T, Real P);
    // The volume of the liquid (or vapour) at T below Tc and P on that phase's own
    // branch of the isotherm (ps: the vapour pressure at T); AtSaturation when the
    // branch ends towards the other phase before it reaches P.
    KernelStatus PhaseVolume(Real T, Real P, Real ps, bool liquid, Real& v) const;
    void FlashTY(Real T, int kind, Real y);
    void FlashTV(Real T, Real v);
    void FlashTX(Real T, Real x);
    void FlashPY(Real P, int kind, Real y);
    void FlashPV(Real P, Real v);
    void FlashPX(Real P, Real x);
    void FlashYV(int kind, Real y, Real v);
    void FlashEnergyS(int kind, Real e, Real s);
    // The h-s (u-s) search on the volume from vStart; fromLiquid for a start in the
    // dense liquid.
    void SearchEnergyS(int kind, Real e, Real s, Real vStart, bool fromLiquid);
    // The h-s (u-s) search on the pressure, each trial state found from (P, e); true
    // with the state when one of the range has them.
    bool SearchPressureOfEnergyS(int kind, Real e, Real s);
    void FlashYX(int kind, Real y, Real x);

    void QualityOfVolume(Real v) {
        Result.x = VapourSideQuality;
        if (St.T >= Tc) return;
        const Real vl = VL(St.T), vv = VV(St.T);
        if (v < vl)
            Result.x = LiquidSideQuality;
        else if (v <= vv && vv > vl)
            Result.x = (v - vl) / (vv - vl);
    }

public:
    FlashResult Result;
};

int Flash::DensityFromTP(Real T, Real P, Real vStart) {
    // The density at T itself, also at T = Tc: a density taken a millionth of Tc away
    // put h off by its slope there, and cp, a difference over a thousandth of a
    // kelvin, 16 % off.
    auto f = [&](Real delta) { return Peos(T, delta) - P; };
    Real d0 = Vc / vStart, f0 = f(d0);
    Real d1 = 0.98L * d0, f1 = f(d1);
    int pass = 1;
    for (;;) {
        ++pass;
        if (Cancel && Cancel()) {
            Fail(KernelStatus::Cancelled);
            break;
        }
        if (f1 == f0 || !std::isfinite(f1)) return kMaxPasses + 1;
        Real step = f1 * (d1 - d0) / (f1 - f0);
        Real dn = d1 - step;
        for (int i = 0; dn < 0 && i < 20; ++i) {
            step /= 2;
            dn = d1 - step;
        }
        if (dn < 0) dn = Vc / (0.7L * R * T / P);
        d0 = d1;
        f0 = f1;
        if (dn > 0) f1 = f(dn);
        if (std::fabs(f1) > std::fabs(f0) || dn < 0) {
            for (int j = 1; j <= 12; ++j) {
                dn = d1 - step / IntPow(2, j);
                if (dn > 0) f1 = f(dn);
                if (std::fabs(f1) < std::fabs(f0) && dn > 0) break;
            }
        }
        d1 = dn;
        if (std::fabs(f1) < kResidualTolerance || pass > kMaxPasses) break;
    }
    X = Vc / d1;
    return pass;
}

void Flash::FlashTP(Real T, Real P) {
    if (T <= 0) return Fail(KernelStatus::NegativeTemperature);
    if (P <= 0) return Fail(KernelStatus::NegativePressure);
    Real v = 0;
    bool liquid = false;
    if (T < Tc) {
        // The saturation line is the one every other pair uses, the ancillary vapour
        // pressure: above it the liquid, below it the vapour, each searched on its own
        // branch of the isotherm. Next to the line the equation's own saturation
        // pressure may lie a few tenths of a per cent away; the state is then the
        // phase's metastable continuation, never the other phase.
        const Real ps = F.SatPressure(T);
        // At the vapour pressure itself (to 1E-7 kPa, or a billionth of pressures far
        // below 100 kPa) no phase is known.
        if (std::fabs(P - ps) < std::fmin(kResidualTolerance, 1E-9L * ps)) return Fail(KernelStatus::AtSaturation);
        liquid = P > ps;
        const KernelStatus found = PhaseVolume(T, P, ps, liquid, v);
        if (found != KernelStatus::Ok) return Fail(found);
    } else {
        const Real factor = P / Pc > 10 ? 1 + 0.1L * std::exp(-0.36L * T / Tc) * (P / Pc - 10) : 0.9L;
        int passes = DensityFromTP(T, P, factor * R * T / P);
        if (passes >= kMaxPasses || Failed()) {
            if (Status == KernelStatus::Cancelled) return;
            Status = KernelStatus::Ok;
            passes = DensityFromTP(T, P, 0.6L * R * T / P);
            if (passes >= kMaxPasses || Failed()) return Fail(KernelStatus::NotConverged);
        }
        v = X;
    }
    // One phase at (T, v): never a mixture of the ancillary saturated states.
    St = State{};
    St.T = T;
    St.P = P;
    St.v = v;
    Caloric(Tc / T, Vc / v, St);
    Result.x = liquid ? LiquidSideQuality : VapourSideQuality;
}

KernelStatus Flash::PhaseVolume(Real T, Real P, Real ps, bool liquid, Real& v) const {
    const Real dL = Vc * F.SatLiquidDensity(T), dV = Vc * F.SatVaporDensity(T);
    // Between the two branches lies the unstable part of the isotherm, whose pressure
    // falls as the density rises; the mean of the saturated densities lies inside it.
    const Real dMid = (dL + dV) / 2;
    const auto onBranch = [&](Real d, Real slope) {
        return slope > 0 && std::isfinite(slope) && (liquid ? d > dMid : d > 0 && d < dMid);
    };
    // The branch ends towards the other phase: P lies beyond the metastable part of
    // this phase, within the saturation line's uncertainty next to the critical point.
    const auto endsTowardsOtherPhase = [&](Real off, Real on) { return liquid ? off < on : off > on; };
    // The liquid from its saturated density; the vapour from its saturated density
    // scaled to P, nearly the ideal gas far below the line.
    Real d = liquid ? dL : dV * std::fmin(1, P / ps);
    // The nearest densities known on the branch with a pressure below and above P, the
    // last one known off it and the last one on it; 0: none yet.
    Real below = 0, above = 0, off = 0, lastOn = 0;
    for (int pass = 1; pass <= 4 * kMaxPasses; ++pass) {
        if (Cancel && Cancel()) return KernelStatus::Cancelled;
        const Real p = Peos(T, d);
        const Real h = 1E-7L * d;
        const Real slope = std::isfinite(p) ? (Peos(T, d + h) - p) / h : NAN;
        if (!onBranch(d, slope)) {
            if (lastOn == 0) {
                // Next to the critical point the saturated density of the ancillaries
                // may lie on the unstable part: the branch lies further out.
                d = liquid ? 1.02L * d : d / 1.02L;
                if (liquid ? d > 4 * dL : d < dV / 4) return KernelStatus::AtSaturation;
                continue;
            }
            // Back halfway to the last density on the branch.
            off = d;
            d = (d + lastOn) / 2;
            if (std::fabs(d - lastOn) <= 1E-15L * lastOn)
                return endsTowardsOtherPhase(off, lastOn) ? KernelStatus::AtSaturation : KernelStatus::NotConverged;
            continue;
        }
        lastOn = d;
        const Real f = p - P;
        if (std::fabs(f) < std::fmin(kResidualTolerance, 1E-10L * P)) {
            v = Vc / d;
            return KernelStatus::Ok;
        }
        (f < 0 ? below : above) = d;
        Real next = d - f / slope;
        // Inside the densities known on either side of P, short of the one known off
        // the branch, and a tenth denser at most.
        if (below != 0 && above != 0 && !(next > std::fmin(below, above) && next < std::fmax(below, above)))
            next = (below + above) / 2;
        if (off != 0 && (off < d ? next <= off : next >= off)) next = (d + off) / 2;
        if (!(next > 0)) next = d / 2;
        next = std::fmin(next, 1.1L * d);
        if (std::fabs(next - d) <= 1E-14L * d) {
            // A step below the equation's rounding meets P as closely as the equation
            // can (a dense liquid at a low pressure); one pinched against the end of
            // the branch does not.
            if (std::fabs(f) < 1E-9L * R * T * d / Vc) {
                v = Vc / d;
                return KernelStatus::Ok;
            }
            return off != 0 && endsTowardsOtherPhase(off, d) ? KernelStatus::AtSaturation : KernelStatus::NotConverged;
        }
        d = next;
    }
    return KernelStatus::NotConverged;
}

void Flash::FlashTY(Real T, int kind, Real y) {
    const Real tau = Tc / T;
    Real rhoStart = 0;
    if (T > Tc) {
        rhoStart = Pc / (R * T);
        Result.x = VapourSideQuality;
    } else {
        State l, g;
        Saturated(T, l, g);
        const Real yl = Pick(l, kind), yv = Pick(g, kind);
        // Coinciding saturated states (at Tc) leave no two-phase interval.
        if (yv > yl && y >= yl && y <= yv) {
            const Real x = (y - yl) / (yv - yl);
            St = Mix(l, g, x, l.P);
            if (kind == fkU) {
                St.u = y;
                St.h = y + St.P * St.v;
            } else {
                St.u = Between(l.u, g.u, x);
                St.h = kind == fkH ? y : St.u + St.P * St.v;
                if (kind == fkS) St.s = y;
            }
            Result.x = x;
            return;
        }
        if (y < yl) {
            rhoStart = 1 / l.v;
            Result.x = LiquidSideQuality;
        } else {
            rhoStart = 0.9L / g.v;
            Result.x = VapourSideQuality;
        }
    }
    auto residual = [&](Real rho) {
        if (!(rho > 0)) return 1E30L;
        St = FromTauDelta(tau, rho * Vc);
        return y - Pick(St, kind);
    };
    const Real x0 = rhoStart;
    const int passes = Search(x0, 1.01L * x0, residual,
                              [&](Real& rho, Real, int) {
                                  if (kind == fkH && rho < 0) rho = x0 / 2;
                              },
                              true);
    if (passes > kMaxPasses || Failed()) Fail(KernelStatus::NotConverged);
    if (T >= Tc) Result.x = VapourSideQuality;
}

void Flash::FlashTV(Real T, Real v) {
    const Real tau = Tc / T;
    if (T <= Tc) {
        State l, g;
        Saturated(T, l, g);
        if (g.v > l.v && v >= l.v && v <= g.v) {
            const Real x = (v - l.v) / (g.v - l.v);
            St = Mix(l, g, x, l.P);
            St.v = v;
            St.u = Between(l.u, g.u, x);
            St.h = St.u + St.P * v;
            Result.x = x;
            return;
        }
        St = FromTauDelta(tau, Vc / v);
        Result.x = (T < Tc && v < l.v) ? LiquidSideQuality : VapourSideQuality;
        return;
    }
    St = FromTauDelta(tau, Vc / v);
    Result.x = VapourSideQuality;
}

void Flash::FlashTX(Real T, Real x) {
    if (T <= 0) return Fail(KernelStatus::DivisionByZero);
    if (T > Tc) return Fail(KernelStatus::AboveCritical);
    if (x < 0 || x > 1) return Fail(KernelStatus::QualityOutOfRange);
    State l, g;
    Saturated(T, l, g);
    St = Mix(l, g, x, l.P);
    Result.x = x;
}

void Flash::FlashPY(Real P, int kind, Real y) {
    Real tStart = Tc;
    Result.x = VapourSideQuality;
    if (P < SaturationTop()) {
        const Real ts = F.SatTemperature(P, Status);
        if (Failed()) return;
        State l, g;
        Saturated(ts, l, g);
        const Real yl = Pick(l, kind), yv = Pick(g, kind);
        // The saturation temperature is known to its search's tolerance only: a y a
        // millionth of the interval beyond a saturated state is that state (there may
        // be no single-phase state with it).
        const Real snap = 1E-6L * (yv - yl);
        if (yv > yl && y >= yl - snap && y <= yv + snap) {
            if (BelowRange(ts)) {
                St.T = ts;
                return Fail(KernelStatus::OutsideRange);
            }
            const Real x = std::fmin(1, std::fmax(0, (y - yl) / (yv - yl)));
            St = Mix(l, g, x, P);
            St.u = Between(l.u, g.u, x);
            if (kind == fkU) St.u = y;
            if (kind == fkS) St.s = y;
            St.h = kind == fkH ? y : St.u + P * St.v;
            if (kind == fkH) St.u = y - P * St.v;
            Result.x = x;
            return;
        }
        if (y > yv) {
            tStart = 1.1L * ts;
        } else {
            tStart = 0.95L * ts;
            Result.x = LiquidSideQuality;
        }
    }
    const Real quality = Result.x;
    auto residual = [&](Real T) {
        // No state below absolute zero: a large residual makes the search step back.
        if (!(T > 0)) return 1E30L;
        FlashTP(T, P);
        return y - Pick(St, kind);
    };
    const int passes = Search(tStart, 1.01L * tStart, residual, [](Real&, Real, int) {}, true);
    // A trial state's own complaint (such as a trial P on the saturation line) is a
    // search that did not converge; a cancel stays a cancel.
    if (Failed() && Status != KernelStatus::Cancelled) Status = KernelStatus::NotConverged;
    if (passes >= kMaxPasses || Failed()) return Fail(KernelStatus::NotConverged);
    if (BelowRange(St.T)) {
        const Real below = St.T;
        St = State{};
        St.T = below;
        return Fail(KernelStatus::OutsideRange);
    }
    // Above the saturation line's top a state below Tc is the liquid, as (T, P) says.
    Result.x = P >= SaturationTop() && St.T < Tc ? LiquidSideQuality : quality;
}

void Flash::FlashPV(Real P, Real v) {
    const Real delta = Vc / v;
    auto residual = [&](Real tau) {
        if (!(tau > 0)) return 1E30L;
        St = FromTauDelta(tau, delta);
        return P - St.P;
    };
    const Real x0 = 1 / 0.9L;
    const int passes = Search(x0, 1.01L * x0, residual,
                              [&](Real& tau, Real old, int) {
                                  for (int i = 0; tau < 0 && i < 20; ++i) tau = old + (tau - old) / 2;
                              },
                              true);
    if (passes >= kMaxPasses || Failed()) return Fail(KernelStatus::NotConverged);
    St.P = P;
    QualityOfVolume(v);
}

void Flash::FlashPX(Real P, Real x) {
    if (P > SaturationTop()) return Fail(KernelStatus::AboveCritical);
    if (x < 0 || x > 1) return Fail(KernelStatus::QualityOutOfRange);
    const Real T = F.SatTemperature(P, Status);
    if (Failed()) return;
    if (BelowRange(T)) {
        St.T = T;
        return Fail(KernelStatus::OutsideRange);
    }
    State l, g;
    Saturated(T, l, g);
    St = Mix(l, g, x, P);
    Result.x = x;
}

// h-v, u-v and s-v: a temperature search at the fixed density. The search runs on
// 1 / tau, in which the energies of a gas are nearly straight lines; steps in tau
// itself overshoot below zero from the start at tau = 1.4 for a dilute gas.
void Flash::FlashYV(int kind, Real y, Real v) {
    const Real delta = Vc / v;
    auto residual = [&](Real inverseTau) {
        if (!(inverseTau > 0) || Tc * inverseTau < TFloor) return 1E30L;
        St = FromTauDelta(1 / inverseTau, delta);
        return kind == fkS ? Pick(St, kind) - y : y - Pick(St, kind);
    };
    const Real x0 = 1 / 1.4L;
    const int passes = Search(x0, x0 / 1.05L, residual,
                              [&](Real& inverseTau, Real, int) {
                                  if (inverseTau < 0) inverseTau = x0 / 2;
                              },
                              true);
    if (passes > kMaxPasses || Failed()) return Fail(KernelStatus::EnergyEntropyMismatch);
    St.v = v;
    QualityOfVolume(v);
}

void Flash::FlashEnergyS(int kind, Real e, Real s) {
    // Along the line of the energy given the entropy falls as the pressure rises, in
    // every phase: the pressure of a state in the range is bracketed and found. The
    // search on the volume from half the critical volume below may not reach a
    // compressed liquid at all, or meet a second state of the same energy and entropy
    // that the equation has outside the range (propane's at 2625 K for a liquid at
    // 203 K), and take seconds doing so. With h the pressure search comes first; with u
    // it comes second, since a liquid's u and s hardly change with its pressure (the
    // volume search finds the saturated liquid, the pressure search any liquid near it).
    const auto searchPressure = [&] {
        const bool found = SearchPressureOfEnergyS(kind, e, s);
        if (!found && Status != KernelStatus::Cancelled) {
            Status = KernelStatus::Ok;
            Result = FlashResult{};
            St = State{};
        }
        return found;
    };
    if (kind == fkH && (searchPressure() || Status == KernelStatus::Cancelled)) return;
    SearchEnergyS(kind, e, s, Vc / 2, false);
    // A state at TMin is found to the search's tolerance, a hair on either side.
    const Real tMin = F.Constants().TMin, tLowest = tMin * (1 - kTMinSlack);
    const Real tHighest = F.Constants().TMax * (1 + kTMinSlack);
    const auto outside = [&] { return St.T < tLowest || St.T > tHighest; };
    if (Status == KernelStatus::Cancelled || (!Failed() && !outside())) return;
    if (kind == fkU) {
        const bool searchFailed = Failed();
        const State searched = St;
        if (searchPressure() || Status == KernelStatus::Cancelled) return;
        Status = searchFailed ? KernelStatus::EnergyEntropyMismatch : KernelStatus::Ok;
        St = searched;
    }
    // The equation continued below TMin can hold a second state of the same energy and
    // entropy, which the search from half the critical volume may reach first (a
    // compressed liquid at TMin, for instance), and a dense liquid far from the
    // critical volume may not be reached from there at all. Search again from the
    // liquid at TMin, and then from the densest state of the range (the liquid at TMin
    // under PMax: a liquid compressed that far has no state of its energy at the
    // saturated liquid's volume), with every trial temperature kept at or above TMin.
    const bool firstFailed = Failed();
    const Real below = St.T;
    const auto restart = [&] {
        Status = KernelStatus::Ok;
        Result = FlashResult{};
        St = State{};
    };
    restart();
    const Real vSaturated = VL(tMin);
    Real vDensest = vSaturated;
    if (DensityFromTP(tMin, F.Constants().PMax, vSaturated) < kMaxPasses && !Failed() && X > 0 && X < vSaturated)
        vDensest = X;
    restart();
    for (const Real vStart : {vSaturated, vDensest}) {
        TFloor = tLowest;
        SearchEnergyS(kind, e, s, vStart, true);
        TFloor = 0;
        if (Status == KernelStatus::Cancelled || (!Failed() && !outside())) return;
        restart();
        if (vDensest == vSaturated) break;
    }
    Real outsideT = below;
    if (firstFailed) {
        // Neither search found a state in the range: once more without the floor
        // tells a state outside the range (its temperature) from no state at all.
        restart();
        SearchEnergyS(kind, e, s, vSaturated, true);
        if (Status == KernelStatus::Cancelled) return;
        if (Failed() || !outside()) {
            restart();
            return Fail(KernelStatus::EnergyEntropyMismatch);
        }
        outsideT = St.T;
    }
    restart();
    St.T = outsideT;
    Fail(KernelStatus::OutsideRange);
}

bool Flash::SearchPressureOfEnergyS(int kind, Real e, Real s) {
    const HelmholtzConstants& c = F.Constants();
    // The pressures of the range, as the program accepts them as inputs.
    const Real lowest = std::fmin(1E-6L, 1E-3L * F.SatPressure(c.TMin));
    if (!(lowest > 0) || !(c.PMax > lowest)) return false;
    // s(P) - s at the state of energy e; NAN where the range holds no such state.
    const auto miss = [&](Real lnP) -> Real {
        Status = KernelStatus::Ok;
        Result = FlashResult{};
        St = State{};
        FlashPY(std::exp(lnP), kind, e);
        if (Status == KernelStatus::Cancelled) return NAN;
        if (Failed() || BelowRange(St.T) || St.T > c.TMax * (1 + kTMinSlack)) return NAN;
        return St.s - s;
    };
    Real lo = std::log(lowest), hi = std::log(c.PMax);
    Real fLo = miss(lo);
    if (Status == KernelStatus::Cancelled) return false;
    if (!std::isfinite(fLo)) {
        // An energy below the vapour's at TMin has no state at the lowest pressures
        // (it would be wet below TMin): the lowest pressure with one is found first.
        const Real step = (hi - lo) / 32;
        Real none = lo, some = lo;
        for (int k = 1; k <= 32 && !std::isfinite(fLo); ++k) {
            some = lo + k * step;
            fLo = miss(some);
            if (Status == KernelStatus::Cancelled) return false;
            if (!std::isfinite(fLo)) none = some;
        }
        if (!std::isfinite(fLo)) return false;
        for (int k = 0; k < kMaxHalvings && some - none > 1E-12L; ++k) {
            const Real mid = (none + some) / 2;
            const Real f = miss(mid);
            if (Status == KernelStatus::Cancelled) return false;
            if (std::isfinite(f)) {
                some = mid;
                fLo = f;
            } else {
                none = mid;
            }
        }
        lo = some;
    }
    if (fLo < 0) return false;  // below the entropy of the lowest pressure's state
    Real fHi = miss(hi);
    if (Status == KernelStatus::Cancelled) return false;
    // Above the highest pressure at which a state of energy e lies in the range (a
    // liquid compressed past TMin, say) there is none: such pressures count as too high.
    if (std::isfinite(fHi) && fHi > 0) return false;
    const auto stop = [&] {
        if (Cancel && Cancel()) Status = KernelStatus::Cancelled;
        return Status == KernelStatus::Cancelled;
    };
    // The entropy far below the other searches' tolerance: a liquid's entropy hardly
    // changes with its pressure (8E-6 kJ/kg-K per kPa for propane at 203 K).
    const kernel::FallingRootEnd end = kernel::FallingRoot(miss, stop, lo, fLo, hi, fHi, Real(1E-11L));
    if (end != kernel::FallingRootEnd::NotFound) return end == kernel::FallingRootEnd::Found;
    // The bracket closed on the entropy's rounding, or on a jump (no state).
    for (const Real end : {lo, hi}) {
        const Real f = miss(end);
        if (std::isfinite(f) && std::fabs(f) < kResidualTolerance) return true;
    }
    return false;
}

void Flash::SearchEnergyS(int kind, Real e, Real s, Real vStart, bool fromLiquid) {
    // Every trial volume with a state of energy e, by its logarithm, and its residual.
    std::vector<std::pair<Real, Real>> tried;
    // The volume is searched by its logarithm: gas states lie orders of magnitude
    // above the start at half the critical volume, which steps in v itself would not
    // reach within the passes.
    // No fluid is a twentieth of its critical volume, nor a gas 1E20 times as large: a
    // secant step beyond them steps back instead of evaluating the equation there.
    const Real lnVc = std::log(Vc), lnVLowest = lnVc - std::log(20.0L), lnVHighest = lnVc + 46;
    auto residual = [&](Real lnV) {
        if (!(lnV > lnVLowest && lnV < lnVHighest)) return 1E30L;
        StopWhenStuck = true;
        FlashYV(kind, e, std::exp(lnV));
        StopWhenStuck = false;
        // A trial volume without a state of energy e steps back instead of ending the
        // search; a cancel ends it.
        if (Status == KernelStatus::EnergyEntropyMismatch) {
            Status = KernelStatus::Ok;
            return 1E30L;
        }
        tried.emplace_back(lnV, s - St.s);
        return s - St.s;
    };
    const Real x0 = std::log(vStart);
    Real step = std::log(1.05L);
    // From a dense liquid a step of 5 % in volume can reach volumes without a state of
    // the energy (below the temperature floor): the first step is shortened until it
    // finds one, so the secant starts from two states.
    for (int shorter = 0; fromLiquid && shorter < 3 && residual(x0 + step) == 1E30L; ++shorter) step /= 10;
    const int passes = Search(x0, x0 + step, residual, [](Real&, Real, int) {}, false);
    if (Status == KernelStatus::Cancelled) return;
    if (passes <= kMaxPasses && !Failed()) return;
    // Next to the saturated liquid the entropy of a fixed energy is steep on the liquid
    // side and nearly flat in the two-phase region, where the secant steps get lost.
    // Two neighbouring trial volumes of opposite residuals enclose a state: halve the
    // interval, the pair nearest the start first.
    Status = KernelStatus::Ok;
    std::sort(tried.begin(), tried.end());
    std::vector<std::pair<Real, Real>> brackets;
    for (std::size_t i = 1; i < tried.size(); ++i)
        if ((tried[i - 1].second > 0) != (tried[i].second > 0)) brackets.emplace_back(tried[i - 1].first, tried[i].first);
    std::sort(brackets.begin(), brackets.end(), [&](const auto& a, const auto& b) {
        return std::fabs(a.first + a.second - 2 * x0) < std::fabs(b.first + b.second - 2 * x0);
    });
    for (auto [lo, hi] : brackets) {
        const bool loPositive = residual(lo) > 0;
        for (int halving = 0; halving < kMaxHalvings; ++halving) {
            if (Cancel && Cancel()) return Fail(KernelStatus::Cancelled);
            const Real mid = (lo + hi) / 2;
            const Real r = residual(mid);
            if (std::fabs(r) < kResidualTolerance) return;
            ((r > 0) == loPositive ? lo : hi) = mid;
        }
    }
    Fail(KernelStatus::EnergyEntropyMismatch);
}

void Flash::FlashYX(int kind, Real y, Real x) {
    if (x < 0 || x > 1) return Fail(KernelStatus::QualityOutOfRange);
    State l, g;
    auto residual = [&](Real T) {
        if (!(T > 0) || T > Tc) return 1E30L;
        if (!(F.SatLiquidDensity(T) > 0) || !(F.SatVaporDensity(T) > 0)) {
            Fail(KernelStatus::NotConverged);
            return 1E30L;
        }
        Saturated(T, l, g);
        return y - Between(Pick(l, kind), Pick(g, kind), x);
    };
    const Real x0 = 0.7L * Tc;
    const Real tMin = F.Constants().TMin;
    const int passes = Search(x0, 1.01L * x0, residual,
                              [&](Real& T, Real, int pass) {
                                  if (T < 0) T = x0 / 2;
                                  if (T > Tc) T = x0 + (Tc - x0) / (pass + 1);
                                  if (kind == fkV && T < tMin) T = tMin;
                              },
                              true);
    // A search that stopped on an error (a cancel among them) never counts as converged.
    if (Failed()) return;
    if (passes >= kMaxPasses || !(X < Tc)) return Fail(KernelStatus::NotConverged);
    Saturated(X, l, g);
    St = Mix(l, g, x, l.P);
    St.u = Between(l.u, g.u, x);
    St.h = St.u + St.P * St.v;
    Result.x = x;
}

FlashResult Flash::Run(int a, Real va, int b, Real vb) {
    switch (a * 10 + b) {
        case 12: FlashTP(va, vb); break;
        case 13: case 14: case 15: FlashTY(va, b, vb); break;
        case 16: FlashTV(va, vb); break;
        case 17: FlashTX(va, vb); break;
        case 23: case 24: case 25: FlashPY(va, b, vb); break;
        case 26: FlashPV(va, vb); break;
        case 27: FlashPX(va, vb); break;
        case 34: Fail(KernelStatus::EnergyPair); break;
        case 35: case 45: FlashEnergyS(a, va, vb); break;
        case 36: case 46: case 56: FlashYV(a, va, vb); break;
        case 37: case 47: case 57: case 67: FlashYX(a, va, vb); break;
        default: Fail(KernelStatus::EnergyPair); break;
    }
    Result.Status = Status;
    Result.T = St.T;
    Result.P = St.P;
    Result.h = St.h;
    Result.u = St.u;
    Result.s = St.s;
    Result.v = St.v;
    return Result;
}

}  // namespace

FlashResult FlashPair(const HelmholtzEquation& fluid, int kindA, Real a, int kindB, Real b, const CancelCheck& cancel) {
    // A search may try a point where the equation has no value (an overflow, say) and
    // step back from it: that is no fault of the caller's, whose floating-point flags
    // come back as they were. What went wrong is told by the status alone.
    std::fexcept_t callersFlags;
    std::fegetexceptflag(&callersFlags, FE_ALL_EXCEPT);
    Flash flash(fluid, cancel);
    FlashResult r = flash.Run(kindA, a, kindB, b);
    const bool finite = std::isfinite(r.T) && std::isfinite(r.P) && std::isfinite(r.h) && std::isfinite(r.u) &&
                        std::isfinite(r.s) && std::isfinite(r.v) && std::isfinite(r.x);
    if (r.Status == KernelStatus::Ok && !finite) r.Status = KernelStatus::NotConverged;
    std::fesetexceptflag(&callersFlags, FE_ALL_EXCEPT);
    return r;
}

}  // namespace qel::highaccuracy
