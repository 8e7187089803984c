// How a table's window on the screen follows its table: the table tells its view
// when cells, rows or columns changed and when it goes away. The desktop installs a
// maker that gives every table kept open a window; without a display tables have none.
#pragma once
#include <cstdint>
#include "core/base/ProgramHooks.h"

namespace qel {

class TTableForm;

// A table window's place in the main window, in pixels; all 0 when it has none.
struct TTableWindowRect {
    int32_t Top = 0, Left = 0, Width = 0, Height = 0;
};

class TTableView {
public:
    virtual ~TTableView() = default;
    // Cells, rows or columns changed: the window lays itself out again where the
    // counts changed and repaints.
    virtual void TableChanged() = 0;
    // The table is being destroyed: the window goes with it and never touches it again.
    virtual void TableGone() = 0;
    // The window's place, and its inner size (the grid's room), as the files store them.
    virtual TTableWindowRect WindowRect() const = 0;
    virtual void ClientSize(int32_t& width, int32_t& height) const = 0;
    // Moves the window to a stored place (one of no size is left alone).
    virtual void PlaceWindow(const TTableWindowRect& rect) = 0;
    // Shows the window in front as the active child window.
    virtual void ShowInFront() = 0;
};

// Called for each table kept open (tables/OpenTables.h). From the start it makes
// nothing: without a display tables have no window.
extern THook<void(TTableForm& table)> MakeTableView;

}  // namespace qel
