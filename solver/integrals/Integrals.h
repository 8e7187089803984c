// The INTEGRAL function at run time. The equation-based form integrates an integrand
// along an integration variable between two limits by the trapezoidal rule, one step
// at each point where the integration-variable loops have solved the blocks, with a
// fixed step or a step that the control below adapts. The table-based form adds one
// trapezoid per run of the Parametric table. Also the registration of a module's
// integration variables in its six integral entries and the data of the Integral
// table, kept free of any window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/IntegralCall.h"
#include "core/model/ModelRecords.h"
#include "core/base/ProgramHooks.h"
#include "core/base/Types.h"
#include "solver/eval/Interpreter.h"
#include "core/errors/MessageIds.h"

namespace qel {

// A module integrates along at most this many variables.
inline constexpr int32_t MaxIntegrationVariables = 6;
// Limits of a later evaluation may differ from the first ones by this much.
inline constexpr Extended IntegralLimitTolerance = 1E-12L;
// The Integral table holds at most this many rows; without an output step of its
// own a variable-step integration gets the default count.
inline constexpr int32_t MaxIntegralTableRows = 5001;
inline constexpr int32_t DefaultIntegralTableRows = 101;

// Registers the integration variables of CurrentModule's equation-based references in
// its entries, in chain order, and numbers the references of each variable (Seq). A
// reference also gives its entry its step mode: without a step of its own the settings'
// steps (VariableStep 1, StepFraction the fixed step or half the largest), with one a
// fixed step (0 and -999). count receives NumIntegrals; the result is the number of
// equation-based references, 0 after ErrTooManyIntegrationVariables (a seventh
// variable).
int32_t AssignIntegrationVariables(int32_t& count);
// The same for a given module (CurrentModule is put back afterwards): the form the
// compile driver and the solve dispatcher call.
void AssignModuleIntegrationVariables(TModuleRecord* module);

// The entry number (1..6) of CurrentModule whose integration variable is variable; 0
// and found false when there is none.
int32_t FindIntegrationEntry(const TIntegralCall& call, int32_t variable, bool& found);
// The entry of a number, nullptr outside 1..NumIntegrals.
TIntegralEntry* IntegralEntryOf(TModuleRecord* module, int32_t number);

// The reference of the equation with that identifier; nullptr when none has it.
TIntegralCall* FindIntegralCall(TEquationRecord* equation, int32_t id);
// A reference about to start a new integration: nothing accumulated, no step done,
// no step-size check under way.
void ClearIntegralCall(TIntegralCall& call);

// The integral from the lower limit (or the first run) to the current point, with FCur
// the integrand there. Table-based: ErrTableIntegralOutsideTable outside a table run
// and ErrTableIntegralColumn (value -999) when the run has no entered value of the
// variable.
Extended IntegralValue(TIntegralCall& call);
// Adds the step just solved to the reference and, for the last reference of a
// variable that follows the settings' variable steps, runs the step-size control:
// a step is checked against the same interval taken in two halves (the first step,
// every CheckInterval steps, and any step whose curvature through the point before
// it says the check would fail); the entry's Redo then asks the loops to step back.
// A step that fails at the smallest step stands, its error kept for the warning.
void CompleteIntegrationStep(TIntegralCall& call);
// Whether the reference is the one that controls the step along its entry's variable.
bool ControlsItsStep(const TIntegralCall& call, const TIntegralEntry& entry);
// Takes the reference back to the start of its last completed step (1) or of the one
// before (2), as the controlling reference orders through the entry's Redo.
void TakeBackSteps(TIntegralCall& call, int32_t steps);
// After a run of a table: every table-based reference of CurrentModule advances.
void CompleteTableIntegralSteps();

// The interpreter's INTEGRAL: sub-code, integrand, variable number, identifier and,
// in the limits form, lower limit, upper limit and step; the result takes the place
// of the sub-code.
void RunIntegralOpcode(TEvaluationFrame& frame, TTokenCode code);

// The Integral table: the values of chosen variables at regular steps of one
// integration variable. Its set-up fills the columns; the integral code sizes it at
// the start of an integration and the loops write its rows.
struct TIntegralTableColumn {
    int32_t Variable = 0;             // index in the module
    std::vector<Extended> Values;     // rows 1..Rows; entry 0 unused
    std::vector<uint8_t> Entered;
    Extended LastValue = BlankValue;  // the last value written (or seen)
};
struct TIntegralTableData {
    bool Exists = false;              // the Integral table window is open
    int32_t Entry = 0;                // the integral entry (1..6) it shows
    int32_t Rows = 21;
    std::vector<TIntegralTableColumn> Columns;  // the integration variable first
};
extern TIntegralTableData IntegralTable;
// The window takes the table again after it was sized or its rows were written.
extern THook<void()> IntegralTableChanged;
// Sizes the Integral table for an integration of entry number from its limits (once
// per integration): one row per output step, at most MaxIntegralTableRows; a step that
// needs more rows is widened to the range over the rows, and it points from the lower
// limit to the upper. False after a failed allocation.
bool PrepareIntegralTable(int32_t entryNumber, const TIntegralCall& call);

// An equation's text as the integral messages name it: without the compiler's mark,
// short enough to leave the message its words.
std::string IntegralEquationShown(const TEquationRecord* equation);

// Puts the INTEGRAL opcode's handler in the table.
void AddIntegralHandlers(TOpcodeTable& table);
// Installs the registration of integration variables that the compile driver and the
// solve dispatcher use.
void InstallIntegrationVariableHooks();

}  // namespace qel
