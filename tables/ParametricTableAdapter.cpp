/*
 * Lets the solver read and fill the open Parametric table. Each method looks the table up anew
 * instead of holding a pointer, so tables may come and go between calls; with none open, reads
 * give 0, false or BlankValue and writes do nothing. PrepareRunUncertainties blanks the
 * uncertainties before the runs, and SetRunUncertainty then fills them in run by run.
 */
#include "tables/ParametricTableAdapter.h"

#include <algorithm>
#include <cstddef>
#include "core/model/TableWindows.h"
#include "solver/ParametricTable.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

TTableForm* Table() { return TableFormOf(ParametricTableKind); }

class TParametricTableAdapter : public ParametricTableAccess {
public:
    bool Exists() const override;
    int32_t Runs() const override;
    int32_t Columns() const override;
    int32_t ColumnVariable(int32_t col) const override;
    bool Entered(int32_t run, int32_t col) const override;
    Extended Cell(int32_t run, int32_t col) const override;
    void SetCalculated(int32_t run, int32_t col, Extended value) override;
    void ClearRun(int32_t run) override;
    // Kept with the window, which shows it beside the calculated variable's cells.
    void SetRunUncertainty(int32_t run, Extended value) override;
};

}  // namespace

bool TParametricTableAdapter::Exists() const { return Table() != nullptr; }

int32_t TParametricTableAdapter::Runs() const { return Table() ? TableRows[ParametricTableKind] : 0; }

int32_t TParametricTableAdapter::Columns() const { return Table() ? TableCols[ParametricTableKind] : 0; }

int32_t TParametricTableAdapter::ColumnVariable(int32_t col) const {
    const TTableColumn* c = Table() ? Table()->FindColumn(col) : nullptr;
    // 0 means no such column or no table; variable indices start at 1.
    return c ? c->VarIndex : 0;
}

bool TParametricTableAdapter::Entered(int32_t run, int32_t col) const {
    uint8_t entered = 0;
    if (Table()) Table()->GetMyCell(run, col, CellWantsEither, nullptr, &entered);
    return entered != 0;
}

Extended TParametricTableAdapter::Cell(int32_t run, int32_t col) const {
    return Table() ? Table()->GetMyCell(run, col, CellWantsEither) : BlankValue;
}

void TParametricTableAdapter::SetCalculated(int32_t run, int32_t col, Extended value) {
    if (Table()) Table()->SetmyCell(-1, run, col, value, 0);
}

void TParametricTableAdapter::ClearRun(int32_t run) {
    if (Table()) Table()->ClearTableRun(run);
}

void TParametricTableAdapter::SetRunUncertainty(int32_t run, Extended value) {
    TTableForm* t = Table();
    if (!t || run < 1) return;
    const auto r = static_cast<std::size_t>(run);
    // Runs count from 1 and the vector from 0. With one element stored, run 3 grows it to three:
    // run 2 stays blank and run 3 goes to index 2.
    if (t->RunUncertainties.size() < r) t->RunUncertainties.resize(r, BlankValue);
    t->RunUncertainties[r - 1] = value;
}

void InstallParametricTableAdapter() {
    // Static because the solver is handed its address; having no state of its own, one object
    // serves whichever table is open.
    static TParametricTableAdapter adapter;
    InstallParametricTable(&adapter);
}

void PrepareRunUncertainties(int32_t calculatedVariable) {
    TTableForm* t = Table();
    if (!t) return;
    // The max matters: a negative count cast to size_t would ask for an enormous vector.
    t->RunUncertainties.assign(static_cast<std::size_t>(std::max(TableRows[ParametricTableKind], 0)), BlankValue);
    // Stays 0 when no column holds the variable; if several do, the last one wins.
    t->UncertaintyColumn = 0;
    for (const TTableColumn& c : t->Columns)
        if (c.VarIndex == calculatedVariable) t->UncertaintyColumn = c.Number;
}

}  // namespace qel
