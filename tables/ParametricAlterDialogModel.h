// "Alter Parametric Table Values" without its display: a column of the Parametric
// table chosen from a list, a run range, and the runs cleared or filled with a
// series. Apply keeps the dialog open; Cancel undoes every Apply through the
// table's undo copy made when the dialog opened.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tables/ColumnAlterDialogModel.h"
#include "tables/TableForm.h"

namespace qel {

class TParametricAlterDialogModel {
public:
    // Activation: the undo copy made, the columns listed, the first one chosen.
    explicit TParametricAlterDialogModel(TTableForm& table);

    std::vector<std::string> ColumnTitles;
    int32_t Chosen() const { return chosen_; }
    // A click in the list: the first value of that column; a string column forces
    // Clear Values.
    void Choose(int32_t index);
    bool SetValuesEnabled() const { return setValuesEnabled_; }

    std::string FirstRunText, LastRunText, FirstValueText, SecondText;
    bool ClearValues = false;
    TSeriesMode Mode = SeriesIncrement;

    // The change over the runs typed (FirstRun and LastRun take them); the entry
    // refused, or None when done.
    TAlterEntry FillTable();
    // OK and Apply (OK closes only when it returns None).
    TAlterEntry Apply();
    // Cancel: the table as at activation (every Apply undone).
    void Cancel();

private:
    TTableForm& table_;
    int32_t chosen_ = -1;
    bool setValuesEnabled_ = true;
    bool applied_ = false;
};

// Clears runs FirstRun..LastRun of a Parametric column: an input cell's run loses
// its results too.
void ClearColumnValues(TTableForm& table, int32_t column);
// Fills runs FirstRun..LastRun of a Parametric column with a series, each run's
// results blanked.
void SetColumnValues(TTableForm& table, int32_t column, TSeriesMode mode, Extended first, Extended second);

}  // namespace qel
