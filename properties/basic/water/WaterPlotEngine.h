// Property-plot data of the two water models: diagram limits, the two halves of the
// saturation dome, isolines, lines of constant quality and default isoline values.
// One plan serves both models; a model supplies its ranges, its state solver in its
// own units, its unit conversions and its dome.
#pragma once
#include <cstdint>
#include <vector>
#include "core/functions/FluidObject.h"
#include "properties/basic/water/WaterFluid.h"

namespace qel {

// Diagram tags of the plot dialog.
inline constexpr int32_t PlotTS = 1, PlotTV = 2, PlotPV = 3, PlotPH = 4, PlotHS = 6;

struct TPlotPoint {
    Extended X, Y;
};

struct TWaterPlotModel {
    Extended TLow, TCrit, PLow, PCrit, VCrit;  // model units
    // Isobars on T-s and h-s; isobars on T-v.
    int32_t IsobarPoints, IsobarPointsTV;
    // Quality of the first point of an h-s isobar below the critical pressure.
    Extended HsIsobarStartQuality;
    // Start pressures of the isotherms on P-v and P-h and of lines of constant s.
    Extended IsothermStartPV, IsothermStartPH, IsothermStartPHAbove;
    // Quality lines on h-s: pressures from ... down to ...
    Extended HsQualityHigh, HsQualityLow;
    // T-s and T-v quality lines start at this temperature.
    Extended QualityLineTop;
    // Default values: h-s pressures, T-v and P-v entropies (model units), quality of
    // the first T-s volume.
    Extended HsDefaultHigh, HsDefaultLow, TvEntropyLow, TvEntropyHigh, PvEntropyLow, PvEntropyHigh;
    Extended TsVolumeQuality;
    // Constant s on T-v: by temperature (from, to) when from > 0, else by pressure.
    Extended TvEntropyLineFrom, TvEntropyLineTo;
    bool (*Solve)(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TFluidState& state);
    void (*ToUser)(int32_t kind, Extended& value);
    void (*FromUser)(int32_t kind, Extended& value);
    // The saturated-liquid (kind 1) or saturated-vapour (kind 2) half of the dome on
    // a diagram, in model units.
    void (*Dome)(const TWaterPlotModel& model, int32_t diagram, bool liquid, std::vector<TPlotPoint>& points);
};

void WaterModelPlotData(const TWaterPlotModel& model, int32_t code, int32_t& n, TPlotValues& values, int32_t& count,
                        std::vector<Extended>& xs, std::vector<Extended>& ys);

// The abscissa and ordinate of a state on a diagram (model units).
TPlotPoint PlotPointOf(int32_t diagram, const TFluidState& state);
// Solves one point, leaving it out (false) when the state reports an error.
bool SolvePlotPoint(const TWaterPlotModel& model, int32_t kind1, Extended value1, int32_t kind2, Extended value2,
                    TFluidState& state);

}  // namespace qel
