/*
 * Runs the table dialogs modally over the parent window and returns true only when accepted; a
 * cancelled lookup dialog leaves the caller's rows and columns as they were.
 */
#include "shell/ui/DesktopTableDialogs.h"

#include "tables/ui/NewLookupDlg.h"
#include "tables/ui/NewTableDlg.h"

namespace qel {

bool DesktopTableDialogs::NewLookup(int32_t& rows, int32_t& columns) {
    NewLookupDlg dialog(parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    rows = dialog.RowCount();
    columns = dialog.ColumnCount();
    return true;
}

bool DesktopTableDialogs::NewParametric(uint8_t mode) {
    NewTableDlg dialog(mode, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qel
