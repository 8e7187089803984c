#include "plots/view/PlotWindowPaint.h"

#include <algorithm>
#include "plots/model/StalePlotLines.h"
#include "plots/render/PlotRenderer.h"

namespace qel {

namespace {

// The stored arrays index X and Y from 0; the renderer's from 1.
plots::TRenderAxis RenderAxisOf(const TPlotCurve& c, std::size_t i) {
    plots::TRenderAxis a;
    a.AxisMin = c.AxisMin[i];
    a.AxisMax = c.AxisMax[i];
    a.LogAxis = c.LogAxis[i];
    a.LogTicks = c.LogTicks[i];
    a.Intervals = c.Intervals[i];
    a.LabelFormat = c.LabelFormat[i];
    a.LabelDigits = c.LabelDigits[i];
    a.GridLines = c.GridLines[i];
    a.MinorTicks = c.MinorTicks[i];
    a.ZeroLine = c.ZeroLine[i];
    return a;
}

}  // namespace

plots::TRenderCurve RenderCurveOf(const TPlotCurve& c) {
    plots::TRenderCurve r;
    // A record read from a damaged file may claim more points than its arrays hold:
    // only the points present in both are drawn.
    const std::size_t n = c.PointCount <= 0 ? 0
                                            : std::min({static_cast<std::size_t>(c.PointCount), c.XData.size(),
                                                        c.YData.size()});
    r.XData.assign(c.XData.begin(), c.XData.begin() + static_cast<std::ptrdiff_t>(n));
    r.YData.assign(c.YData.begin(), c.YData.begin() + static_cast<std::ptrdiff_t>(n));
    r.Kind = c.Kind;
    r.Spline = c.Spline;
    for (std::size_t i = 0; i < 2; ++i) {
        r.Axis[i + 1] = RenderAxisOf(c, i);
        r.ErrorBars[i + 1] = c.ErrorBars[i];
        if (c.HasErrorData[i] && c.ErrorData[i].size() >= n)
            r.ErrorData[i + 1].assign(c.ErrorData[i].begin(), c.ErrorData[i].begin() + static_cast<std::ptrdiff_t>(n));
    }
    r.LineStyle = c.LineStyle;
    r.Symbol = c.Symbol;
    r.SymbolSize = c.SymbolSize;
    r.SymbolStep = c.SymbolStep;
    r.Color = c.Color;
    r.TableKind = c.TableKind;
    r.AxisSide = c.AxisSide;
    r.CurveNumber = c.CurveNumber;
    return r;
}

plots::TRenderText RenderTextOf(const TPlotTextItem& t) {
    plots::TRenderText r;
    r.Text = t.Text;
    r.Extent = SmallRectToRect({t.Extent[0], t.Extent[1], t.Extent[2], t.Extent[3]});
    r.LegendCurve = t.LegendCurve;
    r.Color = t.Color;
    r.Size = t.Size;
    r.Font = t.Font;
    r.Pending = t.Pending;
    r.Style = t.Style;
    r.Opaque = t.Opaque;
    r.Framed = t.Framed;
    r.Orientation = t.Orientation;
    r.Angle = t.Angle;
    r.Selected = t.Selected;
    return r;
}

plots::TRenderFrame RenderFrameOf(const TPlotSettings& s) {
    plots::TRenderFrame f;
    f.PlotArea = SmallRectToRect({s.PlotArea[0], s.PlotArea[1], s.PlotArea[2], s.PlotArea[3]});
    f.AxisTextColor = s.AxisTextColor;
    f.AxisTextStyle = s.AxisTextStyle;
    f.AxisTextFont = s.AxisTextFont;
    f.AxisTextSize = s.AxisTextSize;
    f.BorderColor = s.BorderColor;
    f.ThickBorder = s.ThickBorder;
    f.MajorTickSize = s.MajorTickSize;
    f.MinorTickSize = s.MinorTickSize;
    f.GridLineStyle = s.GridLineStyle;
    f.GridColor = s.GridColor;
    f.ShowBandKey = s.ShowBandKey;
    return f;
}

plots::TRenderText StaleNoteText(const TPlotSettings& settings, const std::string& note) {
    plots::TRenderText t;
    t.Text = note;
    // Just above the plot area's top left corner, in the margin every window keeps
    // there: wherever the plot shows, at any window size, the note shows with it (below
    // the axis it fell outside a window of the default size), and it hides no point of
    // the lines. With no margin left it overlaps the area's top, still in sight.
    t.Extent = {settings.PlotArea[0], std::max<int32_t>(0, settings.PlotArea[1] - StaleNoteAboveArea), UnmeasuredExtent,
                UnmeasuredExtent};
    t.Color = 2;  // red, as on a page printed in colour; black on a monochrome one
    t.Size = 9;
    t.Font = 1;
    t.Style = 1;
    t.Opaque = 1;
    t.Framed = 1;
    return t;
}

plots::TRenderPlot RenderPlotOf(const TPlotWindow& w) {
    plots::TRenderPlot plot;
    plot.Frame = RenderFrameOf(w.Settings);
    plot.Curves.reserve(w.Curves.size());
    for (const TPlotCurve& c : w.Curves) plot.Curves.push_back(RenderCurveOf(c));
    plot.Texts.reserve(w.Texts.size() + 1);
    for (const TPlotTextItem& t : w.Texts) plot.Texts.push_back(RenderTextOf(t));
    plot.Objects = w.Objects;
    // Lines that no longer show what their tables hold say so, wherever the plot is
    // drawn: on the window, the printed page and a copy.
    if (w.HasPlot())
        if (const std::string note = StalePlotLinesNote(w); !note.empty()) plot.Texts.push_back(StaleNoteText(w.Settings, note));
    return plot;
}

TIntRect PaintPlotWindow(TPlotWindow& w, platform::DrawingSurface& surface, const plots::TRenderOutput& output,
                         TIntRect* noteBox) {
    plots::TRenderPlot plot = RenderPlotOf(w);
    plots::PlotRenderer renderer(surface, output);
    renderer.DisplayPlot(plot);
    for (std::size_t i = 0; i < w.Texts.size() && i < plot.Texts.size(); ++i) {
        const TSmallRect e = RectToSmallRect(plot.Texts[i].Extent);
        w.Texts[i].Extent = {e.Left, e.Top, e.Right, e.Bottom};
    }
    if (noteBox) *noteBox = plot.Texts.size() > w.Texts.size() ? plot.Texts.back().Extent : TIntRect{};
    return renderer.DrawnExtent();
}

}  // namespace qel
