/*
 * Finds a free rectangle for a button in the part of a diagram window that is in view. Occupied
 * gathers what already stands on the window, each rectangle widened by a gap, and PlaceAmong tries
 * grid places row by row until one meets none of them. The three public functions differ in where
 * the button comes from: not yet stored, already in Buttons, or one of the form buttons. All
 * rectangles are in diagram coordinates, and a button's width must be known before it is placed.
 */
#include "diagram/view/ButtonPlacement.h"

#include <algorithm>
#include <limits>
#include <vector>
#include "diagram/view/DiagramButtons.h"
#include "diagram/view/DiagramEditing.h"

namespace qel::diagram {

namespace {

// Candidate places are tried on a grid this fine.
constexpr int32_t PlacementStep = 5;
// Room left between a new button and what stands beside it.
constexpr int32_t PlacementGap = 3;

bool Overlaps(const TIntRect& a, const TIntRect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Only the occupied rectangles are grown, not the candidate, so the gap counts once.
TIntRect Grown(const TIntRect& r) {
    return {r.Left - PlacementGap, r.Top - PlacementGap, r.Right + PlacementGap, r.Bottom + PlacementGap};
}

TIntRect Grown(const TSmallRect& r) { return Grown(SmallRectToRect(r)); }

// What a new button must not cover on window w.
std::vector<TIntRect> Occupied(const TDiagramModel& d, int32_t window, const std::optional<TIntRect>& toolBar,
                               std::size_t skip = static_cast<std::size_t>(-1)) {
    std::vector<TIntRect> taken;
    auto formButton = [&](const TFormButton& b) {
        // A form button without width has no place yet and takes no room. This also keeps the
        // button that PlaceFormButtonIfNew is placing from blocking itself.
        if (b.Visible && b.Bounds.Right > b.Bounds.Left) taken.push_back(Grown(b.Bounds));
    };
    if (const TDiagramWindow* w = d.Window(window)) {
        formButton(w->Calculate);
        formButton(w->Help);
    }
    // Save and Load stand on the main window only.
    if (window == 0) {
        formButton(d.Save);
        formButton(d.Load);
    }
    for (std::size_t i = 0; i < d.Buttons.size(); ++i) {
        const TPlotButton& b = d.Buttons[i];
        // The button being placed is already in the list, and without skip its present rectangle
        // would count as taken.
        if (i != skip && b.WindowNumber == window && b.Visible) taken.push_back(Grown(b.Bounds));
    }
    for (const TDiagramTextItem& t : d.TextItems)
        if (t.WindowNumber == window && !t.Pending) taken.push_back(Grown(TDiagramEditing::ItemBox(t)));
    // The tool bar's whole row: a button beside the bar would seem to belong to it.
    if (toolBar)
        taken.push_back({std::numeric_limits<int32_t>::min() / 2, toolBar->Top - PlacementGap,
                         std::numeric_limits<int32_t>::max() / 2, toolBar->Bottom + PlacementGap});
    return taken;
}

bool Free(const TIntRect& r, const std::vector<TIntRect>& taken) {
    return std::none_of(taken.begin(), taken.end(), [&](const TIntRect& t) { return Overlaps(r, t); });
}

TSmallRect PlaceAmong(const std::vector<TIntRect>& taken, int32_t width, int32_t height, const TIntRect& view) {
    const int32_t left0 = std::max(0, view.Left) + NewButtonCorner, top0 = std::max(0, view.Top) + NewButtonCorner;
    // The limit is never less than the start, so at least one place is tried even when the view is
    // smaller than the button. In a view of 300 x 200 with an 80 x 25 button at (10, 10), the
    // taken area reaches to 93, and the next button of that size lands at (95, 10).
    const int32_t lastLeft = std::max(left0, view.Right - width - PlacementGap);
    const int32_t lastTop = std::max(top0, view.Bottom - height - PlacementGap);
    TSmallRect out;
    for (int32_t top = top0; top <= lastTop; top += PlacementStep)
        for (int32_t left = left0; left <= lastLeft; left += PlacementStep)
            if (Free({left, top, left + width, top + height}, taken)) {
                SetSmallRect(out, left, top, left + width, top + height);
                return out;
            }
    // A window full to the brim: the standard corner of the view, in view at least.
    SetSmallRect(out, left0, top0, left0 + width, top0 + height);
    return out;
}

}  // namespace

TSmallRect PlaceNewButton(const TDiagramModel& d, int32_t window, int32_t width, int32_t height, const TIntRect& view,
                          const std::optional<TIntRect>& toolBar) {
    return PlaceAmong(Occupied(d, window, toolBar), width, height, view);
}

void PlaceListedButton(TDiagramModel& d, std::size_t index, const TIntRect& view, const std::optional<TIntRect>& toolBar) {
    if (index >= d.Buttons.size()) return;
    TPlotButton& b = d.Buttons[index];
    const int32_t width = b.Bounds.Right - b.Bounds.Left, height = b.Bounds.Bottom - b.Bounds.Top;
    // The width is used as it stands, so the button has to be sized for its caption first; only a
    // missing height is replaced.
    b.Bounds = PlaceAmong(Occupied(d, b.WindowNumber, toolBar, index), width, height > 0 ? height : ButtonHeight, view);
}

void PlaceFormButtonIfNew(const TDiagramModel& d, int32_t window, TFormButton& button, int32_t width, const TIntRect& view,
                          const std::optional<TIntRect>& toolBar) {
    // A width above zero marks a button that has been placed, and moving it would undo the user's
    // arrangement.
    if (!button.Visible || button.Bounds.Right > button.Bounds.Left) return;
    const int32_t height = button.Bounds.Bottom > button.Bounds.Top ? button.Bounds.Bottom - button.Bounds.Top : ButtonHeight;
    button.Bounds = PlaceNewButton(d, window, width, height, view, toolBar);
}

}  // namespace qel::diagram
