#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"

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
// Within this fraction of the ancillary vapour pressure a T-P state takes its phase
// from the equation's own saturation pressure; beyond it the ancillaries, good to a
// few tenths of a per cent, cannot put it on the wrong side.
constexpr Real kNearSaturation = 0.05L;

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
    void Fail(KernelStatus status) {
        if (!Failed()) Status = status;
    }
    Real VL(Real T) const { return 1 / F.SatLiquidDensity(T); }
    Real VV(Real T) const { return 1 / F.SatVaporDensity(T); }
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
        if (st.T < Tc) {
            const Real vl = VL(st.T), vv = VV(st.T);
            if (std::fabs(st.v - vl) < 1E-9L || std::fabs(st.v - vv) < 1E-9L) {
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
    Real tau = Tc / T;
    if (tau == 1) tau = 0.999999L;
    const Real t = Tc / tau;
    auto f = [&](Real delta) { return Peos(t, delta) - P; };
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
    const Real factor = P / Pc > 10 ? 1 + 0.1L * std::exp(-0.36L * T / Tc) * (P / Pc - 10) : 0.9L;
    bool liquidStart = false;
    Real vStart = factor * R * T / P;
    // The phase of a pure fluid at T and P is that of the equation: liquid above its
    // own saturation pressure, vapour below. The ancillaries stand in for it away from
    // the line, but next to it their small misfit would put a vapour on the liquid side
    // (or between the ancillary densities, in the two-phase region).
    EquationSaturationPoint sat;
    bool onEquation = false;
    if (T < Tc) {
        const Real ps = F.SatPressure(T);
        if (std::fabs(P - ps) < 1E-7L) return Fail(KernelStatus::AtSaturation);
        Real psPhase = ps;
        if (std::fabs(P - ps) < kNearSaturation * ps && F.EquationSaturation(T, sat)) {
            onEquation = true;
            psPhase = sat.P;
            if (std::fabs(P - psPhase) < 1E-7L) return Fail(KernelStatus::AtSaturation);
        }
        if (P > psPhase) {
            vStart = onEquation ? 1 / sat.RhoLiquid : VL(T);
            liquidStart = true;
        }
    }
    // A density on the other side of the equation's saturated state is a metastable
    // root of the other phase.
    const auto onItsSide = [&](Real v) {
        return !onEquation || (liquidStart ? v * sat.RhoLiquid <= 1 : v * sat.RhoVapour >= 1);
    };
    int passes = DensityFromTP(T, P, vStart);
    if (passes >= kMaxPasses || Failed() || !onItsSide(X)) {
        if (Status == KernelStatus::Cancelled) return;
        Status = KernelStatus::Ok;
        Real vAgain = (liquidStart ? 0.9L : 0.6L) * R * T / P;
        if (onEquation) vAgain = liquidStart ? 0.99L / sat.RhoLiquid : 1.01L / sat.RhoVapour * sat.P / P;
        passes = DensityFromTP(T, P, vAgain);
        if (passes >= kMaxPasses || Failed() || !onItsSide(X)) return Fail(KernelStatus::NotConverged);
    }
    // One phase at (T, v): never a mixture of the ancillary saturated states.
    const Real v = X;
    St = State{};
    St.T = T;
    St.P = P;
    St.v = v;
    Caloric(Tc / T, Vc / v, St);
    Result.x = T < Tc && liquidStart ? LiquidSideQuality : VapourSideQuality;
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
    if (P < Pc) {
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
    Result.x = quality;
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
    if (P > Pc) return Fail(KernelStatus::AboveCritical);
    if (x < 0 || x > 1) return Fail(KernelStatus::QualityOutOfRange);
    const Real T = F.SatTemperature(P, Status);
    if (Failed()) return;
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
    SearchEnergyS(kind, e, s, Vc / 2, false);
    // A state at TMin is found to the search's tolerance, a hair on either side.
    const Real tMin = F.Constants().TMin, tLowest = tMin * (1 - kTMinSlack);
    const Real tHighest = F.Constants().TMax * (1 + kTMinSlack);
    const auto outside = [&] { return St.T < tLowest || St.T > tHighest; };
    if (Status == KernelStatus::Cancelled || (!Failed() && !outside())) return;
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
