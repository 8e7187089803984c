/*
 * Takes each opaque text that begins with a number, finds the chart line it labels by value and
 * nearness, and has ArrangeLineLabels place it anew when its box covers another line. The geometry
 * helpers work on the pixel lines from CurvePixelLines, which are made once for the whole pass.
 * Labels are replaced in the window one after another, so a later label is checked against the
 * places the earlier ones have taken.
 */
#include "plots/model/ValueLabelsOffLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "plots/model/LabelLayout.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotCurve.h"

namespace qel {

namespace {

// A label past the end of its line stands this close to it.
constexpr double PastEndReach = 30;

TLayoutPoint Centre(const TLabelShape& s) {
    return {(s[0].X + s[1].X + s[2].X + s[3].X) / 4, (s[0].Y + s[1].Y + s[2].Y + s[3].Y) / 4};
}

double DistanceToSegment(TLayoutPoint p, TLayoutPoint a, TLayoutPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, length2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero, so t = 0 measures to its start. The clamp
    // keeps the foot on the segment: from (12, 5) to the segment (0, 0)-(10, 0), t = 1.2 becomes 1
    // and the distance is hypot(2, 5), about 5.4.
    double t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

double DistanceToLine(TLayoutPoint p, const TLayoutLine& line) {
    // A line without points keeps this huge distance and so is never the nearest.
    double best = 1e300;
    const auto& q = line.Points;
    for (std::size_t i = 0; i + 1 < q.size(); ++i) best = std::min(best, DistanceToSegment(p, q[i], q[i + 1]));
    if (q.size() == 1) best = std::hypot(p.X - q[0].X, p.Y - q[0].Y);
    return best;
}

bool HidesOtherLine(const TLabelShape& shape, const std::vector<TLayoutLine>& lines, std::size_t own) {
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (k != own && LineTouchesShape(lines[k], shape)) return true;
    return false;
}

}  // namespace

void KeepValueLabelsOffLines(TPlotWindow& w) {
    if (w.Curves.empty() || w.Curves.front().TableKind >= 0) return;
    std::vector<std::size_t> curveOf;
    std::vector<TLayoutLine> lines = CurvePixelLines(w, &curveOf);
    // No label hides a thick line of the chart (a saturation line) nor the user's lines.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const TPlotCurve& c = w.Curves[curveOf[k]];
        lines[k].Weight = c.TableKind < 0 && !IsThickLineStyle(c.LineStyle) ? 1 : HeavyLineWeight;
    }
    const TIntRect area = PlotAreaOf(w);
    for (std::size_t i = 0; i < w.Texts.size(); ++i) {
        TPlotTextItem& t = w.Texts[i];
        if (!t.Opaque || t.LegendCurve > 0 || t.Pending < 0) continue;
        char* end = nullptr;
        const Extended value = std::strtold(t.Text.c_str(), &end);
        // The text need only begin with a number; strtold stops at a unit behind it. Without a
        // number, end stays at the start.
        if (end == t.Text.c_str()) continue;
        const TLabelShape shape = PlacedTextShape(t);
        // Its own line: the chart line of its value that passes nearest.
        const TLayoutPoint centre = Centre(shape);
        std::size_t own = lines.size();
        // The reach grows with the text, since distance is taken from the label's centre: size 10
        // gives 30 + 40 = 70.
        double nearest = PastEndReach + t.Size * 4.0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const TPlotCurve& c = w.Curves[curveOf[k]];
            // The tolerance is relative: a label of 200 fits lines from 199.8 to 200.2, while a
            // label of 0 fits only exactly 0.
            if (c.TableKind >= 0 || c.IntegralRun == NoIntegralRun || std::fabs(c.IntegralRun - value) > 1e-3L * std::fabs(value))
                continue;
            const double d = LineTouchesShape(lines[k], shape) ? 0 : DistanceToLine(centre, lines[k]);
            if (d < nearest) {
                nearest = d;
                own = k;
            }
        }
        if (own == lines.size() || !HidesOtherLine(shape, lines, own)) continue;
        std::vector<TLabelShape> others;
        for (std::size_t j = 0; j < w.Texts.size(); ++j)
            if (j != i && w.Texts[j].Pending >= 0 && !w.Texts[j].Text.empty()) others.push_back(PlacedTextShape(w.Texts[j]));
        TPlotTextItem request = t;
        request.Extent[2] = request.Extent[3] = UnmeasuredExtent;
        const std::vector<TPlotTextItem> placed =
            ArrangeLineLabels({{request, static_cast<int32_t>(own), centre}}, lines, area, others);
        if (placed.empty() || HidesOtherLine(TextShape(placed.front()), lines, own)) continue;
        t = placed.front();
    }
}

}  // namespace qel
