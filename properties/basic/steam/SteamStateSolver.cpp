// The pair solvers of the steam model: from two of T, P, h, u, s, v, x (SI units)
// to the whole state, on the 1984 formulation.
#include <algorithm>
#include <cmath>
#include <functional>
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/water/WaterMessages.h"
#include "properties/basic/BracketedRoot.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/steam/SteamFormulation.h"
#include "properties/basic/water/WaterIteration.h"
#include "properties/fluids/InputPairCheck.h"

namespace qel {

namespace {


constexpr Extended Tc = SteamCriticalTemperatureK;
constexpr Extended Pc = SteamCriticalPressureKPa;
constexpr int32_t StepLimit = 19;
constexpr TSecantLoop PairLoop{StepLimit + 2, 19, 1e-7L};
constexpr Extended LowestLiquidK = 273.15L;
// The pressures a bracketed search in P may reach (kPa).
constexpr Extended LowestPressureKPa = 0.001L;
constexpr Extended HighestPressureKPa = 1e7L;

using TState = TFluidState;

Extended LiquidOf(const TSteamSaturation& sat, int32_t kind) {
    return kind == piEnthalpy ? sat.hf : kind == piIntEnergy ? sat.uf : kind == piEntropy ? sat.sf : sat.vf;
}
Extended VapourOf(const TSteamSaturation& sat, int32_t kind) {
    return kind == piEnthalpy ? sat.hg : kind == piIntEnergy ? sat.ug : kind == piEntropy ? sat.sg : sat.vg;
}

TState StateAt(Extended t, Extended p) {
    const TSteamState s = SteamStateTP(t, p);
    TState st;
    st.T = t;
    st.P = p;
    st.h = s.h;
    st.u = s.u;
    st.s = s.s;
    st.v = s.v;
    st.x = s.x;
    return st;
}

// Wet state from the saturation state at t and the quality or one property.
TState TwoPhase(Extended t, const TSteamSaturation& sat, int32_t kind, Extended value) {
    TState st;
    st.T = t;
    st.P = sat.P;
    st.x = kind == piQuality ? value
                             : (value - LiquidOf(sat, kind)) / (VapourOf(sat, kind) - LiquidOf(sat, kind));
    st.h = sat.hf + st.x * (sat.hg - sat.hf);
    st.s = sat.sf + st.x * (sat.sg - sat.sf);
    st.v = sat.vf + st.x * (sat.vg - sat.vf);
    st.u = st.h - st.P * st.v;
    KeepGiven(st, kind, value);
    if (kind == piIntEnergy) st.h = value + st.P * st.v;
    return st;
}

bool Fail(int32_t code) {
    if (ErrorCode <= 0) ErrorCode = code;
    return false;
}

// The residual of a given property: volumes relative, since they span six decades.
Extended Miss(int32_t kind, Extended given, Extended found) {
    return kind == piVolume ? 1 - found / given : given - found;
}

bool Solved(int32_t steps, Extended residual, int32_t limit = StepLimit) {
    return ErrorCode <= 0 && steps <= limit && std::fabs(residual) < PairLoop.Tolerance;
}

struct THoldPressure {
    Extended operator()(Extended p, int32_t, Extended previous) const {
        return p > 0.001L ? p : std::max(previous / 2, Extended(0.001L));
    }
};
struct THoldTemperature {
    Extended Low = LowestLiquidK;
    Extended High = 5000;
    Extended operator()(Extended t, int32_t, Extended) const { return std::clamp(t, Low, High); }
};

// Where a secant from a start value runs out of steps (near the critical point the
// properties change steeply just off saturation; dense states lie far from the
// start), the root is bracketed instead: from a point whose residual fFrom is known
// (the phase boundary, at which the density solver may not settle, or the start),
// outward by factor towards the end of the model's range until the sign changes.
bool BracketRoot(const std::function<Extended(Extended)>& residual, Extended from, Extended fFrom,
                 Extended towards, Extended factor, Extended& x) {
    if (fFrom == 0) {
        x = from;
        return true;
    }
    const bool up = towards > from;
    // No change of sign over the whole range: no root, found at the cost of one state.
    const Extended fEnd = residual(towards);
    if (ErrorCode > 0 || !std::isfinite(fEnd) || ((fEnd > 0) == (fFrom > 0) && fEnd != 0)) return false;
    Extended far = from, fFar = fFrom;
    while (ErrorCode <= 0 && std::isfinite(fFar) && (fFar > 0) == (fFrom > 0) && fFar != 0 && far != towards) {
        far = up ? std::fmin(far * factor, towards) : std::fmax(far / factor, towards);
        fFar = residual(far);
    }
    if (ErrorCode > 0 || !std::isfinite(fFar) || ((fFar > 0) == (fFrom > 0) && fFar != 0)) return false;
    x = RefineBracket(residual, from, fFrom, far, fFar, PairLoop.Tolerance);
    return ErrorCode <= 0;
}

// T with h, u, s or v.
bool SolveTAndProperty(Extended t, int32_t kind, Extended value, TState& st) {
    Extended p0 = 500;
    Extended boundary = 0, fBoundary = 0;  // the saturation pressure and the residual there
    if (t <= Tc) {
        const TSteamSaturation sat = SteamSaturationState(t);
        if (ErrorCode > 0) return false;
        const Extended low = LiquidOf(sat, kind), high = VapourOf(sat, kind);
        if (value >= low && value <= high) {
            st = TwoPhase(t, sat, kind, value);
            return true;
        }
        if (value < low) {
            // Below the saturated liquid only a compressed liquid of lower u, s, v
            // exists; a lower h at this temperature exists nowhere.
            if (kind == piEnthalpy) return Fail(ErrBelowLiquid);
            p0 = 5 * sat.P;
            fBoundary = Miss(kind, value, low);
        } else {
            p0 = 0.9L * sat.P;
            fBoundary = Miss(kind, value, high);
        }
        boundary = sat.P;
    }
    TState last;
    auto residual = [&](Extended p) {
        last = StateAt(t, p);
        return Miss(kind, value, ValueOfKind(last, kind));
    };
    Extended p, f;
    const int32_t steps = IterateSecant(p0, 1.01L * p0, residual, p, f, PairLoop, THoldPressure{});
    if (!Solved(steps, f)) {
        ErrorCode = 0;
        // At a fixed T, u, s and v fall as P rises (h too, away from the dense
        // fluid), so the residual rises with P and its sign says where the root lies.
        const Extended from = boundary > 0 ? boundary : p0;
        const Extended fFrom = boundary > 0 ? fBoundary : residual(p0);
        if (ErrorCode > 0 ||
            !BracketRoot(residual, from, fFrom, fFrom < 0 ? HighestPressureKPa : LowestPressureKPa, 2, p))
            return Fail(ErrPropertyNotConverged);
    }
    st = StateAt(t, p);
    KeepGiven(st, kind, value);
    return ErrorCode <= 0;
}

bool SolveTX(Extended t, Extended x, TState& st) {
    if (t > Tc + 1e-6L) return Fail(ErrAboveCritical);
    if (x < 0 || x > 1) return Fail(ErrQualityRange);
    const TSteamSaturation sat = SteamSaturationState(t);
    if (ErrorCode > 0) return false;
    st = TwoPhase(t, sat, piQuality, x);
    return true;
}

bool SolvePX(Extended p, Extended x, TState& st) {
    if (p > Pc) return Fail(ErrAboveCritical);
    if (x < 0 || x > 1) return Fail(ErrQualityRange);
    Extended t = SteamCoexistenceTemperature(p);
    // The auxiliary equation reaches the critical pressure a little above the
    // critical temperature reported.
    if (ErrorCode == ErrAboveCritical || (ErrorCode <= 0 && t > Tc)) {
        ErrorCode = 0;
        t = Tc;
    }
    if (ErrorCode > 0) return false;
    const TSteamSaturation sat = SteamSaturationState(t);
    if (ErrorCode > 0) return false;
    st = TwoPhase(t, sat, piQuality, x);
    return true;
}

// P with h, u, s or v.
bool SolvePAndProperty(Extended p, int32_t kind, Extended value, TState& st) {
    Extended t0 = 400;
    THoldTemperature hold;
    auto residual = [&](Extended t) { return Miss(kind, value, ValueOfKind(StateAt(t, p), kind)); };
    // The end of the search where the residual is known without a state: the phase
    // boundary (at which the density solver may not settle), else the lowest
    // temperature of the model.
    Extended from = hold.Low, fFrom = 0, towards = hold.High;
    Extended t, f;
    if (p < 22050) {
        const Extended tSat = SteamCoexistenceTemperature(p);
        if (ErrorCode > 0) return false;
        const TSteamSaturation sat = SteamSaturationState(tSat);
        if (ErrorCode > 0) return false;
        const Extended low = LiquidOf(sat, kind), high = VapourOf(sat, kind);
        if (value >= low && value <= high) {
            st = TwoPhase(tSat, sat, kind, value);
            st.P = p;
            return true;
        }
        from = tSat;
        if (value < low) {
            t0 = 0.95L * tSat;
            hold.High = tSat;
            fFrom = Miss(kind, value, low);
            towards = hold.Low;
        } else {
            t0 = 1.1L * tSat;
            hold.Low = tSat;
            fFrom = Miss(kind, value, high);
        }
    }
    const int32_t steps = IterateSecant(t0, 1.01L * t0, residual, t, f, PairLoop, hold);
    if (!Solved(steps, f)) {
        // Again within the bracket, whatever stopped the secant.
        ErrorCode = 0;
        if (p >= 22050) fFrom = residual(from);
        if (ErrorCode > 0 || !BracketRoot(residual, from, fFrom, towards, 1.1L, t))
            return Fail(ErrPropertyNotConverged);
    }
    st = StateAt(t, p);
    KeepGiven(st, kind, value);
    return ErrorCode <= 0;
}

// Temperature at which the wet state of quality x has the given property.
Extended StartForVolume(Extended v, Extended x) {
    if (x <= 0) return 350;
    const Extended f = v / x;
    auto r = [&](Extended t) { return 1 - f * SteamSatPressure(t) / (0.000461522L * t); };
    Extended ta = 350, tb = 355;
    Extended fa = r(ta);
    for (int k = 1; k <= 15; ++k) {
        const Extended fb = r(tb);
        if (std::fabs(fb) < 1e-4L || fb == fa) break;
        Extended next = tb - (tb - ta) * fb / (fb - fa);
        next = std::clamp(next, 273.15L + 0.1L * k, Tc - 0.1L * k);
        ta = tb;
        fa = fb;
        tb = next;
    }
    return tb;
}

bool SolvePropertyAndX(int32_t kind, Extended value, Extended x, TState& st) {
    if (x < 0 || x > 1) return Fail(ErrQualityRange);
    auto residual = [&](Extended t) {
        const TSteamSaturation sat = SteamSaturationState(t);
        const Extended low = LiquidOf(sat, kind);
        return Miss(kind, value, low + x * (VapourOf(sat, kind) - low));
    };
    Extended t0 = 500, t1 = 505;
    if (kind == piVolume) {
        t0 = StartForVolume(value, x);
        t1 = std::min(1.01L * t0, Tc - 0.001L);
    }
    THoldTemperature hold{100, Tc};
    Extended t, f;
    const int32_t steps = IterateSecant(t0, t1, residual, t, f, PairLoop, hold);
    if (!Solved(steps, f) || t > Tc) return Fail(ErrPropertyNotConverged);
    const TSteamSaturation sat = SteamSaturationState(t);
    if (ErrorCode > 0) return false;
    st = TwoPhase(t, sat, piQuality, x);
    KeepGiven(st, kind, value);
    if (kind == piIntEnergy) st.h = value + st.P * st.v;
    if (kind == piEnthalpy) st.u = value - st.P * st.v;
    return true;
}

// Two properties without T or P: the pressure at which the state of (P, first
// property) has the second one.
bool SolveByPressure(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TState& st) {
    // v is the property solved with P; the other one is the residual.
    const bool withV = kind2 == piVolume;
    const int32_t solvedKind = withV ? kind2 : kind1;
    const Extended solvedValue = withV ? value2 : value1;
    const int32_t checkedKind = withV ? kind1 : kind2;
    const Extended checkedValue = withV ? value1 : value2;
    TState trial;
    auto residual = [&](Extended p) {
        if (!SolvePAndProperty(p, solvedKind, solvedValue, trial)) return Extended(0);
        return Miss(checkedKind, checkedValue, ValueOfKind(trial, checkedKind));
    };
    Extended p, f;
    const int32_t steps = IterateSecant(100, 105, residual, p, f, PairLoop, THoldPressure{});
    if (!Solved(steps, f, StepLimit + 1)) {
        ErrorCode = 0;
        return Fail(ErrInconsistentWithS);
    }
    if (!SolvePAndProperty(p, solvedKind, solvedValue, st)) return false;
    KeepGiven(st, checkedKind, checkedValue);
    return true;
}

bool SolveTAndP(Extended t, Extended p, TState& st) {
    st = StateAt(t, p);
    return ErrorCode <= 0;
}

// Above the highest temperature of the published tables the formulation is
// extrapolated (2 % off by 4000 K): the range warning, as the gas fits give theirs.
void WarnAboveRange(Extended temperatureK) {
    if (ErrorCode != 0 || !(temperatureK > SteamHighestTemperatureK)) return;
    ErrorCode = WarnComposed;
    MessageText = CutCopy("Steam" + LoadMessageText(MsgCorrelationRangeNote) + "T < 2273.15 K");
}

constexpr TPairSolvers SteamSolvers{SolveTAndP,        SolveTX,           SolveTAndProperty, SolvePX,
                                    SolvePAndProperty, SolvePropertyAndX, SolveByPressure};

}  // namespace

bool SolveSteamPairSI(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TFluidState& state) {
    OrderInputs(kind1, value1, kind2, value2);
    return DispatchPair(SteamSolvers, kind1, value1, kind2, value2, state) && ErrorCode <= 0;
}

void SolveSteamState(bool checking, int32_t numInputs, int32_t wanted, Extended value1, Extended value2,
                     int32_t kind1, int32_t kind2) {
    const int32_t remembered = ErrorCode;
    ErrorCode = 0;
    if (!AcceptWaterInputs(numInputs, wanted, kind1, kind2) || checking) return;
    if (!RaiseIfFault(InputValuesFault(kind1, value1, kind2, value2, "Steam"))) {
        ClearWaterStateAfterFailure();
        return;
    }
    OrderInputs(kind1, value1, kind2, value2);
    if (WaterCacheMatches(WaterCacheSteamState, value1, value2, kind1, kind2)) {
        ErrorCode = remembered;
        Extended cachedT = SteamStateCache[piTemperature];
        ConvertInputToSI(piTemperature, cachedT);
        WarnAboveRange(cachedT);
        return;
    }
    const Extended given1 = value1, given2 = value2;
    ConvertInputToSI(kind1, value1);
    ConvertInputToSI(kind2, value2);
    const bool molar = UnitSettings.MolarBasis == 1;
    auto perMass = [](int32_t kind) { return kind >= piEnthalpy && kind <= piVolume; };
    if (molar && perMass(kind1)) value1 /= WaterMolarMass;
    if (molar && perMass(kind2)) value2 /= WaterMolarMass;
    TState st;
    if (DispatchPair(SteamSolvers, kind1, value1, kind2, value2, st) && ErrorCode <= 0 && !IsFiniteState(st))
        ErrorCode = ErrPropertyNotConverged;
    if (ErrorCode > 0) {
        ClearWaterStateAfterFailure();
        return;
    }
    Extended values[6] = {st.T, st.P, st.h, st.u, st.s, st.v};
    for (int k = 0; k < 6; ++k) {
        ConvertOutputFromSI(k + 1, values[k]);
        if (molar && perMass(k + 1)) values[k] *= WaterMolarMass;
    }
    StoreWaterState(values, st.x, kind1, given1, kind2, given2, WaterCacheSteamState);
    // A warning of an earlier call stays; this state's own comes only when there is none.
    if (remembered < 0) ErrorCode = remembered;
    WarnAboveRange(st.T);
}

}  // namespace qel
