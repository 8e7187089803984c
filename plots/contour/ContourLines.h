// The plot curves of a contour plot made from the surface's grid: one curve of
// separate segments (points 2k-1 and 2k) per level, found triangle by triangle, or
// one curve that carries the whole grid for colour bands.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"
#include "plots/contour/ContourSurface.h"
#include "plots/model/PlotCurve.h"
#include "plots/model/PlotTextItem.h"

namespace qel {

// The levels drawn as lines, and as bands.
inline constexpr int32_t MaxContourLineLevels = 25;
inline constexpr int32_t MaxContourBandLevels = 250;

struct TContourGrid {
    std::vector<std::vector<Extended>> Z;  // (N + 1) rows of N + 1 values
    TContourRange Range;
    int32_t N() const { return static_cast<int32_t>(Z.size()) - 1; }
};

// Level i (from 0) of the levels first, first + step, ...: computed as first + i × step,
// not by adding steps, and a value within 1E-9 steps of a multiple of the step is that
// multiple, so that a level meant to be 0 reads 0 and not a rounding residue.
Extended ContourLevel(Extended first, Extended step, int32_t i);

// The segments where the grid's surface crosses level: pairs of points, x then y.
void TraceContourLevel(const TContourGrid& grid, Extended level, std::vector<Extended>& xs,
                       std::vector<Extended>& ys);

// Curves of the levels min, min + interval, ... up to max (the interval must be above
// 0): copies of the template with Kind 4, numbered from 1. A level with fewer than 3
// points leaves no curve; a level with more points than a curve holds becomes
// several curves of the same level. Each kept curve's level is in levels.
std::vector<TPlotCurve> BuildContourLines(const TContourGrid& grid, const TPlotCurve& pattern, Extended min,
                                          Extended max, Extended interval, std::vector<Extended>* levels = nullptr);

// The level label of a contour curve: at its middle point, in the plot area.
TPlotTextItem MakeContourLabel(const TPlotCurve& curve, Extended level, const TSmallRectArray& plotArea);

// The level labels of the contour curves (levels[k] is curve k's), each moved along
// its line, or left out, so that no two overlap and none leaves the plot area.
std::vector<TPlotTextItem> PlaceContourLabels(const std::vector<TPlotCurve>& curves,
                                              const std::vector<Extended>& levels, const TSmallRectArray& plotArea);

// The band curve: (N + 1)² + 3 values in each array: N, the axis ranges, the levels
// (Y elements 4 to 6) and the grid row by row (X from element 4).
TPlotCurve StoreBandGrid(const TContourGrid& grid, const TPlotCurve& pattern, Extended min, Extended max,
                         Extended interval);

// Grid size by the resolution p: lines 50 + (50 p) div 32, bands 30 + (20 p) div 32.
int32_t ContourGridSize(int32_t resolution, bool bands);

}  // namespace qel
