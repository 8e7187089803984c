// Propagation of the uncertainties of measured variables (inputs that the equations
// or the Parametric table fix) to one calculated variable: each measured variable is
// moved up and down by a small step, the model solved each time, and the calculated
// variable's uncertainty is the root of the sum of the squares of each partial
// derivative times its input's uncertainty:
//   U(Y) = sqrt(sum over i of (dY/dx_i * U_i)^2), dY/dx_i = (Y+ - Y-) / (x+ - x-).
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"
#include "solver/SolveObserver.h"

namespace qel {

inline constexpr int16_t NotMeasuredMark = -32760;

// The two perturbed values of a measured variable: 1.00001 and 0.99999 times the
// value, or +-1E-5 when the value is 0.
Extended PerturbedUp(Extended x0);
Extended PerturbedDown(Extended x0);
// A measured variable's uncertainty as an absolute value.
Extended AbsoluteUncertainty(int32_t index);

// The variables that the dialog offers. Single run (after a single-unknown pass in
// uncertainty mode): calculated = used variables that no equation fixes by itself,
// measured = those that one does. Table mode: the Parametric-table columns not
// entered in FirstRun, and those entered.
std::vector<int32_t> CalculatedCandidates(bool tableMode);
std::vector<int32_t> MeasuredCandidates(bool tableMode);

// Every main-program variable's MeasuredOrder back to NotMeasuredMark and the
// measured list emptied.
void ClearMeasuredMarks();
// The marks cleared, then the measured variables recorded in order (MeasuredOrder
// 1..); more than 30 are not taken.
void SetMeasuredVariables(const std::vector<int32_t>& measured);
// Records the choice: the calculated variable (MeasuredOrder 0) and the measured ones
// in order (MeasuredOrder 1..). More than 30 are not taken.
void SetUncertaintyChoice(int32_t calculated, const std::vector<int32_t>& measured);

// The partial derivatives and the combined uncertainty about the solution that the
// model holds now (the blocks must be analysed): fills UncertaintySettings.Partials,
// sets the calculated variable's Uncertainty (absolute) and puts every value back.
// Stops at the first solve that fails, with its error in ErrorCode.
void PropagateAboutSolution();

// The guesses of the calculated and the measured variables become their values (the
// perturbed solves start from the solution), then the propagation about it.
void PropagateAtSolution();

// The single-run command: solves the model from its guesses, then propagates
// (SolveModel in Uncertainty mode). An error is reported at the equation at fault.
// The observer hears the solve; by default the calculation progress dialog.
TSolveSummary RunUncertaintyPropagation(TSolveObserver* observer = nullptr);

// The step of Uncertainty Propagation Table in a run of the Parametric table, after
// the run's solve (the table command is Solve Table's run loop): the propagation about
// the run's solution, and the calculated variable's uncertainty kept as the run's
// uncertainty in the table. Nothing after an error; a warning of the run's solve stays
// when the propagation ends without one.
void PropagateRunUncertainty(int32_t run);

}  // namespace qel
