/*
 * Defines the shared calculation state with its start values and tests the elapsed time against
 * the limit.
 */
#include "solver/CalculationGlobals.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"

namespace qel {

uint32_t CalcStartTick = 0;
uint32_t CalcStopTick = 0;
uint8_t MacroExecuting = 0;
TMinMaxRun MinMaxRun;

void ResetCalculationGlobals() {
    CalcStartTick = CalcStopTick = 0;
    MacroExecuting = 0;
    MinMaxRun = TMinMaxRun{};
}

bool CalculationTimeExceeded() {
    // Unsigned subtraction survives a tick wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
    const uint32_t elapsedMs = platform::Ticks().TickCount() - CalcStartTick;
    return static_cast<Extended>(elapsedMs) / 1000 > StopCriteria.MaxElapsedTime;
}

}  // namespace qel
