// A new Parametric table, and the columns of the open one changed: the New Parametric
// Table dialog's two lists (the variables of the equations, the table's columns in
// order), their moves and reordering, and what OK makes of them, apart from the
// dialog. CreateParametricTable makes a table of the variables in
// ParametricColumnVars for the dialog and the NEWTABLE macro command alike.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "tables/TableForm.h"

namespace qel {

inline constexpr const char* NewTableDefaultRuns = "10";
inline constexpr std::size_t NewTableMacroLineMax = 255;

// A table of runs runs whose columns are the variables of ParametricColumnVars:
// FirstRun 1, LastRun runs, the document marked changed; registered in place of an
// open Parametric table (which the caller frees). nullptr when runs is below 1, with
// message 75 in ErrorCode when memory cannot hold the columns, or after the error
// sound when a column names no variable of the main program; the open table then
// stays as it was.
std::unique_ptr<TTableForm> CreateParametricTable(int32_t runs);

// "NewTable Runs=" + runs + " ", then each name followed by a blank, cut to 255
// characters.
std::string NewTableMacroLine(int32_t runs, const std::vector<std::string>& names);

// Equations with an integral or a TableValue call are compiled anew at the next check:
// their code depends on the table's columns.
void RecompileTableDependents();

struct TNewTableEntry {
    std::string Name;
    int32_t VarIndex = 0;
    bool Selected = false;
    // The entry's place in the variable list (the order of the used-variable list, by
    // name), where it goes back when it leaves the table list.
    int32_t Place = 0;
};

// Which list a drag starts from or ends on.
enum class NewTableList { None, Variables, Table };

class TNewTableModel {
public:
    // 0 a new table, 1 the columns of the open Parametric table.
    explicit TNewTableModel(uint8_t insertDeleteMode = 0) : insertDeleteMode_(insertDeleteMode) {}

    // Fills the lists: the variables of the current module's used-variable list
    // (never one whose name begins with "@"); in mode 1 the table's columns move to
    // the table list in column order, a column whose variable the equations no longer
    // use listed under its name. An open Parametric table keeps an undo copy.
    void Activate();
    uint8_t InsertDeleteMode() const { return insertDeleteMode_; }
    std::string Caption() const;
    bool RunsShown() const { return insertDeleteMode_ == 0; }

    std::vector<TNewTableEntry>& VarList() { return varList_; }
    std::vector<TNewTableEntry>& TableList() { return tableList_; }
    std::string Runs = NewTableDefaultRuns;

    // Add (and a double click on a variable): the selected entries to the end of the
    // table list, in their order. Remove: the selected table entries back to their
    // places in the variable list.
    void Include();
    void Exclude();
    static int32_t GetFirstSelection(const std::vector<TNewTableEntry>& list);
    // A click in one list clears the other's selection.
    void Clicked(NewTableList list);
    bool OKEnabled() const { return !tableList_.empty(); }
    bool AddEnabled() const { return GetFirstSelection(varList_) >= 0; }
    bool RemoveEnabled() const { return GetFirstSelection(tableList_) >= 0; }
    // A drop: on the variable list it removes the selected table entries; on the table
    // list from the variable list it adds; within the table list it moves the one
    // selected entry (or else the focused one) to target, clamped to the list.
    void Drop(NewTableList from, NewTableList on, int32_t target = 0, int32_t focused = -1);

    // OK: false when the dialog stays open (runs not a whole number of at least 1: the
    // error sound; columns memory cannot hold: message 75). True when the table was
    // made or changed. While recording, a new table's macro line is appended.
    bool OK();
    void Cancel();

private:
    bool MakeNewTable(int32_t runs);
    bool ChangeColumns();

    uint8_t insertDeleteMode_ = 0;
    std::vector<TNewTableEntry> varList_;
    std::vector<TNewTableEntry> tableList_;
};

}  // namespace qel
