// States above the critical pressure. Below the liquid's end (0.95 Tc) the compressed
// liquid holds (MartinHouCompressedLiquid.h); above Tc the equation of state, but only
// where its isotherm passes the pressures above Pc once, and only as dense as the
// fluid's equation was found to hold (its reduced density vc/v at most DensityMax of
// the limits: R407C's volume was 19 to 23 % too large just above Tc at 2 to 3 Pc).
// Between the two sides the model has no state, and a state asked for there is
// refused (mhNearCritical) rather than taken from either side; inputs that belong to
// a state on each side are refused too (mhTwoStates), naming both.
#pragma once
#include <cstdint>
#include <vector>
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

// The states on a grid over each side above Pc (nodes i = 0..Temperatures - 1 in T,
// j = 0..Pressures - 1 in ln P, at i * Pressures + j): the liquid's from TMin to its end,
// the equation's from the single-root temperature to TMax (beyond its density limit
// too; a node without a state has T = 0). Built once per fluid by the caller and kept
// with its limits, it tells the searches with two values where to start, and whether
// a side holds such a state at all.
struct TMartinHouAboveCriticalGrid {
    static constexpr int Temperatures = 25, Pressures = 13;
    std::vector<TMartinHouStateValues> Liquid, Equation;
    // The lowest and highest h, u, s and v (kinds 3 to 6) of each side's nodes, so that
    // a value beyond them passes that side by at once.
    struct TSpan {
        Real low[7], high[7];
    } LiquidSpan{}, EquationSpan{};
};
void MartinHouBuildAboveCriticalGrid(TMartinHouContext& k, TMartinHouAboveCriticalGrid& grid);

// mhTwoStates naming the two states.
void MartinHouRefuseTwoStates(TMartinHouContext& k, const TMartinHouStateValues& a, const TMartinHouStateValues& b);

// The lowest temperature (R) from which, up to TMax, every isotherm of the equation of
// state falls steadily from Pc to PMax, so that its one root there moves without a
// jump; a value above TMax where there is none (R410A's isotherms have a loop up to
// 1.5 Tc). Slow (a scan of at most 401 isotherms): callers keep it per fluid.
Real MartinHouSingleRootTemperature(TMartinHouContext& k, Real TMax, Real PMax);

// True where the caller's limits are set and P lies above Pc: the state of a pair
// with P is then that of MartinHouStateAboveCriticalAt.
bool MartinHouAboveCriticalPressure(const TMartinHouContext& k, Real P);

// The state at (T, P) with P above Pc, by the limits of the context: the compressed
// liquid up to the liquid's end, the equation's root where it holds, mhNearCritical
// between them.
void MartinHouStateAboveCritical(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st);

// The state at P above Pc whose value of kind (h, u, s or v) is value: on the liquid's
// side or the equation's; on both, mhTwoStates; in between, mhNearCritical.
void MartinHouStateAboveCriticalAt(TMartinHouContext& k, bool blend, Real P, int32_t kind, Real value,
                                   TMartinHouStateValues& st);

// After a pair routine: a liquid next to Tc too far above its saturation pressure is
// refused (mhNearCriticalLiquid), a state above Pc outside both sides too
// (mhNearCritical). Inputs other than T with P, x or h with u are looked for above Pc
// as well (for T above Tc along its isotherm, without T or P on both sides): where
// that finds a state other than the routine's, both are named (mhTwoStates); where the
// routine found none, or one that does not give its inputs back, that state is the
// answer. The inputs are the routine's, kind1 < kind2, in English units.
void MartinHouHoldAboveCritical(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2,
                                Real value2, TMartinHouStateValues& st);

// After the routines above: a single-phase state found from inputs other than T with P
// is answered only where (T, P) answers it. Where (T, P) is refused there, so are the
// inputs (the same refusal); where (T, P) answers another state (a root of the
// equation's loop next to the critical point, which R410A's isotherms have up to 1.5 Tc),
// mhOtherRoot names that (T, P). Only from 0.9 Tc, where (T, P) refuses states.
void MartinHouHoldAsTP(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                       TMartinHouStateValues& st);

}  // namespace qel::martinhou
