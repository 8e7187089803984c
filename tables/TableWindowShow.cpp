/*
 * Looks the open table up by kind; a missing table or view does nothing.
 */
#include "tables/TableWindowShow.h"

#include "tables/TableForm.h"

namespace qel {

void ShowTableWindow(int32_t kind) {
    if (TTableForm* table = TableFormOf(kind); table && table->View) table->View->ShowInFront();
}

}  // namespace qel
