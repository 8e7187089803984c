// Run-state flags shared by all subsystems; owned by the model core.
#pragma once
#include <cstdint>

namespace qel {

extern uint8_t DocumentSaved;
extern uint8_t CheckOnly;          // compile without solving
extern uint8_t QuietCheck;
extern uint8_t LoadingFile;        // a document, library or include file is being read
extern uint8_t AutomationRun;      // macro from the command line, DDE or a diagram button
extern uint8_t Distributable;      // running from the program's own payload
extern uint8_t DiagramUpdating;
extern uint8_t CheckingForNewTable;  // the model is checked for the New Parametric Table dialog
extern uint8_t CalcFromDiagram;
extern uint8_t MinMaxMode;
extern uint8_t UncertaintyMode;
extern uint8_t UncertaintyTableMode;
extern uint8_t AbortRequested;
extern uint8_t DisposeLibraries;   // set while the program exits
extern int32_t CurrentRun;
extern int32_t FirstRun;
extern int32_t LastRun;
extern uint8_t SolutionAvailable;
extern uint8_t EquationsCompiled;
extern uint8_t MacroRecording;
extern uint8_t PropertyFunctionsUsed;
extern uint8_t ConvertPropertyUnits;
extern int32_t CurrentRoutine;
extern int32_t DegreesOfFreedom;
// A calculation has put values into the variables (they may be the last iteration's).
extern uint8_t ValuesComputed;
// Tick count of the calculation progress display's last redraw.
extern uint32_t ProgressTick;

// Puts every flag back to its value at program start (tests use it).
void ResetRunState();

}  // namespace qel
