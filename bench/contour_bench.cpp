// A contour plot of 961 points (a 31 × 31 sample of Franke's test function) at
// resolution 31, as lines (grid 98) and as bands (grid 49): the time of the fit, the
// grid and the curves, and the longest stretch between two progress reports, which
// bounds how long Abort waits for an answer; for bands also the polygons one paint
// cuts the grid into. Target: well under a second each, and
// Abort answered within a tenth of a second.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include "plots/contour/ContourLines.h"
#include "plots/contour/ContourSurface.h"
#include "plots/render/ContourBands.h"

namespace {

using namespace qel;
using Clock = std::chrono::steady_clock;

double Franke(double x, double y) {
    return 0.75 * std::exp(-(std::pow(9 * x - 2, 2) + std::pow(9 * y - 2, 2)) / 4) +
           0.75 * std::exp(-std::pow(9 * x + 1, 2) / 49 - (9 * y + 1) / 10) +
           0.5 * std::exp(-(std::pow(9 * x - 7, 2) + std::pow(9 * y - 3, 2)) / 4) -
           0.2 * std::exp(-std::pow(9 * x - 4, 2) - std::pow(9 * y - 7, 2));
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
    constexpr int32_t resolution = 31;
    TContourPoints points;
    for (int i = 0; i < 31; ++i)
        for (int j = 0; j < 31; ++j) {
            points.X.push_back(i / 30.0);
            points.Y.push_back(j / 30.0);
            points.Z.push_back(Franke(i / 30.0, j / 30.0));
        }
    const TContourRange range{0, 1, 0, 1};
    for (bool bands : {false, true}) {
        TContourPoints p = points;
        // The wait is measured from the first report, when the progress bar appears.
        Clock::time_point last{};
        double longest = 0;
        int32_t longestBefore = 0;
        const TContourProgress progress = [&](int32_t percent) {
            const Clock::time_point now = Clock::now();
            if (last != Clock::time_point{} && Seconds(now - last) > longest) {
                longest = Seconds(now - last);
                longestBefore = percent;
            }
            last = now;
            return true;
        };
        const Clock::time_point start = Clock::now();
        // The processor time as well: on a busy machine the clock on the wall says
        // more about the others than about this work.
        const std::clock_t cpuStart = std::clock();
        MergeEqualPoints(p);
        if (!ThinPoints(p, resolution, range)) return 1;
        TContourSurface surface;
        if (!surface.Fit(p, range, 0.02, progress)) return 1;
        const int32_t n = ContourGridSize(resolution + 1, bands);
        TContourGrid grid{surface.Grid(n, progress), range};
        std::size_t curves = 0;
        TPlotCurve bandCurve;
        if (bands) {
            bandCurve = StoreBandGrid(grid, TPlotCurve{}, -0.2L, 1.2L, 0.05L);
            curves = bandCurve.PointCount > 0 ? 1 : 0;
        } else {
            curves = BuildContourLines(grid, TPlotCurve{}, 0, 1.2L, 0.1L).size();
        }
        const double total = Seconds(Clock::now() - start);
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        std::printf("%s: %zu points, grid %d, %zu curves, %.3f s (processor %.3f s), longest wait for Abort %.4f s "
                    "(before %d %%)\n",
                    bands ? "bands" : "lines", p.Size(), n, curves, total, cpu, longest, longestBefore);
        if (bands) {
            // What every paint of the banded window does: the cells cut into polygons.
            const Clock::time_point paint = Clock::now();
            const std::size_t polygons = plots::BandPolygons(bandCurve.XData, bandCurve.YData).size();
            std::printf("band polygons of one paint: %zu, %.4f s\n", polygons, Seconds(Clock::now() - paint));
        }
    }
    return 0;
}
