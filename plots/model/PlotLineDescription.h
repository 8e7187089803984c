// The one-line description of a plot line that Modify Plot lists and curve fitting
// shows: its number, the fit it is, and what it plots ("2.  Q vs X   (Run=3)",
// "1.  Saturated liquid line", "4.  T=100 [C]").
#pragma once
#include <cstdint>
#include <string>
#include "plots/model/PlotCurve.h"

namespace qel {

// Unit text of a property-line constant with the fixed-point digits it is shown with:
// 1 temperature, 2 pressure, 3 energy, 5 entropy, by the unit settings.
struct TQuantityUnit {
    std::string Text;
    int16_t Digits = 0;
};
TQuantityUnit QuantityUnitText(int32_t quantity);

// Empty for no curve.
std::string DescribePlotLine(const TPlotCurve* curve);

}  // namespace qel
