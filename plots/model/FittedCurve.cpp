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
    curve.PointCount = static_cast<int32_t>(std::min(x.size(), y.size()));
    curve.LastRow = curve.PointCount;
    curve.XData.assign(x.begin(), x.begin() + curve.PointCount);
    curve.YData.assign(y.begin(), y.begin() + curve.PointCount);
    // The fitted curve has no uncertainties of its own.
    curve.HasErrorData = {false, false};
    curve.ErrorData = {};
    curve.ErrorBars = {0, 0};
    curve.CurveNumber = static_cast<int16_t>(window.Curves.size() + 1);
    window.Curves.push_back(std::move(curve));
    return window.Curves.back().CurveNumber;
}

void PlaceEquationOnPlot(TPlotWindow& window, const std::string& equation, int16_t legendCurve,
                         const TPreferences& preferences) {
    TPlotTextItem text = window.NewText(equation, 0, 0, preferences.PlotTextFonts[0],
                                        static_cast<int16_t>(preferences.PlotTextSizes[0] - 1), 0, 0, 1);
    window.Texts.pop_back();
    text.LegendCurve = legendCurve;
    // In the legend column, clear of the legend entries and boxes already there.
    PlaceInLegendColumn(window, text);
    window.Texts.push_back(std::move(text));
}

}  // namespace qel
