// What the curve fit takes from the plot window it works on and gives back to it,
// so that the fit knows nothing of plot windows: the window's curves with their
// descriptions and points, its texts (the axis titles first), and the hand-back of
// the fitted curve and its equation.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

struct TFitCurveChoice {
    std::string Description;
    std::vector<Extended> X, Y;
    int16_t TableKind = 0;
    std::array<int16_t, 2> Source{};
    std::array<std::string, 2> AxisNames;
    bool LogX = false;
    bool LogY = false;
    // The line shows other values than its table holds now (marked "Not updated").
    bool Stale = false;
};

struct TCurveFitSource {
    std::vector<TFitCurveChoice> Curves;
    std::vector<std::string> Texts;
    // Adds the fitted curve of curve (0-based) with the equation as a text when the
    // equation is not empty; false when it could not be added.
    std::function<bool(std::size_t curve, int32_t fitKind, const std::vector<Extended>& x,
                       const std::vector<Extended>& y, const std::string& equation)>
        AddToPlot;
};

// The X and Y names of a curve: the variables of a Parametric curve, the column
// names of a Lookup or Arrays curve, otherwise the window's first two texts (its
// axis titles) cut before "[" and without blanks, or "X" and "Y".
std::array<std::string, 2> FitAxisNames(const TCurveFitSource& source, std::size_t curve);

}  // namespace qel
