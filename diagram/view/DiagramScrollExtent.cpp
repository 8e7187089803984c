/*
 * Widens the painted extent by the visible buttons of one window, then turns the result into a
 * scroll size. ContentWithButtons yields the rectangle whose right and bottom edges ScrollRange
 * reads. Neither function keeps state.
 */
#include "diagram/view/DiagramScrollExtent.h"

#include <algorithm>

namespace qel::diagram {

namespace {

void Grow(TIntRect& e, const TSmallRect& r) {
    if (r.Right <= r.Left) return;  // never placed
    e.Left = std::min<int32_t>(e.Left, r.Left);
    e.Top = std::min<int32_t>(e.Top, r.Top);
    e.Right = std::max<int32_t>(e.Right, r.Right);
    e.Bottom = std::max<int32_t>(e.Bottom, r.Bottom);
}

}  // namespace

TIntRect ContentWithButtons(const TDiagramModel& d, int32_t window, const TIntRect& painted) {
    TIntRect e = painted;
    if (const TDiagramWindow* w = d.Window(window)) {
        if (w->Calculate.Visible) Grow(e, w->Calculate.Bounds);
        if (w->Help.Visible) Grow(e, w->Help.Bounds);
    }
    // Save and Load count only for window 0.
    if (window == 0) {
        if (d.Save.Visible) Grow(e, d.Save.Bounds);
        if (d.Load.Visible) Grow(e, d.Load.Bounds);
    }
    for (const TPlotButton& b : d.Buttons)
        if (b.WindowNumber == window && b.Visible) Grow(e, b.Bounds);
    e.Left = std::max(0, e.Left);
    e.Top = std::max(0, e.Top);
    return e;
}

TPoint ScrollRange(const TIntRect& content, int32_t clientWidth, int32_t clientHeight) {
    // With content.Right 500 the width is 540 for a client width of 520, and 600 for one of 600.
    return {std::max(clientWidth, content.Right + ScrollMarkerWidth),
            std::max(clientHeight, content.Bottom + ScrollMarkerHeight)};
}

}  // namespace qel::diagram
