// What the solver needs of the Parametric table (its runs and columns) for the
// Min/Max Table and Uncertainty Propagation Table commands and the integrals over its
// runs: the one way the solver reads the table. The table window installs its
// implementation; without one there is no Parametric table.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

class ParametricTableAccess {
public:
    virtual ~ParametricTableAccess() = default;
    // Whether the table exists now (an implementation may follow a table window that
    // comes and goes).
    virtual bool Exists() const { return true; }
    // Number of runs (rows) and of columns.
    virtual int32_t Runs() const = 0;
    virtual int32_t Columns() const = 0;
    // The main-program variable index of column col (1-based).
    virtual int32_t ColumnVariable(int32_t col) const = 0;
    // True when the user typed the cell of run (1-based) in column col.
    virtual bool Entered(int32_t run, int32_t col) const = 0;
    // The cell's value (BlankValue for a blank cell).
    virtual Extended Cell(int32_t run, int32_t col) const = 0;
    // Stores a calculated value; the cell's entered flag stays as it is.
    virtual void SetCalculated(int32_t run, int32_t col, Extended value) = 0;
    // Blanks every cell of the run that was not entered.
    virtual void ClearRun(int32_t run) = 0;
    // The uncertainty of the calculated variable found for a run.
    virtual void SetRunUncertainty(int32_t run, Extended value) = 0;
};

// The Parametric table, or nullptr when it does not exist.
ParametricTableAccess* ParametricTable();
void InstallParametricTable(ParametricTableAccess* table);

// The number of columns whose cell of run is entered (0 without a table).
int32_t CountTableInputs(int32_t run);

}  // namespace qel
