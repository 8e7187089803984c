// The Integral table of an equation-based integral, as the $INTEGRALTABLE directive
// describes it: "VAR[:STEP] COLUMN, COLUMN, ...". The integration variable VAR comes
// first, then the listed variables (array ranges give their elements); the integration
// loops write a row at every STEP of VAR (without one, the integral's own steps decide).
// The table window is made here, kept with the other open tables (tables/OpenTables.h),
// and shows the rows the loops wrote.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// Makes the Integral table that IntegralTableSpec describes (nothing when it is
// empty). Problems are shown at once: a step that is no number (604) or a name that is
// no integration variable (605) makes no table and lets the calculation go on; a
// column that is not a variable (606) is left out when the box is answered OK; a
// malformed list or column name (607) and every box not answered OK stop the
// calculation silently (ErrorCode ErrCancelled).
void SetupIntegralTable();
// Adds a variable of the main program as a column of the Integral table being set up.
void AddIntegralColumn(const std::string& name);
// The table window takes the rows the integration loops wrote.
void ShowIntegralTableRows();
// Solve Table: the table is set up for the runs from firstRun on (no copies kept yet),
// and after each run a copy of its rows is kept, for the window to show any run again.
void StartIntegralTableRuns(int32_t firstRun);
void KeepIntegralTableRun();
// After the runs: the run selector is limited to firstRun..lastDone (the last run the
// table reached) and shows lastDone.
void FinishIntegralTableRuns(int32_t firstRun, int32_t lastDone);
// Installs the set-up behind the compile driver, the window's update behind the
// integration loops, and the freeing of the table with a new model.
void InstallIntegralTableSetup();

}  // namespace qel
