// The pass that runs before the block structure is built: every equation with exactly
// one unknown is solved on its own by a safeguarded secant iteration, its variable
// becomes fixed, and the pass repeats until nothing more can be solved this way. A
// variable solved here also takes units from its defining equation when it has none
// of its own.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"
#include "core/errors/MessageIds.h"
#include "solver/newton/BlockSolver.h"

namespace qel {

// The block number of an equation the compiler's constant shortcut settled.
inline constexpr int32_t ShortcutBlockNumber = -32766;
// Retries from random starting points after a failed attempt.
inline constexpr int32_t SingleUnknownRetries = 8;

// Solves CurrentModule's single-unknown equations until a pass solves nothing. Leaves
// ErrorCode at the first error with the failing equation in LastEquation; an abort
// gives ErrCancelled with no equation. The control gives the stop criteria, the
// observer asked whether to stop, and whether fixed variables count as unknowns.
void SolveSingleUnknownPass(const TSolveControl& control);

// One attempt on one equation. solved stays false when the equation is left alone
// (more than one unknown, a guess taken from another variable, ...) or on an error.
// blockCounter is lowered by one for every attempt that starts iterating; the
// equation takes it as its block number. randomStart 0 starts from the guess, n > 0
// from the n-th random point drawn from the equation's text.
void SolveForSingleUnknown(TEquationRecord* equation, int32_t& blockCounter, bool& solved, int32_t randomStart,
                           const TSolveControl& control);

}  // namespace qel
