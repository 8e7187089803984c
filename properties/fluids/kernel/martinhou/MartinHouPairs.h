// The state of the current Martin-Hou fluid from any two of T, P, h, u, s, v, x
// (kinds 1 to 7), in English units.
#pragma once
#include <cstdint>
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

inline constexpr int32_t mhT = 1, mhP = 2, mhH = 3, mhU = 4, mhS = 5, mhV = 6, mhXq = 7;

// The value of a kind in a state.
inline Real MartinHouValueOfKind(const TMartinHouStateValues& st, int32_t kind) {
    switch (kind) {
    case mhT: return st.T;
    case mhP: return st.P;
    case mhH: return st.h;
    case mhU: return st.u;
    case mhS: return st.s;
    case mhV: return st.v;
    default: return st.x;
    }
}

// The size of a kind's values (English units), against which a difference in them is
// measured: Tc, Pc, the energy R Tc, R, vc.
inline Real MartinHouSizeOfKind(const TMartinHouContext& k, int32_t kind) {
    const Real energy = MartinHouJ * k.c(mhGasConstant);
    switch (kind) {
    case mhT: return k.Tc();
    case mhP: return k.c(mhPc);
    case mhH:
    case mhU: return energy * k.Tc();
    case mhS: return energy;
    default: return k.c(mhVc);
    }
}

// Two states found for the same inputs are one where they agree to the searches'
// tolerance.
inline bool MartinHouSameState(const TMartinHouStateValues& a, const TMartinHouStateValues& b) {
    return std::fabs(a.T - b.T) <= 1e-5L * a.T && std::fabs(a.P - b.P) <= 1e-4L * a.P;
}

// Solves the pair (kind1 < kind2) into state; on failure the status is set and the
// state is of no use. blend selects the bubble/dew paths of a zeotropic blend.
void SolveMartinHouPair(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                        TMartinHouStateValues& state);

// The equation of state's state at (T, v): superheated or supercritical (quality 100).
void MartinHouEquationStateTv(TMartinHouContext& k, Real T, Real v, TMartinHouStateValues& st);

// Pairs with temperature or pressure.
void MartinHouStateTx(TMartinHouContext& k, bool blend, Real T, Real x, TMartinHouStateValues& st);
// A blend's wet state at T below Tc whose value of kind is value, its quality searched on
// the states (T, x) makes; false (no status left) where T has none.
bool MartinHouBlendWetOfValue(TMartinHouContext& k, Real T, int32_t kind, Real value, TMartinHouStateValues& st);
void MartinHouStateTP(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st);
void MartinHouStateTv(TMartinHouContext& k, bool blend, Real T, Real v, TMartinHouStateValues& st);
void MartinHouStateTh(TMartinHouContext& k, bool blend, Real T, Real h, TMartinHouStateValues& st);
void MartinHouStateTu(TMartinHouContext& k, bool blend, Real T, Real u, TMartinHouStateValues& st);
void MartinHouStateTs(TMartinHouContext& k, bool blend, Real T, Real s, TMartinHouStateValues& st);
void MartinHouStatePh(TMartinHouContext& k, bool blend, Real P, Real h, TMartinHouStateValues& st);
void MartinHouStatePu(TMartinHouContext& k, bool blend, Real P, Real u, TMartinHouStateValues& st);
void MartinHouStatePs(TMartinHouContext& k, bool blend, Real P, Real s, TMartinHouStateValues& st);
void MartinHouStatePv(TMartinHouContext& k, bool blend, Real P, Real v, TMartinHouStateValues& st);
void MartinHouStatePx(TMartinHouContext& k, bool blend, Real P, Real x, TMartinHouStateValues& st);

// Pairs without temperature or pressure.
void MartinHouStateVx(TMartinHouContext& k, bool blend, Real v, Real x, TMartinHouStateValues& st);
void MartinHouStateSx(TMartinHouContext& k, bool blend, Real s, Real x, TMartinHouStateValues& st);
void MartinHouStateHx(TMartinHouContext& k, bool blend, Real h, Real x, TMartinHouStateValues& st);
void MartinHouStateUx(TMartinHouContext& k, bool blend, Real u, Real x, TMartinHouStateValues& st);
void MartinHouStateSv(TMartinHouContext& k, bool blend, Real s, Real v, TMartinHouStateValues& st);
// energyIsU: the energy given is u, else h.
void MartinHouStateEs(TMartinHouContext& k, bool blend, bool energyIsU, Real energy, Real s, TMartinHouStateValues& st);
void MartinHouStateEv(TMartinHouContext& k, bool blend, bool energyIsU, Real energy, Real v, TMartinHouStateValues& st);

}  // namespace qel::martinhou
