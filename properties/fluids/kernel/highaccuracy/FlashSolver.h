// The state of a Helmholtz fluid from any two of T, P, h, u, s, v and the quality x,
// in SI units per unit mass (K, kPa, kJ/kg, kJ/kg-K, m3/kg). Every pair has its own
// routine; they share one state evaluator and one safeguarded secant search.
#pragma once
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

namespace qel::highaccuracy {

// Input and property kinds, numbered as the program numbers them.
enum FlashKind : int { fkT = 1, fkP = 2, fkH = 3, fkU = 4, fkS = 5, fkV = 6, fkX = 7 };

// Quality markers of single-phase states.
inline constexpr Real VapourSideQuality = 100;
inline constexpr Real LiquidSideQuality = -100;

struct FlashResult {
    KernelStatus Status = KernelStatus::Ok;
    Real T = 0, P = 0, h = 0, u = 0, s = 0, v = 0, x = 0;
};

// The state of kinds kindA < kindB (both 1..7) with values a and b. cancel may be
// empty; otherwise it is asked once per search step.
FlashResult FlashPair(const HelmholtzEquation& fluid, int kindA, Real a, int kindB, Real b, const CancelCheck& cancel);

// One step of the safeguarded secant iteration: the next estimate in x, the point
// left behind in xOld and fOld; a fresh bracket on iteration 1.
struct SecantBracket {
    Real XPos = 0, FPos = 0, XNeg = 0, FNeg = 0;
    bool Bisecting = false;
};
void SecantStep(int iteration, Real& x, Real& f, Real& xOld, Real& fOld, SecantBracket& bracket);

}  // namespace qel::highaccuracy
