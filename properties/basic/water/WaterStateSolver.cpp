// The pair solvers of the fast water model: from two of T, P, h, u, s, v, x (English
// units) to the whole state.
#include <algorithm>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"
#include "core/settings/Settings.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/water/WaterMessages.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/water/WaterCorrelations.h"
#include "properties/basic/water/WaterFluid.h"
#include "properties/basic/water/WaterIteration.h"
#include "properties/fluids/InputPairCheck.h"

namespace qel {

namespace {


constexpr Extended C = WaterPvToBtu;
constexpr Extended Tc = WaterCriticalTemperatureF;
constexpr Extended Pc = WaterCriticalPressurePsia;
// The pair solvers' iterations: a solution that needed more steps failed.
constexpr int32_t StepLimit = 24;
constexpr TSecantLoop PairLoop{StepLimit + 1, 19, 1e-7L};
// Lowest temperature the correlations accept (100 K).
constexpr Extended LowestF = -279.67L;

using TWaterState = TFluidState;

struct TSaturation {
    Extended hf, hg, sf, sg, vf, vg, uf, ug;
    Extended Liquid(int32_t kind) const {
        return kind == piEnthalpy ? hf : kind == piIntEnergy ? uf : kind == piEntropy ? sf : vf;
    }
    Extended Vapour(int32_t kind) const {
        return kind == piEnthalpy ? hg : kind == piIntEnergy ? ug : kind == piEntropy ? sg : vg;
    }
    Extended QualityOf(int32_t kind, Extended value) const {
        return (value - Liquid(kind)) / (Vapour(kind) - Liquid(kind));
    }
};

TSaturation SaturationAt(Extended t, Extended p) {
    TSaturation s;
    s.hf = SatLiquidEnthalpy(t);
    s.hg = SatVaporEnthalpy(t);
    s.sf = SatLiquidEntropy(t);
    s.sg = SatVaporEntropy(t);
    s.vf = SatLiquidVolume(t);
    s.vg = VaporVolume(p, t);
    s.uf = s.hf - C * p * s.vf;
    s.ug = s.hg - C * p * s.vg;
    return s;
}

// Wet state at (t, p) from the quality or from one property of kind h, u, s or v.
TWaterState TwoPhase(Extended t, Extended p, int32_t kind, Extended value) {
    const TSaturation sat = SaturationAt(t, p);
    TWaterState st;
    st.T = t;
    st.P = p;
    st.x = kind == piQuality ? value : sat.QualityOf(kind, value);
    st.h = sat.hf + st.x * (sat.hg - sat.hf);
    st.s = sat.sf + st.x * (sat.sg - sat.sf);
    st.v = sat.vf + st.x * (sat.vg - sat.vf);
    st.u = st.h - C * p * st.v;
    KeepGiven(st, kind, value);
    if (kind == piIntEnergy) st.h = value + C * p * st.v;
    return st;
}

TWaterState Vapour(Extended p, Extended t, int32_t kind, Extended value) {
    TWaterState st;
    st.T = t;
    st.P = p;
    st.h = VaporEnthalpy(p, t);
    st.s = VaporEntropy(p, t);
    st.v = VaporVolume(p, t);
    st.u = st.h - C * p * st.v;
    st.x = QualitySuperheated;
    KeepGiven(st, kind, value);
    if (kind == piIntEnergy) st.h = value + C * p * st.v;
    return st;
}

bool Fail(int32_t code) {
    if (ErrorCode <= 0) ErrorCode = code;
    return false;
}

// The equation of state of steam holds for superheated vapour only: a solution below
// the saturation temperature of its pressure is no state of this model.
bool AcceptVapour(const TWaterState& st) {
    if (ErrorCode > 0) return false;
    const Extended tSat = WaterSatTemperature(st.P);
    if (ErrorCode > 0) return false;
    if (st.T < tSat - 1e-4L) return Fail(ErrPropertyNotConverged);
    return true;
}

// Saturated liquid at t standing for every liquid state of the T pairs.
TWaterState SaturatedLiquid(Extended t, int32_t kind, Extended value) {
    TWaterState st;
    st.T = t;
    st.P = WaterSaturationPressure(t);
    st.h = SatLiquidEnthalpy(t);
    st.s = SatLiquidEntropy(t);
    st.v = SatLiquidVolume(t);
    st.u = st.h - C * st.P * st.v;
    st.x = QualityLiquid;
    KeepGiven(st, kind, value);
    return st;
}

// Trial pressures stay positive (and above floor).
struct THoldPressure {
    Extended Floor = 1e-6L;
    Extended operator()(Extended p, int32_t, Extended previous) const {
        if (p >= Floor) return p;
        return std::max(previous / 2, Floor);
    }
};
// Trial temperatures stay where the correlations are defined.
struct THoldTemperature {
    Extended operator()(Extended t, int32_t, Extended previous) const {
        if (t >= LowestF + 1) return t;
        return (previous + LowestF + 1) / 2;
    }
};

bool Solved(int32_t steps, Extended residual) {
    return ErrorCode <= 0 && steps <= StepLimit && std::fabs(residual) < PairLoop.Tolerance;
}

// The vapour property of kind at (p, t).
Extended VapourProperty(int32_t kind, Extended p, Extended t) {
    switch (kind) {
        case piEnthalpy: return VaporEnthalpy(p, t);
        case piIntEnergy: return VaporIntEnergy(p, t);
        case piEntropy: return VaporEntropy(p, t);
        default: return VaporVolume(p, t);
    }
}

bool SolveTP(Extended t, Extended p, TWaterState& st) {
    const Extended tSat = WaterSatTemperature(p);
    if (ErrorCode > 0) return false;
    if (t - tSat > 1e-7L) {
        st = Vapour(p, t, 0, 0);
        return ErrorCode <= 0;
    }
    if (tSat - t > 1e-7L) {
        const Extended vf = SatLiquidVolume(t);
        st.T = t;
        st.P = p;
        st.s = SatLiquidEntropy(t);
        st.v = vf;
        st.u = SatLiquidEnthalpy(t) - C * WaterSaturationPressure(t) * vf;
        st.h = st.u + C * p * vf;
        st.x = QualityLiquid;
        return ErrorCode <= 0;
    }
    return Fail(ErrAtSaturation);
}

// T with one of h, u, s, v.
bool SolveTAndProperty(Extended t, int32_t kind, Extended value, TWaterState& st) {
    // Above the critical temperature every state is a gas.
    if (t < Tc) {
        const Extended pSat = WaterSaturationPressure(t);
        if (ErrorCode > 0) return false;
        const TSaturation sat = SaturationAt(t, pSat);
        // The liquid of this model has the saturated liquid's volume at every
        // pressure: no state at T has a smaller one.
        if (kind == piVolume && value < sat.vf * (1 - 1e-9L)) {
            SetMessageParam(1, "v");
            return Fail(ErrNoStateOfTAnd);
        }
        if (value <= sat.Liquid(kind)) {
            st = SaturatedLiquid(t, kind, value);
            if (kind == piIntEnergy) st.h = sat.hf;
            return ErrorCode <= 0;
        }
        if (value <= sat.Vapour(kind)) {
            st = TwoPhase(t, pSat, kind, value);
            return ErrorCode <= 0;
        }
    }
    Extended p0 = 100, p1 = 101;
    if (kind == piEntropy && t < Tc) {
        p0 = WaterSaturationPressure(t) * std::exp(-(value - SatVaporEntropy(t)) / 0.110388L);
        p1 = 1.01L * p0;
    } else if (kind == piVolume) {
        p0 = 0.596L * (t + 460) / value;
        p1 = 1.01L * p0;
    }
    Extended p, f;
    const int32_t steps = IterateSecant(
        p0, p1, [&](Extended trial) { return value - VapourProperty(kind, trial, t); }, p, f, PairLoop,
        THoldPressure{});
    if (!Solved(steps, f)) return Fail(ErrPropertyNotConverged);
    ErrorCode = 0;
    st = Vapour(p, t, kind, value);
    return AcceptVapour(st);
}

bool SolveTX(Extended t, Extended x, TWaterState& st) {
    if (t > Tc) return Fail(ErrAboveCritical);
    if (x < 0 || x > 1) return Fail(ErrQualityRange);
    st = TwoPhase(t, WaterSaturationPressure(t), piQuality, x);
    return ErrorCode <= 0;
}

bool SolvePX(Extended p, Extended x, TWaterState& st) {
    if (x < 0 || x > 1) return Fail(ErrQualityRange);
    // Above the critical pressure no two-phase state exists.
    if (p > Pc) return Fail(ErrAboveCritical);
    const Extended t = WaterSatTemperature(p);
    if (ErrorCode > 0) return false;
    st = TwoPhase(t, p, piQuality, x);
    return ErrorCode <= 0;
}

// Liquid at (p, t) given one property: the others of the saturated liquid at t.
TWaterState LiquidAt(Extended p, Extended t, int32_t kind, Extended value) {
    TWaterState st;
    st.T = t;
    st.P = p;
    st.s = SatLiquidEntropy(t);
    st.v = SatLiquidVolume(t);
    // The liquid's h is that of the (T, P) solver, so that every pair agrees on it.
    switch (kind) {
        case piEnthalpy: st.h = value; break;
        case piIntEnergy: st.h = value + C * p * st.v; break;
        default: st.h = SatLiquidEnthalpy(t) + C * (p - WaterSaturationPressure(t)) * st.v; break;
    }
    st.u = st.h - C * p * st.v;
    KeepGiven(st, kind, value);
    st.x = QualityLiquid;
    return st;
}

// P with one of h, u, s, v.
bool SolvePAndProperty(Extended p, int32_t kind, Extended value, TWaterState& st) {
    const Extended tSat = WaterSatTemperature(p);
    if (ErrorCode > 0) return false;
    const TSaturation sat = SaturationAt(tSat, p);
    Extended t, f;
    int32_t steps;
    if (value <= sat.Liquid(kind)) {
        auto liquid = [&](Extended trial) {
            switch (kind) {
                case piEnthalpy: return value - (C * p * SatLiquidVolume(trial) + SatLiquidIntEnergy(trial));
                case piIntEnergy: return value - SatLiquidIntEnergy(trial);
                case piEntropy: return value - SatLiquidEntropy(trial);
                default: return value - SatLiquidVolume(trial);
            }
        };
        const Extended t0 = kind == piEnthalpy ? value + 32 : tSat;
        const Extended t1 = kind == piEnthalpy ? tSat : 0.99L * tSat;
        steps = IterateSecant(t0, t1, liquid, t, f, PairLoop, THoldTemperature{});
        if (!Solved(steps, f)) return Fail(ErrPropertyNotConverged);
        ErrorCode = 0;
        st = LiquidAt(p, t, kind, value);
        return ErrorCode <= 0;
    }
    if (value <= sat.Vapour(kind)) {
        // Above the critical pressure the correlations know no state between the
        // liquid and the vapour.
        if (p > Pc) return Fail(ErrAboveCritical);
        st = TwoPhase(tSat, p, kind, value);
        return ErrorCode <= 0;
    }
    if (kind == piEnthalpy) {
        t = VaporTemperatureFromH(p, value);
        if (ErrorCode > 0) return false;
        st = Vapour(p, t, kind, value);
        return AcceptVapour(st);
    }
    const Extended t1 = kind == piIntEnergy ? 1500 : 1.01L * tSat;
    steps = IterateSecant(
        tSat, t1, [&](Extended trial) { return value - VapourProperty(kind, p, trial); }, t, f, PairLoop,
        THoldTemperature{});
    if (!Solved(steps, f)) return Fail(ErrPropertyNotConverged);
    ErrorCode = 0;
    st = Vapour(p, t, kind, value);
    return AcceptVapour(st);
}

// One of h, u, s, v with the quality: the temperature whose wet state has it.
bool SolvePropertyAndX(int32_t kind, Extended value, Extended x, TWaterState& st) {
    if (x < 0 || x > 1) return Fail(ErrQualityRange);
    auto residual = [&](Extended t) {
        const TSaturation sat = SaturationAt(t, WaterSaturationPressure(t));
        return value - (sat.Liquid(kind) + x * (sat.Vapour(kind) - sat.Liquid(kind)));
    };
    Extended t, f;
    const int32_t steps = IterateSecant(100, 101, residual, t, f, PairLoop, THoldTemperature{});
    // A solution past the critical point is no wet state.
    if (!Solved(steps, f) || t > Tc) return Fail(ErrPropertyNotConverged);
    st = TwoPhase(t, WaterSaturationPressure(t), piQuality, x);
    KeepGiven(st, kind, value);
    if (kind == piIntEnergy) st.h = value + C * st.P * st.v;
    if (kind == piEnthalpy) st.u = value - C * st.P * st.v;
    return ErrorCode <= 0;
}

// h (or u), s, v pairs: the wet state is tried first, iterating P on the difference
// of the qualities that the two properties give at Tsat(P).
bool SolveWetPair(int32_t kind1, Extended value1, int32_t kind2, Extended value2, Extended p1Start,
                  TWaterState& st, Extended& lastButOne) {
    Extended quality = 0;
    auto residual = [&](Extended p) {
        const Extended t = WaterSatTemperature(p);
        const TSaturation sat = SaturationAt(t, p);
        const Extended x2 = sat.QualityOf(kind2, value2);
        Extended x1;
        if (kind1 == piIntEnergy) {
            // u given: h = u + c P v with v from the other property's quality.
            const Extended v = sat.vf + x2 * (sat.vg - sat.vf);
            x1 = sat.QualityOf(piEnthalpy, value1 + C * p * v);
        } else {
            x1 = sat.QualityOf(kind1, value1);
        }
        quality = (x1 + x2) / 2;
        return x1 - x2;
    };
    Extended p, f;
    Extended previous = 100;
    auto hold = [&](Extended trial, int32_t, Extended prev) {
        previous = prev;
        return std::max(trial, Extended(0.001L));
    };
    const int32_t steps = IterateSecant(100, p1Start, residual, p, f, PairLoop, hold);
    lastButOne = previous;
    if (Solved(steps, f) && quality >= 0 && quality <= 1 && p <= Pc) {
        const Extended t = WaterSatTemperature(p);
        // Qualities that agree within the tolerance may still miss a property whose
        // liquid and vapour values lie far apart: both must be met.
        const TSaturation sat = SaturationAt(t, p);
        const Extended v = sat.vf + quality * (sat.vg - sat.vf);
        auto meets = [&](int32_t kind, Extended value) {
            const Extended found = kind == piIntEnergy
                                       ? sat.hf + quality * (sat.hg - sat.hf) - C * p * v
                                       : sat.Liquid(kind) + quality * (sat.Vapour(kind) - sat.Liquid(kind));
            return std::fabs(found - value) <= 1e-5L * std::fabs(value) + 1e-7L;
        };
        if (!meets(kind1, value1) || !meets(kind2, value2)) {
            ErrorCode = 0;
            return false;
        }
        st = TwoPhase(t, p, piQuality, quality);
        KeepGiven(st, kind1, value1);
        KeepGiven(st, kind2, value2);
        if (kind1 == piIntEnergy) st.h = value1 + C * p * st.v;
        if (kind1 == piEnthalpy) st.u = value1 - C * p * st.v;
        return ErrorCode <= 0;
    }
    ErrorCode = 0;
    return false;
}

// The compressed liquid of this model has the saturated liquid's entropy at its
// temperature and h = hf(T) + c (P - Psat(T)) vf(T): s fixes T, and h then P. False
// (no error) when no liquid at or above its vapour pressure has them.
bool LiquidOfEnthalpyAndS(Extended h, Extended s, TWaterState& st) {
    Extended t, f;
    const int32_t steps = IterateSecant(
        100, 200, [&](Extended trial) { return s - SatLiquidEntropy(trial); }, t, f, PairLoop, THoldTemperature{});
    if (!Solved(steps, f) || !(t < Tc)) {
        ErrorCode = 0;
        return false;
    }
    const Extended pSat = WaterSaturationPressure(t);
    const Extended p = pSat + (h - SatLiquidEnthalpy(t)) / (C * SatLiquidVolume(t));
    // Beyond the model's 350 atm the pair is a vapour's (or no state of the model).
    if (ErrorCode > 0 || !(p >= pSat && p <= 350 * 14.696L)) {
        ErrorCode = 0;
        return false;
    }
    st = LiquidAt(p, t, piEnthalpy, h);
    st.s = s;
    return ErrorCode <= 0;
}

// h or u with s.
bool SolveEnergyAndS(int32_t kind, Extended value, Extended s, TWaterState& st) {
    Extended lastButOne;
    if (SolveWetPair(kind, value, piEntropy, s, 105, st, lastButOne)) return true;
    // Superheated vapour: the pressure at which the vapour of entropy s has the
    // given h (u gives h through the vapour volume at the last temperature).
    Extended h = kind == piIntEnergy ? value + 60 : value;
    auto residual = [&](Extended p) {
        if (kind == piIntEnergy) {
            const Extended t = VaporTemperatureFromH(p, h);
            h = value + C * p * VaporVolume(p, t);
        }
        return h - VaporEnthalpyFromS(s, p);
    };
    Extended p, f;
    const int32_t steps = IterateSecant(100, 105, residual, p, f, PairLoop, THoldPressure{0.001L});
    if (Solved(steps, f)) {
        const Extended t = VaporTemperatureFromH(p, h);
        if (ErrorCode <= 0) {
            st = Vapour(p, t, kind, value);
            st.s = s;
            if (AcceptVapour(st)) return true;
        }
    }
    ErrorCode = 0;
    // No vapour has them: the liquid (the model's own liquid may hold a second state
    // of the same h and s as a gas above the critical temperature, which comes first).
    // With u the liquid's pressure is not fixed: its u is that of the saturated liquid.
    if (kind == piEnthalpy && LiquidOfEnthalpyAndS(value, s, st)) return true;
    return Fail(ErrInconsistentWithS);
}

// h, u or s with v.
bool SolvePropertyAndV(int32_t kind, Extended value, Extended v, TWaterState& st) {
    if (v <= 0) return Fail(ErrPropertyNotConverged);
    Extended lastButOne = 100;
    if (SolveWetPair(kind, value, piVolume, v, kind == piEntropy ? 101 : 105, st, lastButOne)) return true;
    auto temperatureAt = [&](Extended p) {
        if (kind == piEntropy) return VaporTemperatureFromH(p, VaporEnthalpyFromS(value, p));
        const Extended h = kind == piIntEnergy ? value + C * p * v : value;
        return VaporTemperatureFromH(p, h);
    };
    const Extended p0 = kind == piEntropy ? 100 : lastButOne;
    const Extended p1 = kind == piEntropy ? 101 : 1.01L * lastButOne;
    Extended p, f;
    const int32_t steps = IterateSecant(
        p0, p1, [&](Extended trial) { return v - VaporVolume(trial, temperatureAt(trial)); }, p, f, PairLoop,
        THoldPressure{0.001L});
    if (!Solved(steps, f)) return Fail(ErrPropertyNotConverged);
    const Extended t = temperatureAt(p);
    if (ErrorCode > 0) return false;
    st = Vapour(p, t, kind, value);
    st.v = v;
    return AcceptVapour(st);
}

bool SolveTAndPair(Extended t, Extended p, TWaterState& st) { return SolveTP(t, p, st); }

bool SolveTwoProperties(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TWaterState& st) {
    if (kind2 == piEntropy) return SolveEnergyAndS(kind1, value1, value2, st);
    return SolvePropertyAndV(kind1, value1, value2, st);
}

constexpr TPairSolvers WaterSolvers{SolveTAndPair,     SolveTX,           SolveTAndProperty, SolvePX,
                                    SolvePAndProperty, SolvePropertyAndX, SolveTwoProperties};

Extended CacheValueOfKind(int32_t kind) { return SteamStateCache[kind]; }

constexpr Extended WaterHighestPressureAtm = 350;

// A pressure in the user's units in standard atmospheres.
Extended WaterPressureInAtm(Extended p) {
    if (IsEnglishUnits()) return UnitSettings.PressureUnit == 1 ? p : p / 14.696L;
    return UnitSettings.PressureUnit == 1 ? p / 1.01325L : p / 101.325L;
}

}  // namespace

bool SolveWaterPairEnglish(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TFluidState& state) {
    OrderInputs(kind1, value1, kind2, value2);
    return DispatchPair(WaterSolvers, kind1, value1, kind2, value2, state) && ErrorCode <= 0;
}

bool DispatchPair(const TPairSolvers& solvers, int32_t kind1, Extended value1, int32_t kind2, Extended value2,
                  TFluidState& st) {
    if (kind1 == piTemperature) {
        if (kind2 == piPressure) return solvers.TemperaturePressure(value1, value2, st);
        if (kind2 == piQuality) return solvers.TemperatureQuality(value1, value2, st);
        return solvers.TemperatureProperty(value1, kind2, value2, st);
    }
    if (kind1 == piPressure) {
        if (kind2 == piQuality) return solvers.PressureQuality(value1, value2, st);
        return solvers.PressureProperty(value1, kind2, value2, st);
    }
    if (kind2 == piQuality) return solvers.PropertyQuality(kind1, value1, value2, st);
    if (kind1 == piEnthalpy && kind2 == piIntEnergy) return Fail(ErrEnthalpyAndEnergy);
    return solvers.TwoProperties(kind1, value1, kind2, value2, st);
}

void StoreWaterState(const Extended (&values)[6], Extended x, int32_t kind1, Extended given1, int32_t kind2,
                     Extended given2, Extended validity) {
    for (int k = 0; k < 6; ++k) SteamStateCache[k + 1] = values[k];
    SteamStateCache[7] = x;
    SteamStateCache[kind1] = given1;
    SteamStateCache[kind2] = given2;
    SteamStateCache[WaterCacheValidity] = validity;
}

void ClearWaterStateAfterFailure() {
    for (int k = 1; k <= WaterCacheValidity; ++k) SteamStateCache[k] = 999;
}

bool AcceptWaterInputs(int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2) {
    if (numInputs != 2) ErrorCode = ErrTwoInputs;
    else if (kind1 == kind2) ErrorCode = ErrSameInputs;
    else if (wanted == kind1 || wanted == kind2) ErrorCode = ErrInputIsWanted;
    // Humidity inputs reach a water object only through a substance named at run time.
    else if (kind1 < piTemperature || kind1 > piQuality || kind2 < piTemperature || kind2 > piQuality)
        ErrorCode = ErrNoCorrelation;
    return ErrorCode <= 0;
}

bool WaterCacheMatches(Extended validity, Extended value1, Extended value2, int32_t kind1, int32_t kind2) {
    if (SteamStateCache[WaterCacheValidity] != validity) return false;
    if (kind1 == piTemperature && kind2 == piPressure) return false;
    return std::fabs(value1 - CacheValueOfKind(kind1)) <= 1e-9L &&
           std::fabs(value2 - CacheValueOfKind(kind2)) <= 1e-9L;
}

void SolveWaterState(bool checking, int32_t numInputs, int32_t wanted, Extended value1, Extended value2,
                     int32_t kind1, int32_t kind2) {
    const int32_t remembered = ErrorCode;
    ErrorCode = 0;
    if (!AcceptWaterInputs(numInputs, wanted, kind1, kind2) || checking) return;
    if (!RaiseIfFault(InputValuesFault(kind1, value1, kind2, value2, "Water"))) {
        ClearWaterStateAfterFailure();
        SteamStateCache[WaterCacheValidity] = 0;
        if (remembered > 0) ErrorCode = remembered;
        return;
    }
    OrderInputs(kind1, value1, kind2, value2);
    // A pending error with the inputs of the cached state: nothing to recompute.
    if (remembered > 0 && WaterCacheMatches(WaterCacheWaterState, value1, value2, kind1, kind2)) {
        ErrorCode = remembered;
        return;
    }
    const Extended given1 = value1, given2 = value2;
    ConvertInputToEnglish(-kind1, value1, WaterMolarMass);
    if (ErrorCode <= 0) ConvertInputToEnglish(-kind2, value2, WaterMolarMass);
    TWaterState st;
    if (ErrorCode <= 0 && DispatchPair(WaterSolvers, kind1, value1, kind2, value2, st) && ErrorCode <= 0 &&
        !IsFiniteState(st)) {
        ErrorCode = ErrPropertyNotConverged;
    }
    if (ErrorCode > 0) {
        ClearWaterStateAfterFailure();
        SteamStateCache[WaterCacheValidity] = 0;
    } else {
        Extended values[6] = {st.T, st.P, st.h, st.u, st.s, st.v};
        for (int k = 0; k < 6; ++k) ConvertOutputFromEnglish(-(k + 1), values[k], WaterMolarMass);
        StoreWaterState(values, st.x, kind1, given1, kind2, given2, WaterCacheWaterState);
        // The correlations were fitted up to 350 atm, the limit the message names:
        // 35,463.75 kPa, 354.6375 bar or 5,143.6 psia.
        if (WaterPressureInAtm(values[1]) > WaterHighestPressureAtm * (1 + 1e-12L))
            ErrorCode = ErrWaterPressureTooHigh;
    }
    if (remembered > 0) ErrorCode = remembered;
}

}  // namespace qel
