// Solve Table: the model solved once per run of the Parametric table. The run's
// entered cells are fixed inputs, the other unknowns are solved and the values of the
// table's columns are written back into the run's row as calculated values.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// Solves runs FirstRun..LastRun (clamped to the table's runs) of the Parametric table
// for the model in text (the Equations window, CR LF line ends) and reports the
// outcome: compile errors through the compile driver, a run's error at its equation,
// runs with warnings (message 335) and runs left outside the tolerance (message 46).
// The guesses are the same afterwards as before; the variables hold the last run's
// values. ErrorCode holds the result.
// With MinMaxMode set each run is a minimisation or maximisation (Min/Max Table) with
// MinMaxSettings, its best point written to the row; with UncertaintyTableMode each
// run's solve is followed by the propagation of UncertaintySettings (Uncertainty
// Propagation Table), its result kept as the run's uncertainty; without it the
// uncertainties of an earlier propagation leave the table.
void RunSolveTable(const std::string& text);

// FirstRun and LastRun moved into the Parametric table's runs (1..rows, the last not
// before the first; a last run of 0 means all runs): a range outside the table would
// read and write rows that do not exist.
void ClampRunRange();
// The same range without moving FirstRun and LastRun: what Solve Table would solve.
struct TRunRange {
    int32_t First = 1, Last = 1;
};
TRunRange ClampedRunRange();

}  // namespace qel
