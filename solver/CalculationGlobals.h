// State of the running calculation that the dispatcher, the block driver, Solve
// Table, min/max and the progress display share. Kept apart so that each of them
// can include it without pulling in the others.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/Types.h"
#include "solver/MinMaxSettings.h"

namespace qel {

// Tick counts (ms) of the start and the end of the last calculation.
extern uint32_t CalcStartTick;
extern uint32_t CalcStopTick;
// 1 only while a macro runs from the Macro window (not from a macro file).
extern uint8_t MacroExecuting;
// What the min/max run under way (or the last one) has found: the optimiser sets it
// up at the start of each run; the progress display and the solve's summary read it.
struct TMinMaxRun {
    int32_t FunctionCalls = 0;        // model solves of the run
    Extended Sign = 1;                // +1 minimising, -1 maximising
    Extended BestValue = BlankValue;  // the smallest signed objective met so far
    // The independent variables' values at BestValue.
    std::array<Extended, MaxIndependentVariables> BestPoint{};
    // Set when the run stopped at its function-call limit because the user did not
    // double it: its best point stands, but it may not be the optimum.
    uint8_t StoppedAtLimit = 0;
};
extern TMinMaxRun MinMaxRun;

// Back to the values at program start (tests use it).
void ResetCalculationGlobals();

// True once the running calculation has taken longer than the stop criteria's
// time limit (counted from CalcStartTick).
bool CalculationTimeExceeded();

}  // namespace qel
