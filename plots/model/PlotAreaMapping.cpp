/*
 * Carries a plot's texts, drawing objects and symbols along when its plot area changes. The window
 * must already hold the new area when the texts are mapped, because MapPlotText is given only the
 * old one. Texts go first, objects next, and the shift that MapPlotText asks for comes last,
 * moving everything together. FillClientArea and RestorePlotSize build on ResizePlotArea and hand
 * the earlier state from one to the other through TPlotBeforeMaximise. Coordinates are worked out
 * in wider types and clamped to 16 bits when stored.
 */
#include "plots/model/PlotAreaMapping.h"

#include <algorithm>
#include <cmath>
#include "plots/model/DrawObjectGeometry.h"

namespace qel {

namespace {

// Saturates instead of wrapping: 40000 becomes 32600, where a bare cast would give -25536.
int16_t Clip16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32600, 32600)); }

// The clamp is done on the double, since casting a value outside the int16_t range would be
// undefined. Callers pass 1 as lowest, so a size scaled far down never reaches 0.
int16_t RoundScaled(int16_t size, double scale, int16_t lowest) {
    const double v = std::nearbyint(size * scale);
    return static_cast<int16_t>(std::clamp<double>(v, lowest, 32000));
}

}  // namespace

TIntRect PlotAreaOf(const TPlotWindow& w) {
    const TSmallRectArray& a = w.Settings.PlotArea;
    return {a[0], a[1], a[2], a[3]};
}

void SetPlotArea(TPlotWindow& w, const TIntRect& r) {
    w.Settings.PlotArea = {Clip16(r.Left), Clip16(r.Top), Clip16(r.Right), Clip16(r.Bottom)};
}

TIntRect TextHitRect(const TPlotTextItem& t) {
    TIntRect r{t.Extent[0], t.Extent[1], t.Extent[2], t.Extent[3]};
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    // Top 100, bottom 60 and Size 12 give 60..100 after the swap and 72..112 after the shift. A
    // left-right swap needs no such shift.
    if (r.Bottom < r.Top) {
        std::swap(r.Top, r.Bottom);
        r.Top += t.Size;
        r.Bottom += t.Size;
    }
    return r;
}

namespace {

// Where a text's box starts along one axis after the plot's span there went from
// oldLow..oldHigh to low..high: a text wholly before or after the span keeps its gap
// to that edge (grown with its size), one beside the plot keeps its centre at the
// same fraction of the span, any other keeps its start at that fraction (and
// proportional is what a text not measured yet gets).
int32_t MappedStart(const TIntRect& box, bool horizontal, int32_t oldLow, int32_t oldHigh, int32_t low, int32_t high,
                    double sizeScale, bool besidePlot, int32_t proportional) {
    const int32_t start = horizontal ? box.Left : box.Top, end = horizontal ? box.Right : box.Bottom;
    const double length = end - start;
    // Scaling the distance from the text's start covers both its length and its gap. With the edge
    // staying at 100, a text at 40..80 and sizeScale 1.5 starts at 100 - 60 * 1.5 = 10; its grown
    // length of 60 ends at 70, so the gap went from 20 to 30.
    if (end <= oldLow) return static_cast<int32_t>(std::nearbyint(low - (oldLow - start) * sizeScale));
    if (start >= oldHigh) return static_cast<int32_t>(std::nearbyint(high + (start - oldHigh) * sizeScale));
    if (besidePlot && oldHigh > oldLow) {
        // For a span going from 100..300 to 100..500, a text at 180..220 has its centre moved from
        // 200 to 300. With sizeScale 1.4 it starts at 300 - 28 = 272, half its grown length before
        // the centre.
        const double centre = low + ((start + end) / 2.0 - oldLow) * (high - low) / (oldHigh - oldLow);
        return static_cast<int32_t>(std::nearbyint(centre - length * sizeScale / 2));
    }
    return proportional;
}

}  // namespace

