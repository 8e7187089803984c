/*
 * Works out by plain arithmetic on rectangles where a window goes that another one covers; it
 * moves nothing itself.
 */
#include "tables/TableWindowSpot.h"

#include <cstdint>

namespace qel {

namespace {

// The comparisons are strict, so windows that merely share an edge do not overlap: a window moved
// beside its cover stays there on the next call.
bool SpotRectsOverlap(const TTableWindowRect& a, const TTableWindowRect& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

}  // namespace

TWindowSpot SpotClearOf(const TTableWindowRect& window, const TTableWindowRect& cover, int32_t roomWidth,
                        int32_t roomHeight) {
    if (window.Width <= 0 || window.Height <= 0 || cover.Width <= 0 || cover.Height <= 0) return {};
    if (!SpotRectsOverlap(window, cover)) return {};
    const int32_t right = cover.Left + cover.Width, below = cover.Top + cover.Height;
    const int32_t rightRoom = roomWidth - right, belowRoom = roomHeight - below;
    const TWindowSpot besideIt{true, right, cover.Top}, underIt{true, cover.Left, below};
    if (rightRoom >= window.Width) return besideIt;
    if (belowRoom >= window.Height) return underIt;
    // Neither side holds it whole: the side that shows more of it (the shares
    // rightRoom / Width and belowRoom / Height compared without division).
    const bool rightShowsMore = int64_t{rightRoom} * window.Height >= int64_t{belowRoom} * window.Width;
    if (rightShowsMore && rightRoom >= MinSpotRoom) return besideIt;
    if (!rightShowsMore && belowRoom >= MinSpotRoom) return underIt;
    // The side with the larger share can still be too small. For a 400 by 100 window with 120
    // pixels on the right and 50 below, below shows more (0.5 against 0.3) but misses MinSpotRoom,
    // so the right side is taken.
    if (rightRoom >= MinSpotRoom) return besideIt;
    if (belowRoom >= MinSpotRoom) return underIt;
    return {};
}

}  // namespace qel
