// The colour bands of a banded contour plot (a curve of kind 5 that carries a grid):
// every grid cell split into two triangles, each cut at the contour levels into
// polygons of one band colour; and the colour key beside the plot.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"

namespace qel::plots {

struct TBandPoint {
    Extended X = 0, Y = 0;
    bool operator==(const TBandPoint&) const = default;
};

struct TBandPolygon {
    int32_t Band = 0;                // 0 below the first level .. N + 1 above the last
    std::vector<TBandPoint> Points;  // in data units, 3 to 5 corners
};

// The band levels of a grid curve's Y array: first level, last level, step, and N.
struct TBandLevels {
    Extended First = 0, Last = 0, Step = 1;
    int32_t N = 1;
};
TBandLevels BandLevels(const std::vector<Extended>& ys);

// The colour of band k as 0xRRGGBB: band 0 navy, then blue to red; greys (black for
// band 0) when printed without colour. A level count of 0 draws as 1.
uint32_t BandColour(int32_t band, int32_t n, bool monochrome);

// The polygons of a grid curve's arrays (layout of the band curve), in drawing order.
std::vector<TBandPolygon> BandPolygons(const std::vector<Extended>& xs, const std::vector<Extended>& ys);

// The key beside the plot: boxes from band 0 at the top to N + 1 at the bottom, each
// a box of Step pixels, and the labels of the boundaries between them, counted down
// from the last level. A plot too short for boxes of 20 pixels gets smaller ones and
// only the first, middle and last boundary labelled.
struct TBandKeyLabel {
    int32_t Y = 0;       // the boundary's pixel row
    Extended Value = 0;
};
struct TBandKey {
    int32_t BoxHeight = 20;        // in screen pixels, before the print scale
    int32_t Step = 20;             // a box's height in output pixels
    int32_t Left = 0, Width = 20;  // the boxes' column
    int32_t LabelX = 0;            // the labels' left edge
    std::vector<int32_t> BoxTops;  // band m's box top at index m
    std::vector<TBandKeyLabel> Labels;
    int32_t Bottom() const { return BoxTops.empty() ? 0 : BoxTops.back() + Step; }
};
TBandKey BandKeyLayout(const TBandLevels& levels, int32_t plotTop, int32_t plotBottom, int32_t plotRight,
                       double printScale);

}  // namespace qel::plots
