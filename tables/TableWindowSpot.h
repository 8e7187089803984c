// Where a table window goes when another window comes up over it: beside that window
// on the right, else below it, so that both stay in sight (the Arrays table under the
// Solution window after Solve).
#pragma once
#include <cstdint>
#include "tables/TableView.h"

namespace qel {

struct TWindowSpot {
    bool Move = false;  // false: the window is clear already, or no side has room
    int32_t Left = 0, Top = 0;
};

// The window's new top-left corner in a room of the size given (the main window's
// client area): to the right of the cover when the window fits there, else under it;
// when it fits on neither side, the side that shows the larger share of it, provided
// that side has MinSpotRoom pixels (the window is then fitted to the room left).
TWindowSpot SpotClearOf(const TTableWindowRect& window, const TTableWindowRect& cover, int32_t roomWidth,
                        int32_t roomHeight);

inline constexpr int32_t MinSpotRoom = 100;

}  // namespace qel
