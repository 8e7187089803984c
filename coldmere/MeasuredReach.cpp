#include "coldmere/MeasuredReach.h"
#include <algorithm>
#include <iterator>

namespace coldmere {

namespace {

// The band of every fluid not measured closer, in T/Tc.
constexpr double BandLow = 0.97, BandHigh = 1.07;

// The ranges, from the largest deviations found every 0.01 Tc, from half a per cent
// beside the saturation line up (the help's figures, coldmere.html, Accuracy;
// tests/coldmere/MeasuredReachTest.cpp holds them). The first
// row of a fluid's grid lies at its lowest temperature: a range from 0 starts there.
constexpr TMeasuredReach MeasuredRows[] = {
    // Pressure equations fitted to the reference grids: warned of in their band.
    {"R740", 0, 1, 0, 1, 0.6, 1, 0.97, 1.05, true, 0, 0},
    {"R1150", 0, 1, 0, 1, 0.39, 1, 0.97, 1.05, true, 0, 0},
    {"R729", 0, 1, 0, 1, 0, 1, 0.97, 1.05, true, 0, 0},
    {"R744", 0, 0.97, 0, 0.97, 0, 0.97, BandLow, BandHigh, false, 0, 0.38},
    {"R728", 0, 0.97, 0, 0.97, 0.6, 0.97, BandLow, BandHigh, false, 0, 0},
    {"R732", 0, 0.97, 0, 0.97, 0, 0.97, BandLow, BandHigh, false, 0, 0},
    {"R50", 0, 0.97, 0, 0.97, 0, 0.97, BandLow, BandHigh, false, 0, 0},
    {"R718", 0, 0.97, 0, 0.97, 0, 0.97, BandLow, BandHigh, false, 0, 0},
    {"R170", 0.41, 0.97, 0.51, 0.97, 0.85, 0.97, BandLow, BandHigh, false, 0, 0},
    {"R1270", 0, 0.97, 0.69, 0.97, 0.55, 0.965, BandLow, BandHigh, false, 0, 0},
    {"R600a", 0, 0.97, 0.46, 0.97, 0.52, 0.9, BandLow, BandHigh, false, 0, 0},
    {"R600", 0, 0.86, 0.5, 0.97, 0.56, 0.97, BandLow, BandHigh, false, 0, 0},
    {"R290", 0, 0.97, 0, 0.97, 0.55, 0.95, BandLow, BandHigh, false, 0, 0},
    {"R717", 0, 0.97, 0.92, 0.97, 0.95, 0.97, BandLow, BandHigh, false, 0, 0.25},
    {"R404A", 0.57, 0.75, 0, 0, 0, 0, BandLow, BandHigh, false, 0, 0},
    {"R410A", 0.57, 0.9, 0.75, 0.9, 0.75, 0.9, BandLow, BandHigh, false, 0, 0},
    {"R23", 0, 0, 0, 0, 0, 0, BandLow, BandHigh, false, 0.2, 0},
};

constexpr TMeasuredReach NotMeasured{"", 0, 0, 0, 0, 0, 0, BandLow, BandHigh, false, 0, 0};

}  // namespace

const TMeasuredReach& MeasuredReachOf(const std::string& rNumber) {
    const auto* row = std::find_if(std::begin(MeasuredRows), std::end(MeasuredRows),
                                   [&](const TMeasuredReach& r) { return rNumber == r.RNumber; });
    return row == std::end(MeasuredRows) ? NotMeasured : *row;
}

}  // namespace coldmere
