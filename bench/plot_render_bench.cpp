// Repaints a plot window of 10 smoothed curves of 2,730 points each (the longest line
// a property model hands out) with symbols on every 50th point, a grid, minor ticks
// and a legend, on the recording surface (fixed metrics, no display); then the same
// window with straight lines through every point. Arguments: the number of repaints
// (default 50). Prints wall and processor time per repaint.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "bench/BenchTimer.h"
#include "platform/RecordingSurface.h"
#include "plots/render/PlotRenderer.h"

namespace {

constexpr int kCurves = 10;
constexpr int kPoints = 2730;

qel::plots::TRenderPlot MakePlot(bool smoothed) {
    using namespace qel;
    plots::TRenderPlot plot;
    plot.Frame.PlotArea = {90, 30, 690, 430};
    for (int c = 0; c < kCurves; ++c) {
        plots::TRenderCurve curve;
        curve.CurveNumber = static_cast<int16_t>(c + 1);
        curve.AxisSide = c == 5 ? 2 : 1;
        curve.Spline = smoothed ? 1 : 0;
        curve.LineStyle = static_cast<int16_t>(c % 6 + 1);
        curve.Symbol = static_cast<int16_t>(c + 1);
        curve.SymbolStep = 50;
        curve.Color = static_cast<int16_t>(c);
        curve.Axis[1] = {0, 100, 0, 0, 10, 1, 0, 1, 4, 0};
        curve.Axis[2] = {-2, 12, 0, 0, 7, 1, 0, 1, 1, 0};
        for (int i = 0; i < kPoints; ++i) {
            const Extended x = 100.0L * i / (kPoints - 1);
            curve.XData.push_back(x);
            curve.YData.push_back(c + std::sin(x / 7 + c));
        }
        plot.Curves.push_back(std::move(curve));
        plots::TRenderText legend;
        legend.Text = "Load_" + std::to_string(c + 1) + " [kW]";
        legend.Extent = {720, static_cast<int32_t>(40 + 20 * c), 999, 999};
        legend.LegendCurve = static_cast<int16_t>(c + 1);
        plot.Texts.push_back(legend);
    }
    return plot;
}

}  // namespace

int main(int argc, char** argv) {
    int repaints = 50;
    if (argc > 1) {
        repaints = std::atoi(argv[1]);
        if (repaints < 1 || repaints > 100000) {
            std::fprintf(stderr, "usage: plot_render_bench [REPAINTS (1..100000)]\n");
            return 2;
        }
    }
    for (const bool smoothed : {true, false}) {
        qel::plots::TRenderPlot plot = MakePlot(smoothed);
        qel::platform::RecordingSurface surface;
        std::size_t drawings = 0;
        const qel::TBenchTimes t = qel::TimeBenchStep([&] {
            for (int r = 0; r < repaints; ++r) {
                surface.Drawings.clear();
                qel::plots::PlotRenderer renderer(surface, {});
                renderer.DisplayPlot(plot);
                drawings = surface.Drawings.size();
            }
        });
        std::printf("plot_render_bench: %d curves x %d points, %s, %d repaints, %zu drawings a repaint\n", kCurves,
                    kPoints, smoothed ? "smoothed" : "straight", repaints, drawings);
        std::printf("  per repaint: wall %.3f ms, processor %.3f ms (target well under 50 ms)\n",
                    1000 * t.wall / repaints, 1000 * t.cpu / repaints);
    }
    return 0;
}
