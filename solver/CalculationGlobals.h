// State of the running calculation that the dispatcher, the block driver, Solve
// Table, min/max and the progress display share. Kept apart so that each of them
// can include it without pulling in the others.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

// Tick counts (ms) of the start and the end of the last calculation.
extern uint32_t CalcStartTick;
extern uint32_t CalcStopTick;
// 1 only while a macro runs from the Macro window (not from a macro file).
extern uint8_t MacroExecuting;
// Min/max: model solves of the current run, +1 minimising or -1 maximising, and the
// smallest signed objective met so far (BlankValue before the first).
extern int32_t MinMaxFunctionCalls;
extern Extended MinMaxSign;
extern Extended MinMaxBestValue;

// Back to the values at program start (tests use it).
void ResetCalculationGlobals();

// True once the running calculation has taken longer than the stop criteria's
// time limit (counted from CalcStartTick).
bool CalculationTimeExceeded();

}  // namespace qel
