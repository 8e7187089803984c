// How a table's window on the screen follows its table: the table tells its view
// when cells, rows or columns changed and when it goes away. The desktop installs a
// maker that gives every table kept open a window; without a display tables have none.
#pragma once
#include "core/base/ProgramHooks.h"

namespace qel {

class TTableForm;

class TTableView {
public:
    virtual ~TTableView() = default;
    // Cells, rows or columns changed: the window lays itself out again where the
    // counts changed and repaints.
    virtual void TableChanged() = 0;
    // The table is being destroyed: the window goes with it and never touches it again.
    virtual void TableGone() = 0;
};

// Called for each table kept open (tables/OpenTables.h). From the start it makes
// nothing: without a display tables have no window.
extern THook<void(TTableForm& table)> MakeTableView;

}  // namespace qel