TPoint MapPlotText(TPlotWindow& w, const TIntRect& old, bool keepSizes) {
    const TIntRect n = PlotAreaOf(w);
    const int32_t newW = n.Right - n.Left, newH = n.Bottom - n.Top;
    // The old sides are measured from the new corner, which is right only while left and top have
    // not moved.
    const int32_t oldW = old.Right - n.Left, oldH = old.Bottom - n.Top;
    const double newArea = static_cast<double>(newW) * newH, oldArea = static_cast<double>(oldW) * oldH;
    // The root turns an area ratio into a length ratio: 200 x 100 grown to 400 x 200 gives the
    // root of 4, so sizes double. An area that is not positive leaves sizes alone.
    const double scale = newArea > 0 && oldArea > 0 ? std::sqrt(newArea / oldArea) : 1;
    if (!keepSizes)
        for (std::size_t k = 1; k <= 3; ++k) w.Settings.AxisTextSize[k] = RoundScaled(w.Settings.AxisTextSize[k], scale, 1);
    const double sizeScale = keepSizes ? 1 : scale;
    // Texts that would land left of or above the window's corner take the whole plot along.
    int32_t pushRight = 0, pushDown = 0;
    for (TPlotTextItem& t : w.Texts) {
        // A direction without a positive old and new span keeps its places.
        const int32_t left = oldW > 0 && newW > 0 ? static_cast<int32_t>(static_cast<int64_t>(newW) * (t.Extent[0] - n.Left) / oldW + n.Left) : t.Extent[0];
        // The product is formed in 64 bits before the division, so it cannot overflow and no
        // fraction is lost early.
        const int32_t top = oldH > 0 && newH > 0 ? static_cast<int32_t>(static_cast<int64_t>(newH) * (t.Extent[1] - n.Top) / oldH + n.Top) : t.Extent[1];
        int32_t dx = left - t.Extent[0], dy = top - t.Extent[1];
        // Without a measured box there is nothing to compare with the plot's edges, so such a text
        // takes the proportional place computed above and asks for no push.
        const bool measured = t.Extent[2] != UnmeasuredExtent && t.Extent[3] != UnmeasuredExtent;
        if (measured && oldW > 0 && newW > 0 && oldH > 0 && newH > 0) {
            // The titles and labels around the plot keep their places beside it, their
            // gaps growing with the scale labels (not with the plot's width or height).
            const TIntRect box = TextHitRect(t);
            // The two flags are used crosswise: a title above the plot is centred along its width,
            // a label to the left of it along its height.
            const bool aboveOrBelow = box.Bottom <= old.Top || box.Top >= old.Bottom;
            const bool leftOrRight = box.Right <= old.Left || box.Left >= old.Right;
            dx = MappedStart(box, true, old.Left, old.Right, n.Left, n.Right, sizeScale, aboveOrBelow, box.Left + dx) - box.Left;
            dy = MappedStart(box, false, old.Top, old.Bottom, n.Top, n.Bottom, sizeScale, leftOrRight, box.Top + dy) - box.Top;
            // A box that would start at -12 asks for a push of 12. The largest need of all
            // measured texts wins, and starting from 0 means the plot is never pushed left or up.
            pushRight = std::max(pushRight, -(box.Left + dx));
            pushDown = std::max(pushDown, -(box.Top + dy));
        }
        // The shift is applied to the raw extent, not replaced by the box's place, because the box
        // of a text written upwards is swapped and lowered.
        t.Extent[0] = Clip16(int64_t{t.Extent[0]} + dx);
        t.Extent[1] = Clip16(int64_t{t.Extent[1]} + dy);
        if (!keepSizes) t.Size = RoundScaled(t.Size, scale, 1);
        t.Extent[2] = UnmeasuredExtent;
        t.Extent[3] = UnmeasuredExtent;
    }
    return {pushRight, pushDown};
}

void MapPlotItems(TPlotWindow& w, const TIntRect& old) {
    const TPoint push = MapPlotText(w, old, false);
    MapObjects(w.Objects, PlotAreaOf(w), old);
    // This must wait until the objects are mapped: MovePlot changes the plot area that MapObjects
    // is given and moves the objects too.
    if (push.X > 0 || push.Y > 0) MovePlot(w, push.X, push.Y);
}

