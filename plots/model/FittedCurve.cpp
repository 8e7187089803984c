/*
 * Puts the result of a fit into a plot window as one more curve and a legend text. AddFittedCurve
 * comes first: its return value is the curve number that PlaceEquationOnPlot ties the text to, and
 * the legend is arranged with the new curve already in the list. PlotEquationText only rewrites
 * the string.
 */
#include "plots/model/FittedCurve.h"

#include <algorithm>
#include "core/settings/Settings.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

int16_t AddFittedCurve(TPlotWindow& window, std::size_t chosen, int32_t fitKind, const std::vector<Extended>& x,
                       const std::vector<Extended>& y) {
    if (chosen >= window.Curves.size()) return 0;
    TPlotCurve curve = window.Curves[chosen];
    // Fit kind 2 on table kind 3 gives 3 - 2000 = -1997.
    curve.TableKind = static_cast<int16_t>(curve.TableKind - 1000 * fitKind);
    curve.Symbol = 0;
    curve.Color = 2;
    curve.SymbolSize = 6;
    curve.SymbolStep = 1;
    curve.LineStyle = 1;
    curve.AutoUpdate = 0;
    curve.Spline = 0;
    curve.IntegralRun = 0;
    curve.FirstRow = 1;
    // The shorter list decides, so X and Y stay paired: 5 and 4 values give 4 points, rows 1 to 4.
    curve.PointCount = static_cast<int32_t>(std::min(x.size(), y.size()));
    curve.LastRow = curve.PointCount;
    curve.XData.assign(x.begin(), x.begin() + curve.PointCount);
    curve.YData.assign(y.begin(), y.begin() + curve.PointCount);
    // The fitted curve has no uncertainties of its own.
    curve.HasErrorData = {false, false};
    curve.ErrorData = {};
    curve.ErrorBars = {0, 0};
    // Numbers count from 1, so this is the position the curve takes in the list.
    curve.CurveNumber = static_cast<int16_t>(window.Curves.size() + 1);
    window.Curves.push_back(std::move(curve));
    return window.Curves.back().CurveNumber;
}

std::string PlotEquationText(const std::string& equation) {
    std::string text = equation;
    if (const std::size_t eq = text.find('='); eq != std::string::npos) {
        std::size_t from = eq, to = eq + 1;
        while (from > 0 && text[from - 1] == ' ') --from;
        while (to < text.size() && text[to] == ' ') ++to;
        text.replace(from, to - from, " = ");
    }
    // Only a minus with a blank on both sides changes, so the exponent in "1.0805E-05" and a
    // leading "-3" keep their hyphen.
    for (std::size_t p = text.find(" - "); p != std::string::npos; p = text.find(" - ", p + 3)) text[p + 1] = '\x96';
    return text;
}

void PlaceEquationOnPlot(TPlotWindow& window, const std::string& equation, int16_t legendCurve,
                         const TPreferences& preferences) {
    window.NewText(PlotEquationText(equation), 0, legendCurve, preferences.PlotTextFonts[0],
                   static_cast<int16_t>(preferences.PlotTextSizes[0] - 1), 0, 0, 1);
    // With the legend, where no curve runs (the fitted one included).
    ArrangeLegend(window, 1);
}

}  // namespace qel
