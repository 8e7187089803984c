// A plot on the recording surface and the look-ups its tests make in what was drawn.
#pragma once
#include <algorithm>
#include <string>
#include <vector>
#include "platform/RecordingSurface.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/render/PlotRenderer.h"

namespace qel::test {

using platform::RecordedDrawing;
using Kind = platform::RecordedDrawing::Kind;

// A curve over the plot area (50, 20, 450, 320): X 0..10 in 5 intervals, Y 0..100 in
// 5, fixed labels without decimals, a thin solid line through (0, 0) and (10, 100).
inline plots::TRenderCurve SimpleCurve() {
    plots::TRenderCurve c;
    c.XData = {0, 10};
    c.YData = {0, 100};
    c.Axis[1].AxisMin = 0;
    c.Axis[1].AxisMax = 10;
    c.Axis[2].AxisMin = 0;
    c.Axis[2].AxisMax = 100;
    return c;
}

inline plots::TRenderPlot SimplePlot() {
    plots::TRenderPlot plot;
    plot.Frame.PlotArea = {50, 20, 450, 320};
    plot.Curves.push_back(SimpleCurve());
    return plot;
}

// The same plot as a window's records: one line over the plot area (50, 20, 450, 320).
inline void FillSimpleWindow(TPlotWindow& w) {
    w.Settings.PlotArea = {50, 20, 450, 320};
    w.Settings.MajorTickSize = 5;
    w.Settings.AxisTextSize = {10, 10, 10, 10};
    TPlotCurve c;
    c.PointCount = 2;
    c.XData = {0, 10};
    c.YData = {0, 100};
    c.AxisMin = {0, 0};
    c.AxisMax = {10, 100};
    c.Intervals = {5, 5};
    c.LabelFormat = {1, 1};
    c.LineStyle = 1;
    w.Curves.push_back(c);
}

inline std::vector<RecordedDrawing> Paint(plots::TRenderPlot& plot, const plots::TRenderOutput& out = {}) {
    platform::RecordingSurface surface;
    plots::PlotRenderer renderer(surface, out);
    renderer.DisplayPlot(plot);
    return surface.Drawings;
}

inline std::vector<RecordedDrawing> OfKind(const std::vector<RecordedDrawing>& all, Kind kind) {
    std::vector<RecordedDrawing> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const RecordedDrawing& d) { return d.What == kind; });
    return out;
}

inline bool HasLine(const std::vector<RecordedDrawing>& all, int x1, int y1, int x2, int y2) {
    return std::any_of(all.begin(), all.end(), [&](const RecordedDrawing& d) {
        return d.What == Kind::Line && d.X1 == x1 && d.Y1 == y1 && d.X2 == x2 && d.Y2 == y2;
    });
}

inline std::vector<std::string> Texts(const std::vector<RecordedDrawing>& all) {
    std::vector<std::string> out;
    for (const RecordedDrawing& d : all)
        if (d.What == Kind::Text) out.push_back(d.Text);
    return out;
}

}  // namespace qel::test
