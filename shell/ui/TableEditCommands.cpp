#include "shell/ui/TableEditCommands.h"

#include "core/base/RunState.h"
#include "shell/ui/MainFrame.h"
#include "tables/TableForm.h"
#include "tables/TableWindowShow.h"
#include "tables/ui/AlterValuesDlg.h"
#include "tables/ui/InsertDeleteDlg.h"

namespace qel {

namespace {

// The dialog changes the table's shape; the document counts as changed afterwards.
void ReshapeCommand(MainFrame& frame, TReshapeItems items, int32_t kind) {
    TTableForm* table = TableFormOf(kind);
    if (!table) return;
    // A cell being typed is the table's before its rows or columns move.
    if (!table->RegisterEdit()) return;
    InsertDeleteDlg dialog(items, &frame);
    dialog.exec();
    DocumentSaved = 0;
}

}  // namespace

void AlterValuesCommand(MainFrame& frame) {
    TTableForm* table = TableFormOf(ParametricTableKind);
    if (!table || !table->RegisterEdit()) return;
    AlterValuesDlg dialog(*table, &frame);
    if (dialog.exec() == QDialog::Accepted) ShowTableWindow(ParametricTableKind);
}

void InsertDeleteRunsCommand(MainFrame& frame) { ReshapeCommand(frame, TReshapeItems::ParametricRuns, ParametricTableKind); }

void InsertDeleteLookupRowsCommand(MainFrame& frame) { ReshapeCommand(frame, TReshapeItems::LookupRows, LookupTableKind); }

void InsertDeleteLookupColsCommand(MainFrame& frame) {
    ReshapeCommand(frame, TReshapeItems::LookupColumns, LookupTableKind);
}

}  // namespace qel
