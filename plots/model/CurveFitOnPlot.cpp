/*
 * Copies the curves and texts of a plot window into a source for the curve fit and supplies the
 * function that brings the result back. The data are copies, so the fit works on the points as
 * they were at the call. A missing window gives a source without curves and without a hand-back.
 */
#include "plots/model/CurveFitOnPlot.h"

#include <algorithm>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "plots/model/FittedCurve.h"
#include "plots/model/PlotLineDescription.h"
#include "plots/model/PlotToolBarPlace.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/model/StalePlotLines.h"

namespace qel {

TCurveFitSource CurveFitSourceOf(int32_t windowNumber) {
    TCurveFitSource source;
    TPlotWindow* window = PlotWindow(windowNumber);
    if (!window) return source;
    for (std::size_t i = 0; i < window->Curves.size(); ++i) {
        const TPlotCurve& curve = window->Curves[i];
        TFitCurveChoice c;
        c.Stale = IsStalePlotLine(*window, i);
        // As the plot names its lines: a fitted line by its fit.
        c.Description = DescribePlotLine(&curve);
        c.X.assign(curve.XData.begin(), curve.XData.begin() + std::min<std::size_t>(curve.XData.size(), curve.PointCount));
        c.Y.assign(curve.YData.begin(), curve.YData.begin() + std::min<std::size_t>(curve.YData.size(), curve.PointCount));
        c.TableKind = curve.TableKind;
        c.Source = curve.Source;
        c.AxisNames = curve.AxisName;
        c.LogX = curve.LogAxis[0] != 0;
        c.LogY = curve.LogAxis[1] != 0;
        // Stale curves are added too, only marked, so that an index into source.Curves stays valid
        // for window->Curves.
        source.Curves.push_back(std::move(c));
    }
    for (const TPlotTextItem& text : window->Texts) source.Texts.push_back(text.Text);
    // Captures the window number and not the pointer, so the window is looked up anew at the
    // hand-back; if it has gone by then, the result is false.
    source.AddToPlot = [windowNumber](std::size_t curve, int32_t kind, const std::vector<Extended>& x,
                                      const std::vector<Extended>& y, const std::string& equation) {
        TPlotWindow* w = PlotWindow(windowNumber);
        if (!w) return false;
        const int16_t number = AddFittedCurve(*w, curve, kind, x, y);
        if (number == 0) return false;
        if (!equation.empty()) PlaceEquationOnPlot(*w, equation, number, Preferences);
        // Runs after the equation is placed, so that the new text is taken into account as well.
        KeepToolBarOffTexts(w->Settings, w->Texts);
        DocumentSaved = 0;
        PlotWindowChanged(windowNumber);
        return true;
    };
    return source;
}

}  // namespace qel
