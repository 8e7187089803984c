#include "solver/CalculationGlobals.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"

namespace qel {

uint32_t CalcStartTick = 0;
uint32_t CalcStopTick = 0;
uint8_t MacroExecuting = 0;
int32_t MinMaxFunctionCalls = 0;
Extended MinMaxSign = 1;
Extended MinMaxBestValue = BlankValue;

void ResetCalculationGlobals() {
    CalcStartTick = CalcStopTick = 0;
    MacroExecuting = 0;
    MinMaxFunctionCalls = 0;
    MinMaxSign = 1;
    MinMaxBestValue = BlankValue;
}

bool CalculationTimeExceeded() {
    const uint32_t elapsedMs = platform::Ticks().TickCount() - CalcStartTick;
    return static_cast<Extended>(elapsedMs) / 1000 > StopCriteria.MaxElapsedTime;
}

}  // namespace qel
