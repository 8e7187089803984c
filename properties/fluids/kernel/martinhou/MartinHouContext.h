// The current fluid of a Martin-Hou evaluation and its outcome. The kernel keeps no
// state of its own: every routine reads the fluid from the context and reports a
// failure only through its status, which the caller maps onto its own messages.
#pragma once
#include <limits>
#include <cstdint>

namespace qel::martinhou {

using Real = long double;

// What a search answers when it finds no state.
inline constexpr Real NoValue = std::numeric_limits<Real>::quiet_NaN();

// Outcome of a kernel routine; Ok = 0, every failure > 0.
enum TMartinHouStatus : int32_t {
    mhOk = 0,
    mhNotConverged,        // an iteration did not converge, or T <= 0
    mhCancelled,           // the cancel callback asked to stop
    mhLogOfNonPositive,
    mhSqrtOfNegative,
    mhExpOverflow,
    mhQualityRange,        // quality outside 0 to 1
    mhAboveCritical,       // a two-phase pair above the critical point
    mhAtSaturation,        // (T, P) of a pure fluid at its saturation pressure
    mhNoCorrelation,       // the pair (h, u)
    mhNegativePressure,    // (P, h) or (P, s) with P < 0
    mhNearCritical,        // next to the critical point where neither the liquid nor the equation holds
    mhNearCriticalLiquid,  // a compressed liquid next to Tc too far above its saturation pressure
    mhTwoStates,           // the inputs belong to two states (of a liquid, or one each side above Pc)
    mhOtherRoot,           // the inputs give a root of the equation that is not its state at that (T, P)
    mhBeyondSaturatedEnd,  // a blend's liquid or wet state above the end of its saturated states
};

// The states the caller answers above the critical pressure (R, psia): the compressed
// liquid up to LiquidEnd (beyond it only close to its saturation pressure), the
// equation of state from EquationFrom where its reduced density vc/v is at most
// DensityMax, nothing between; TMin, TMax and PMax bound the search for a state
// there. Next to the critical point, above Pc and below it, the equation's states
// hold only where its isotherm is steep: its reduced slope (MartinHouNearCritical.h)
// at least StiffnessMin. The specific heat (and with it cp/cv) of the equation's
// states is answered where that slope is at least SpecHeatStiffnessMin and vc/v at
// most SpecHeatDensityMax (0: no such limit). EquationFrom = 0: no limits, every
// routine as it is (the kernel's own tests).
struct TMartinHouAboveCriticalGrid;
struct TMartinHouAboveCriticalLimits {
    Real LiquidEnd = 0, EquationFrom = 0, DensityMax = 0, TMin = 0, TMax = 0, PMax = 0;
    Real StiffnessMin = 0, SpecHeatStiffnessMin = 0, SpecHeatDensityMax = 0;
    // A blend's saturated and two-phase states end here (R407C at 340 K; 0: none): at a
    // pressure whose bubble temperature lies beyond, a value a liquid below it has is
    // that liquid's.
    Real SaturatedEnd = 0;
    // The states on a grid over both sides, kept by the caller (MartinHouAboveCritical.h);
    // null: searches build their own.
    const TMartinHouAboveCriticalGrid* Grid = nullptr;
    // The fluid's acentric factor (MartinHouCompressedLiquid.h) where the caller keeps it;
    // below -1: computed when needed.
    Real AcentricFactor = -2;
    // T lies past the liquid's end, by more than the searches' tolerance: a state found
    // from (P, h) or (P, s) of a liquid at the end itself lands a hair beyond it (R141b
    // at 0.945 Tc was answered from (T, P) and refused from (P, s)).
    Real LiquidEndReached() const { return LiquidEnd * (1 + 1e-5L); }
    bool PastLiquidEnd(Real T) const { return T > LiquidEndReached(); }
    bool Set() const { return EquationFrom > 0; }
};

// What a refusal concerns, for its message (R, psia): the pressure of a state without
// one next to the critical point and, where it is known, a temperature at that
// pressure without one (0: just above the liquid's end); the temperature and the
// highest pressure of a near-critical liquid; the two states (T, P) of inputs that
// belong to two.
struct TMartinHouRefusal {
    Real P = 0, T = 0, T1 = 0, P1 = 0, T2 = 0, P2 = 0;
};

// Element numbers of the coefficient record read by the kernel.
inline constexpr int mhGasConstant = 14, mhCoVolume = 15, mhK = 31, mhAlpha = 32, mhCPrime = 33, mhCvA = 34,
                     mhX = 39, mhY = 40, mhPc = 41, mhTc = 42, mhVc = 43, mhBlendIndicator = 45, mhW1 = 48,
                     mhG0 = 56, mhL0 = 57;
// Elements 0..65 are the equation-of-state and saturation data.
inline constexpr int MartinHouCurrentElements = 66;

struct TMartinHouContext {
    int32_t DataSet = 0;              // 1..8 common-logarithm vapour pressure, else natural
    const double* C = nullptr;        // elements 0..65 of the fluid's record
    int32_t Status = mhOk;
    bool Aborted = false;             // set once the cancel callback said so
    // Asked once per iteration step; true stops every iteration with mhCancelled.
    bool (*Cancel)(void* argument) = nullptr;
    void* CancelArgument = nullptr;
    TMartinHouAboveCriticalLimits AboveCritical;
    TMartinHouRefusal Refusal;
    Real AcentricFactor = -2;         // below -1 until computed (MartinHouAcentricFactor)

    Real c(int element) const { return C[element]; }
    Real Tc() const { return C[mhTc]; }
    bool Failed() const { return Status > mhOk; }
    void Fail(int32_t status) { Status = status; }
    // A search's own failure is none of the call's: only a cancel stays.
    void ClearFailure() {
        if (Status != mhCancelled) Status = mhOk;
    }
    // The record's own blend mark (the residuals of the quality pairs test it).
    bool RecordIsBlend() const { return C[mhBlendIndicator] > 0.001; }
    // One step of an iteration: polls the callback (every 16th step: a step takes
    // microseconds, and asking the clock each time cost a tenth of a search); a pending
    // cancel fails the step.
    void Poll() {
        if (!Aborted && Cancel && PollCount++ % 16 == 0 && Cancel(CancelArgument)) Aborted = true;
        if (Aborted) Status = mhCancelled;
    }
    uint32_t PollCount = 0;
};

}  // namespace qel::martinhou
