// A whole water or steam state in a model's own units, and the small operations that
// both models' pair solvers perform on it.
#pragma once
#include <cmath>
#include <cstdint>
#include <utility>
#include "core/functions/FluidObject.h"

namespace qel {

struct TFluidState {
    Extended T = 0, P = 0, h = 0, u = 0, s = 0, v = 0, x = 0;
};

inline Extended ValueOfKind(const TFluidState& st, int32_t kind) {
    switch (kind) {
        case piTemperature: return st.T;
        case piPressure: return st.P;
        case piEnthalpy: return st.h;
        case piIntEnergy: return st.u;
        case piEntropy: return st.s;
        case piVolume: return st.v;
        default: return st.x;
    }
}

// Keeps a given h, u, s or v at its given value (interpolation may round it).
inline void KeepGiven(TFluidState& st, int32_t kind, Extended value) {
    switch (kind) {
        case piEnthalpy: st.h = value; break;
        case piIntEnergy: st.u = value; break;
        case piEntropy: st.s = value; break;
        case piVolume: st.v = value; break;
        default: break;
    }
}

// A state whose values are all numbers.
inline bool IsFiniteState(const TFluidState& st) {
    return std::isfinite(st.T) && std::isfinite(st.P) && std::isfinite(st.h) && std::isfinite(st.u) &&
           std::isfinite(st.s) && std::isfinite(st.v);
}

// The pair solvers take the smaller kind code first.
inline void OrderInputs(int32_t& kind1, Extended& value1, int32_t& kind2, Extended& value2) {
    if (kind1 > kind2) {
        std::swap(kind1, kind2);
        std::swap(value1, value2);
    }
}

// The solvers of one model by the kind of pair they take (kinds in order, smaller
// first); DispatchPair picks one, and refuses h with u (ErrEnthalpyAndEnergy).
struct TPairSolvers {
    bool (*TemperaturePressure)(Extended t, Extended p, TFluidState& st);
    bool (*TemperatureQuality)(Extended t, Extended x, TFluidState& st);
    bool (*TemperatureProperty)(Extended t, int32_t kind, Extended value, TFluidState& st);
    bool (*PressureQuality)(Extended p, Extended x, TFluidState& st);
    bool (*PressureProperty)(Extended p, int32_t kind, Extended value, TFluidState& st);
    bool (*PropertyQuality)(int32_t kind, Extended value, Extended x, TFluidState& st);
    // Two of h, u, s, v.
    bool (*TwoProperties)(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TFluidState& st);
};
bool DispatchPair(const TPairSolvers& solvers, int32_t kind1, Extended value1, int32_t kind2, Extended value2,
                  TFluidState& st);

// Stores a solved state (user units: T, P, h, u, s, v) with its quality and the two
// inputs as given, so that the same inputs find it again, and the validity.
void StoreWaterState(const Extended (&values)[6], Extended x, int32_t kind1, Extended given1, int32_t kind2,
                     Extended given2, Extended validity);
// After a failure no value of the cache may be taken for a state.
void ClearWaterStateAfterFailure();

}  // namespace qel
