/*
 * Holds the program-wide run state and presents three of its flags as one calculation mode.
 * Setting a mode writes all three flags, reading it ranks them, and the scope object saves the raw
 * flags, sets a mode and puts them back on exit. All of it is plain global state without locking,
 * so nested scopes must end in reverse order.
 */
#include "core/base/RunState.h"

namespace qel {

uint8_t DocumentSaved = 1;
uint8_t CheckOnly = 0;
uint8_t QuietCheck = 0;
uint8_t LoadingFile = 0;
uint8_t AutomationRun = 0;
uint8_t Distributable = 0;
uint8_t DiagramUpdating = 0;
uint8_t CheckingForNewTable = 0;
uint8_t CalcFromDiagram = 0;
uint8_t MinMaxMode = 0;
uint8_t UncertaintyMode = 0;
uint8_t UncertaintyTableMode = 0;
uint8_t AbortRequested = 0;
uint8_t DisposeLibraries = 0;
int32_t CurrentRun = 0;
int32_t FirstRun = 0;
int32_t LastRun = 0;
uint8_t SolutionAvailable = 0;
uint8_t EquationsCompiled = 0;
uint8_t MacroRecording = 0;
uint8_t PropertyFunctionsUsed = 0;
uint8_t ConvertPropertyUnits = 0;
int32_t CurrentRoutine = 0;
int32_t DegreesOfFreedom = 0;
uint8_t ValuesComputed = 0;
uint32_t ProgressTick = 0;

void ResetRunState() {
    DocumentSaved = 1;
    CheckOnly = QuietCheck = LoadingFile = AutomationRun = Distributable = 0;
    DiagramUpdating = CheckingForNewTable = CalcFromDiagram = MinMaxMode = UncertaintyMode = UncertaintyTableMode = 0;
    AbortRequested = DisposeLibraries = 0;
    CurrentRun = FirstRun = LastRun = 0;
    SolutionAvailable = EquationsCompiled = MacroRecording = 0;
    PropertyFunctionsUsed = ConvertPropertyUnits = 0;
    CurrentRoutine = 0;
    DegreesOfFreedom = 0;
    ValuesComputed = 0;
}

// The table flag is tested first because table mode also sets UncertaintyMode; in the other order
// it would read as Uncertainty.
TCalculationMode CalculationMode() {
    if (UncertaintyTableMode) return TCalculationMode::UncertaintyTable;
    if (UncertaintyMode) return TCalculationMode::Uncertainty;
    if (MinMaxMode) return TCalculationMode::MinMax;
    return TCalculationMode::Plain;
}

void SetCalculationMode(TCalculationMode mode) {
    MinMaxMode = mode == TCalculationMode::MinMax ? 1 : 0;
    UncertaintyMode = mode == TCalculationMode::Uncertainty || mode == TCalculationMode::UncertaintyTable ? 1 : 0;
    UncertaintyTableMode = mode == TCalculationMode::UncertaintyTable ? 1 : 0;
}

void SetMinMaxMode(bool on) { MinMaxMode = on ? 1 : 0; }

// Saves the raw flags, not a mode: SetMinMaxMode can leave MinMaxMode and UncertaintyMode both 1,
// which no single mode could restore.
TCalculationModeScope::TCalculationModeScope(TCalculationMode mode)
    : minMax_(MinMaxMode), uncertainty_(UncertaintyMode), uncertaintyTable_(UncertaintyTableMode) {
    SetCalculationMode(mode);
    setMinMax_ = MinMaxMode;
    setUncertainty_ = UncertaintyMode;
    setUncertaintyTable_ = UncertaintyTableMode;
}

TCalculationModeScope::~TCalculationModeScope() {
    // A flag that differs from what the constructor set means another choice was made meanwhile:
    // after MinMax (1, 0, 0), SetMinMaxMode(false) gives 0, so nothing is restored.
    if (MinMaxMode != setMinMax_ || UncertaintyMode != setUncertainty_ || UncertaintyTableMode != setUncertaintyTable_)
        return;
    MinMaxMode = minMax_;
    UncertaintyMode = uncertainty_;
    UncertaintyTableMode = uncertaintyTable_;
}

}  // namespace qel
