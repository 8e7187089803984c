#include "shell/ui/DesktopTableDialogs.h"

#include "tables/ui/NewLookupDialog.h"
#include "tables/ui/NewTableDialog.h"

namespace qel {

bool DesktopTableDialogs::NewLookup(int32_t& rows, int32_t& columns) {
    NewLookupDialog dialog(parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    rows = dialog.RowCount();
    columns = dialog.ColumnCount();
    return true;
}

bool DesktopTableDialogs::NewParametric(uint8_t mode) {
    NewTableDialog dialog(mode, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qel
