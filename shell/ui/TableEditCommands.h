// The Tables menu's commands that change an open table's values and shape: Alter
// Values of the Parametric table, Insert/Delete Runs, Insert/Delete Lookup Rows and
// Insert/Delete Lookup Cols, each through its dialog.
#pragma once

namespace qel {

class MainFrame;

// The pending cell edit of the Parametric table committed, then its dialog.
void AlterValuesCommand(MainFrame& frame);
void InsertDeleteRunsCommand(MainFrame& frame);
void InsertDeleteLookupRowsCommand(MainFrame& frame);
// The pending cell edit of the Lookup table committed, then its dialog.
void InsertDeleteLookupColsCommand(MainFrame& frame);

}  // namespace qel
