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

// Sets a run-state value while the scope lives and gives the value it had back when
// the scope ends, on every way out (a return, an error, an exception). The run-state
// values above that say what a calculation is doing (CheckOnly, CurrentRun, ...) are
// set this way, apart from the places that own them, which say so where they set one.
template <typename T>
class TRunStateScope {
public:
    TRunStateScope(T& state, T value) : state_(state), saved_(state) { state_ = value; }
    ~TRunStateScope() { state_ = saved_; }
    TRunStateScope(const TRunStateScope&) = delete;
    TRunStateScope& operator=(const TRunStateScope&) = delete;
    // A new value for the rest of the scope (the run of a table moves on).
    void Set(T value) { state_ = value; }
    // The value the scope found and gives back.
    T Saved() const { return saved_; }

private:
    T& state_;
    T saved_;
};
using TRunFlagScope = TRunStateScope<uint8_t>;
using TRunNumberScope = TRunStateScope<int32_t>;

// The kind of calculation the model's values come from, as the flags MinMaxMode,
// UncertaintyMode and UncertaintyTableMode tell it to the windows, dialogs and the
// check summary that read them.
enum class TCalculationMode : uint8_t { Plain, MinMax, Uncertainty, UncertaintyTable };
TCalculationMode CalculationMode();
// The calculation commands choose the mode here and it stays after them (the
// Parametric table shows each run's uncertainty while the table mode stays); this is
// the one place that writes the three flags outside TCalculationModeScope and the
// reset to the program's start.
void SetCalculationMode(TCalculationMode mode);
// MinMaxMode alone, for the Find Minimum or Maximum dialog, which sets it on OK and
// clears it on Cancel or when the search cannot start.
void SetMinMaxMode(bool on);

// The mode while the scope lives; the one before comes back afterwards, unless the
// calculation itself chose another meanwhile (the Find Minimum or Maximum dialog's
// Cancel ends the Min/Max mode for good).
class TCalculationModeScope {
public:
    explicit TCalculationModeScope(TCalculationMode mode);
    ~TCalculationModeScope();
    TCalculationModeScope(const TCalculationModeScope&) = delete;
    TCalculationModeScope& operator=(const TCalculationModeScope&) = delete;

private:
    uint8_t minMax_, uncertainty_, uncertaintyTable_;
    uint8_t setMinMax_, setUncertainty_, setUncertaintyTable_;
};

}  // namespace qel