void ResizePlotArea(TPlotWindow& w, int32_t right, int32_t bottom, bool keepTextSizes) {
    const TIntRect old = PlotAreaOf(w);
    TIntRect n = old;
    n.Right = std::max(right, old.Left + MinPlotAreaSide);
    n.Bottom = std::max(bottom, old.Top + MinPlotAreaSide);
    SetPlotArea(w, n);
    // Read back because SetPlotArea clips; objects and symbols must follow the area really stored.
    n = PlotAreaOf(w);
    const TPoint push = MapPlotText(w, old, keepTextSizes);
    MapObjects(w.Objects, n, old);
    const double oldW = old.Right - old.Left, oldH = old.Bottom - old.Top;
    if (oldW > 0 && oldH > 0) {
        // A ratio of 4 doubles a symbol of 6 to 12, while one of 10 would reach 20 and is held at
        // 18. The limits apply even when the ratio is 1.
        const double ratio = (n.Right - n.Left) / oldW * ((n.Bottom - n.Top) / oldH);
        for (TPlotCurve& c : w.Curves) {
            const double v = std::nearbyint(std::sqrt(ratio) * c.SymbolSize);
            c.SymbolSize = static_cast<int16_t>(std::clamp<double>(v, MinResizedSymbol, MaxResizedSymbol));
        }
    }
    if (push.X > 0 || push.Y > 0) MovePlot(w, push.X, push.Y);
}

TPlotBeforeMaximise FillClientArea(TPlotWindow& w, int32_t width, int32_t height) {
    TPlotBeforeMaximise before;
    // Area and symbol sizes are saved before ResizePlotArea, which overwrites both.
    before.Area = PlotAreaOf(w);
    for (const TPlotCurve& c : w.Curves) before.SymbolSizes.push_back(c.SymbolSize);
    const int32_t right = std::max(before.Area.Right, width - PlotWindowMarginRight);
    const int32_t bottom = std::max(before.Area.Bottom, height - PlotWindowMarginBottom);
    if (right == before.Area.Right && bottom == before.Area.Bottom) return before;
    ResizePlotArea(w, right, bottom, true);
    // The symbols keep their size: only the room for the plot grew.
    for (std::size_t i = 0; i < w.Curves.size(); ++i) w.Curves[i].SymbolSize = before.SymbolSizes[i];
    return before;
}

void RestorePlotSize(TPlotWindow& w, const TPlotBeforeMaximise& before) {
    const TIntRect now = PlotAreaOf(w);
    // Only the sizes are compared, and the present corner is kept, so a plot moved in the meantime
    // stays where it is. A saved span of 50..250 with the left edge now at 80 gives a right edge
    // of 280.
    if (now.Right - now.Left != before.Area.Right - before.Area.Left ||
        now.Bottom - now.Top != before.Area.Bottom - before.Area.Top)
        ResizePlotArea(w, now.Left + before.Area.Right - before.Area.Left, now.Top + before.Area.Bottom - before.Area.Top,
                       true);
    // Sizes are matched to curves by position, so they are dropped when the number of curves has
    // changed. This comes after the resize, which rescales the symbols.
    if (w.Curves.size() == before.SymbolSizes.size())
        for (std::size_t i = 0; i < w.Curves.size(); ++i) w.Curves[i].SymbolSize = before.SymbolSizes[i];
}

void MovePlot(TPlotWindow& w, int32_t dx, int32_t dy) {
    for (TPlotTextItem& t : w.Texts) {
        t.Extent[0] = Clip16(t.Extent[0] + dx);
        t.Extent[1] = Clip16(t.Extent[1] + dy);
        // Shifting the unmeasured mark would turn it into an ordinary coordinate, and the text
        // would then count as measured.
        if (t.Extent[2] != UnmeasuredExtent) t.Extent[2] = Clip16(t.Extent[2] + dx);
        if (t.Extent[3] != UnmeasuredExtent) t.Extent[3] = Clip16(t.Extent[3] + dy);
    }
    for (TDrawObject& o : w.Objects) {
        OffsetSmallRect(o.Bounds, dx, dy);
        SetObjectHandles(o);
    }
    TIntRect a = PlotAreaOf(w);
    a.Left += dx;
    a.Right += dx;
    a.Top += dy;
    a.Bottom += dy;
    SetPlotArea(w, a);
}

}  // namespace qel
