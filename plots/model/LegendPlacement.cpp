#include "plots/model/LegendPlacement.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int32_t ColumnLeft = 30;
constexpr int32_t ColumnTop = 12;
// The line and symbol drawn in front of a legend entry.
constexpr int32_t SampleLength = 25;
constexpr double Gap = 2;

TLabelShape Widened(TLabelShape s, double left) {
    s[0].X -= left;
    s[3].X -= left;
    return s;
}

}  // namespace

TLabelShape PlacedTextShape(const TPlotTextItem& t) {
    TLabelShape s = TextShape(t);
    if (t.Orientation == 0 && t.Extent[2] != UnmeasuredExtent && t.Extent[3] != UnmeasuredExtent) {
        // The extent of the last drawing, when it is the larger.
        const double right = std::max<double>(s[1].X, t.Extent[2]), bottom = std::max<double>(s[2].Y, t.Extent[3]);
        s = {TLayoutPoint{s[0].X, s[0].Y}, TLayoutPoint{right, s[0].Y}, TLayoutPoint{right, bottom},
             TLayoutPoint{s[0].X, bottom}};
    }
    return t.LegendCurve > 0 && t.Orientation == 0 ? Widened(s, SampleLength) : s;
}

void PlaceInLegendColumn(const TPlotWindow& w, TPlotTextItem& text) {
    const auto& area = w.Settings.PlotArea;
    std::vector<TLabelShape> taken;
    for (const TPlotTextItem& t : w.Texts) taken.push_back(PlacedTextShape(t));
    for (const TDrawObject& o : w.Objects) {
        // Boxes and ellipses; the box around a slanted line is mostly empty.
        if (o.Kind == DrawLine) continue;
        const TSmallRect b = NormalizedBounds(o.Bounds);
        taken.push_back({TLayoutPoint{double(b.Left), double(b.Top)}, TLayoutPoint{double(b.Right), double(b.Top)},
                         TLayoutPoint{double(b.Right), double(b.Bottom)}, TLayoutPoint{double(b.Left), double(b.Bottom)}});
    }
    text.Extent = {static_cast<int16_t>(area[0] + ColumnLeft), static_cast<int16_t>(area[1] + ColumnTop),
                   UnmeasuredExtent, UnmeasuredExtent};
    const int32_t height = static_cast<int32_t>(EstimatedTextSize(text).Y);
    for (int32_t top = area[1] + ColumnTop; top + height <= area[3]; ++top) {
        text.Extent[1] = static_cast<int16_t>(top);
        const TLabelShape s = PlacedTextShape(text);
        if (std::none_of(taken.begin(), taken.end(), [&](const TLabelShape& o) { return ShapesOverlap(s, o, Gap); }))
            break;
    }
    text.SavedExtent = text.Extent;
}

}  // namespace qel
