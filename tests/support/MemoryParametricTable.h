// A Parametric table held in memory for tests: per column a variable, per run and
// column a cell and its entered flag, and the uncertainty written for each run.
#pragma once
#include <map>
#include <utility>
#include <vector>
#include "core/base/RunState.h"
#include "solver/ParametricTable.h"

namespace qel::test {

class MemoryParametricTable : public ParametricTableAccess {
public:
    std::vector<int32_t> vars;                 // per column
    std::vector<std::vector<Extended>> cells;  // [run - 1][col - 1]
    std::vector<std::vector<bool>> entered;
    std::map<int32_t, Extended> uncertainty;   // per run

    // runs runs whose first `entered` columns are entered with the value 1.
    void Fill(int32_t runs, int32_t enteredColumns) {
        cells.assign(static_cast<std::size_t>(runs), std::vector<Extended>(vars.size(), 1));
        entered.assign(static_cast<std::size_t>(runs), std::vector<bool>(vars.size(), false));
        for (auto& row : entered)
            for (int32_t c = 0; c < enteredColumns && c < static_cast<int32_t>(row.size()); ++c) row[c] = true;
    }
    // The table with these columns and runs, installed as the Parametric table with
    // all its runs as the run range.
    void Use(std::vector<int32_t> columns, int32_t runs, int32_t enteredColumns) {
        vars = std::move(columns);
        Fill(runs, enteredColumns);
        InstallParametricTable(this);
        FirstRun = 1;
        LastRun = runs;
    }
    int32_t Runs() const override { return static_cast<int32_t>(cells.size()); }
    int32_t Columns() const override { return static_cast<int32_t>(vars.size()); }
    int32_t ColumnVariable(int32_t col) const override { return vars[static_cast<std::size_t>(col - 1)]; }
    // A cell outside the table is blank and not entered, as in the table window.
    bool Entered(int32_t run, int32_t col) const override { return Inside(run, col) && entered[run - 1][col - 1]; }
    Extended Cell(int32_t run, int32_t col) const override {
        return Inside(run, col) ? cells[run - 1][col - 1] : BlankValue;
    }
    void SetCalculated(int32_t run, int32_t col, Extended value) override { cells[run - 1][col - 1] = value; }
    void ClearRun(int32_t run) override {
        for (int32_t col = 1; col <= Columns(); ++col)
            if (!Entered(run, col)) cells[run - 1][col - 1] = BlankValue;
    }
    void SetRunUncertainty(int32_t run, Extended value) override { uncertainty[run] = value; }

private:
    bool Inside(int32_t run, int32_t col) const { return run >= 1 && run <= Runs() && col >= 1 && col <= Columns(); }
};

}  // namespace qel::test
